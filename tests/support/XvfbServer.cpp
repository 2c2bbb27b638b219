#include "XvfbServer.h"

#include "EventWait.h"

#include <QStandardPaths>

bool XvfbServer::Installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

XvfbServer::XvfbServer(const QSize &screen)
{
    // -displayfd: the server picks a free display and writes its number once
    // it accepts connections.
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    if (!server.waitForStarted(eventWaitLimitMs))
        return;
    while (!server.canReadLine()) {
        if (!server.waitForReadyRead(eventWaitLimitMs))
            return;
    }
    const QByteArray number = server.readLine().trimmed();
    if (!number.isEmpty())
        display = QLatin1Char(':') + QString::fromLatin1(number);
}

XvfbServer::~XvfbServer()
{
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    if (!server.waitForFinished(eventWaitLimitMs))
        server.kill();
    server.waitForFinished();
}
