#include "core/SingleInstanceGuard.h"

#include <QDir>

SingleInstanceGuard::SingleInstanceGuard(const QString &key)
    : lock(LockFilePath(key)), memory(key)
{
    // Only a dead owner makes the lock stale, never its age: a copy may run
    // for weeks.
    lock.setStaleLockTime(0);
}

QString SingleInstanceGuard::LockFilePath(const QString &key)
{
    return QDir::tempPath() + QLatin1Char('/') + key + QStringLiteral(".instance.lock");
}

bool SingleInstanceGuard::TryAcquire()
{
    if (!lock.tryLock(0))
        return false;

    // We are the only live copy: a segment that still exists was left by a
    // killed one. Attaching and detaching as its last user removes it.
    if (memory.attach())
        memory.detach();
    // A failed create still lets this copy run; later copies are kept out by
    // the lock.
    memory.create(1);
    return true;
}
