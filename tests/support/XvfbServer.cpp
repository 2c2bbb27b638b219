#include "XvfbServer.h"

#include "EventWait.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

// An authority entry (libXau's format: big-endian lengths) of any address
// and any display, so that it holds whichever display the server picks.
QByteArray WildcardCookieEntry(const QByteArray &cookie)
{
    const auto counted = [](const QByteArray &field) {
        return QByteArray(1, char(field.size() >> 8)) + char(field.size() & 0xff) + field;
    };
    const QByteArray familyWild("\xff\xff", 2);
    return familyWild + counted(QByteArray()) + counted(QByteArray()) + counted("MIT-MAGIC-COOKIE-1")
           + counted(cookie);
}

// A new cookie in a file of the folder; its path, empty when not written.
QString WriteCookieFile(const QString &folder)
{
    QByteArray cookie(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(cookie.data()), cookie.size() / 4);
    QFile file(folder + QStringLiteral("/Xauthority"));
    const QByteArray entry = WildcardCookieEntry(cookie);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size())
        return QString();
    return file.fileName();
}

} // namespace

bool XvfbServer::Installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

XvfbServer::XvfbServer(const QSize &screen, Access access)
{
    // -displayfd: the server picks a free display and writes its number once
    // it accepts connections.
    QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())};
    if (access == Access::Cookie) {
        authorityFolder = std::make_unique<QTemporaryDir>();
        authorityFile = authorityFolder->isValid() ? WriteCookieFile(authorityFolder->path()) : QString();
        if (authorityFile.isEmpty())
            return;
        arguments << QStringLiteral("-auth") << authorityFile;
    }
    server.start(QStringLiteral("Xvfb"), arguments);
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
