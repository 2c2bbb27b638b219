#include "platform/IniFileLeftovers.h"

#include <QLockFile>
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
