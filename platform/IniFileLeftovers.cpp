#include "platform/IniFileLeftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace {

bool WriterAlive(qint64 pid, const QString &host)
{
    // A writer on another machine cannot be asked: the lock's age decides.
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

bool LeftByDeadOrUnknownWriter(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return true;
    return !WriterAlive(pid, host);
}

} // namespace

void RemoveSaveTemporaries(const QString &filePath)
{
    const QFileInfo saved(filePath);
    QDir folder = saved.dir();
    const QRegularExpression temporary(QLatin1Char('^') + QRegularExpression::escape(saved.fileName())
                                       + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QStringList names =
        folder.entryList({saved.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (temporary.match(name).hasMatch() && !folder.remove(name))
            qWarning("Could not remove %s, left by an interrupted save", qPrintable(folder.filePath(name)));
    }
}

void ClearIniFileLeftovers(const QString &iniPath)
{
    QLockFile lock(iniPath + QStringLiteral(".lock"));
    if (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || !LeftByDeadOrUnknownWriter(lock))
            return;
        // Removed only when no live process holds the lock file itself.
        lock.removeStaleLockFile();
    }
}
