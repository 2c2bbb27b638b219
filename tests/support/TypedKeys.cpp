/*
 * Starts this test executable again as a child on an X server made for the run and has xdotool
 * type into it. Run and RunCommands both go through RunUntil and differ in the xdotool arguments
 * and in the test that says when the output is complete. A step that fails puts its reason into
 * failure and returns at once, with output as far as it was read.
 */
#include "TypedKeys.h"

#include "ChildProcess.h"
#include "EventWait.h"
#include "SandboxHome.h"
#include "XvfbServer.h"

#include <QProcess>
#include <QStandardPaths>

TypedKeys TypedKeys::Run(const QString &mode, const QStringList &keys, int expectedSize)
{
    // expectedSize includes the six bytes of "ready\n": a child that prints one byte per key needs
    // 8 for two keys. The delay is in milliseconds and has to stand before the keys.
    return RunUntil(mode, QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + keys,
                    [expectedSize](const QByteArray &output) { return output.size() >= expectedSize; });
}

TypedKeys TypedKeys::RunCommands(const QString &mode, const QStringList &arguments, const QByteArray &lastOutput)
{
    return RunUntil(mode, arguments, [lastOutput](const QByteArray &output) { return output.endsWith(lastOutput); });
}

TypedKeys TypedKeys::RunUntil(const QString &mode, const QStringList &arguments,
                              const std::function<bool(const QByteArray &)> &complete)
{
    TypedKeys result;
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (!XvfbServer::Installed() || xdotool.isEmpty()) {
        result.failure = QStringLiteral("Xvfb and xdotool are needed (scripts/setup.sh installs them)");
        return result;
    }
    // Declared before the child, so that it is destroyed after it and the display outlives the
    // process using it.
    XvfbServer server;
    if (server.Display().isEmpty()) {
        result.failure = QStringLiteral("Xvfb did not start");
        return result;
    }
    SandboxHome home;
    QProcessEnvironment environment = ChildProcess::Environment(home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), server.Display());
    QProcess child;
    ChildProcess::StartSelf(child, mode, environment);
    // The line may arrive in pieces, hence the search in what has gathered so far. The limit
    // applies to one wait, not to the loop; a child that ends also ends the loop.
    while (!result.output.contains("ready\n") && child.waitForReadyRead(eventWaitLimitMs))
        result.output += child.readAllStandardOutput();
    if (!result.output.contains("ready\n")) {
        result.failure = QStringLiteral("the child never got ready: ") + QString::fromLocal8Bit(child.readAllStandardError());
        return result;
    }

    QProcess typing;
    typing.setProcessEnvironment(environment);
    typing.start(xdotool, arguments);
    if (!typing.waitForFinished(eventWaitLimitMs) || typing.exitCode() != 0) {
        result.failure = QStringLiteral("xdotool failed: ") + QString::fromLocal8Bit(typing.readAllStandardError());
        return result;
    }
    // Running out of time here leaves failure empty; it shows in an output shorter than expected.
    while (!complete(result.output) && child.waitForReadyRead(eventWaitLimitMs))
        result.output += child.readAllStandardOutput();
    // Has to be read before kill(), after which it would be false.
    result.childRunning = child.state() == QProcess::Running;
    child.kill();
    child.waitForFinished(eventWaitLimitMs);
    result.output += child.readAllStandardOutput();
    return result;
}
