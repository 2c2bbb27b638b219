#include "core/SingleInstanceGuard.h"

#include "core/AppPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Close-on-exec: a program this copy starts must not keep the lock alive.
int OpenLockFile(const QByteArray &path)
{
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

bool OwnedByThisUser(const QByteArray &path)
{
    struct stat status;
    return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// The owner's process id in the file, for whoever looks; the lock itself does
// not depend on it, so a failed write is of no consequence.
void WriteOwner(int descriptor)
{
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(descriptor, 0) == 0)
        (void)!::write(descriptor, pid.constData(), std::size_t(pid.size()));
}
} // namespace

SingleInstanceGuard::SingleInstanceGuard() : SingleInstanceGuard(LockFilePath(AppPaths::UserDir())) {}

SingleInstanceGuard::SingleInstanceGuard(const QString &lockFilePath) : lockFilePath(lockFilePath) {}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

QString SingleInstanceGuard::LockFilePath(const QString &userDir)
{
    return userDir + QStringLiteral("/instance.lock");
}

SingleInstanceGuard::Claim SingleInstanceGuard::TryAcquire()
{
    if (descriptor >= 0)
        return Claim::Acquired;
    failure.clear();
    QDir().mkpath(QFileInfo(lockFilePath).absolutePath());
    const QByteArray path = QFile::encodeName(lockFilePath);
    int opened = OpenLockFile(path);
    if (opened < 0 && errno == EACCES && OwnedByThisUser(path)) {
        // Our own file made unreadable: giving it its mode back keeps the
        // file, so a live copy that holds it keeps its lock.
        if (::chmod(path.constData(), 0600) == 0)
            opened = OpenLockFile(path);
    }
    if (opened < 0) {
        failure = QStringLiteral("Veltrane cannot create its lock file %1: %2")
                      .arg(QDir::toNativeSeparators(lockFilePath), QString::fromLocal8Bit(std::strerror(errno)));
        return Claim::LockUnavailable;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(opened);
        if (error == EWOULDBLOCK)
            return Claim::HeldByAnotherCopy;
        failure = QStringLiteral("Veltrane cannot lock its lock file %1: %2")
                      .arg(QDir::toNativeSeparators(lockFilePath), QString::fromLocal8Bit(std::strerror(error)));
        return Claim::LockUnavailable;
    }
    descriptor = opened;
    WriteOwner(descriptor);
    return Claim::Acquired;
}
