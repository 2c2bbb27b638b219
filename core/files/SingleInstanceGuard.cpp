#include "core/files/SingleInstanceGuard.h"

#include "core/files/AppPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A record lock belongs to the process, not to a descriptor: a second guard
// of this process would be granted it, and closing that guard's descriptor
// would drop the first guard's lock. The lock files this process holds, so
// that a second guard is refused before it opens the file.
QMutex heldLockFilesMutex;
QSet<QString> heldLockFiles;

// Close-on-exec: a program this copy starts gets no descriptor of the file.
int OpenLockFile(const QByteArray &path)
{
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

bool OwnedByThisUser(const QByteArray &path)
{
    struct stat status;
    return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// False with errno set when the file could not be locked: EACCES or EAGAIN
// when another process holds it.
bool LockWholeFile(int descriptor)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0; // to the end, however long the file grows
    return ::fcntl(descriptor, F_SETLK, &whole) == 0;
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
    if (descriptor < 0)
        return;
    QMutexLocker held(&heldLockFilesMutex);
    heldLockFiles.remove(heldFile);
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
    const QString file = QFileInfo(lockFilePath).absoluteFilePath();
    QMutexLocker held(&heldLockFilesMutex);
    if (heldLockFiles.contains(file))
        return Claim::HeldByAnotherCopy;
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
    if (!LockWholeFile(opened)) {
        const int error = errno;
        // This process holds no lock on the file: closing drops nothing.
        ::close(opened);
        if (error == EACCES || error == EAGAIN)
            return Claim::HeldByAnotherCopy;
        failure = QStringLiteral("Veltrane cannot lock its lock file %1: %2")
                      .arg(QDir::toNativeSeparators(lockFilePath), QString::fromLocal8Bit(std::strerror(error)));
        return Claim::LockUnavailable;
    }
    descriptor = opened;
    heldFile = file;
    heldLockFiles.insert(heldFile);
    WriteOwner(descriptor);
    return Claim::Acquired;
}
