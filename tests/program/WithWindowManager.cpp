// Runs one test under a real window manager: starts openbox on the X display
// the test is given (DISPLAY), runs the test with the arguments after its
// path, stops openbox and ends with the test's own status.

#include "WindowManager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: %s <test> [arguments]\n", argv[0]);
        return 2;
    }
    WindowManager manager;
    if (!manager.Start()) {
        std::fprintf(stderr, "openbox did not take the display\n");
        return 1;
    }
    QProcess test;
    test.setProcessChannelMode(QProcess::ForwardedChannels);
    test.setInputChannelMode(QProcess::ForwardedInputChannel);
    const QString program = arguments.takeFirst();
    test.start(program, arguments);
    if (!test.waitForStarted(-1)) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(program));
        return 1;
    }
    test.waitForFinished(-1);
    const bool stopped = manager.Stop();
    if (test.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "%s crashed\n", qPrintable(program));
        return 1;
    }
    if (!stopped)
        std::fprintf(stderr, "openbox did not stop\n");
    return test.exitCode();
}
