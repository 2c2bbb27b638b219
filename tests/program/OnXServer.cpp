// Runs one test on a real X server of its own: starts Xvfb (1280x1024, on a
// display it picks itself, reached only with its cookie), with
// --window-manager also openbox on it, runs the test with the arguments after
// its path, stops what it started and ends with the test's own status.
//
// It stands where xvfb-run stood: several of those started at once could take
// one display number, and a test then ran on another test's server, or was
// refused by it.

#include "WindowManager.h"
#include "XvfbServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool withManager = !arguments.isEmpty() && arguments.first() == QLatin1String("--window-manager");
    if (withManager)
        arguments.removeFirst();
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: %s [--window-manager] <test> [arguments]\n", argv[0]);
        return 2;
    }
    XvfbServer server(QSize(1280, 1024), XvfbServer::Access::Cookie);
    if (server.Display().isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // For the manager's connections and the test alike.
    qputenv("DISPLAY", server.Display().toLocal8Bit());
    qputenv("XAUTHORITY", server.AuthorityFile().toLocal8Bit());

    std::unique_ptr<WindowManager> manager;
    if (withManager) {
        manager = std::make_unique<WindowManager>();
        if (!manager->Start()) {
            std::fprintf(stderr, "openbox did not take the display\n");
            return 1;
        }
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
    const bool stopped = !manager || manager->Stop();
    if (test.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "%s crashed\n", qPrintable(program));
        return 1;
    }
    if (!stopped)
        std::fprintf(stderr, "openbox did not stop\n");
    return test.exitCode();
}
