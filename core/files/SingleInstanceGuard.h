#pragma once

#include <QString>

// Keeps one copy of the program running per user: per per-user folder
// (<home>/AppData/Local/Veltrane), whatever temporary folder or display a
// copy has.
//
// The guard is an exclusive record lock (fcntl) on a file in that folder,
// which belongs to the process alone. The system drops it when the process
// ends, however it ends, and a process the copy forks (a library's helper,
// which keeps the copy's descriptors until it closes them) never holds it: a
// killed copy leaves nothing that refuses the next start, and what the file
// holds (empty, another copy's number, garbage) never matters. Within one
// process a second guard of the same file is refused as another copy's is.
class SingleInstanceGuard
{
public:
    enum class Claim {
        Acquired,          // this copy now holds the lock until the guard goes
        HeldByAnotherCopy, // a live copy holds it
        LockUnavailable,   // the lock file cannot be created or locked: see Failure()
    };

    // Guards with the lock file in the per-user folder.
    SingleInstanceGuard();
    explicit SingleInstanceGuard(const QString &lockFilePath);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    [[nodiscard]] Claim TryAcquire();

    // One line for the user when the claim was LockUnavailable: the lock file
    // and why it failed.
    QString Failure() const { return failure; }

    // <per-user folder>/instance.lock; while a copy holds it, the file holds
    // that copy's process id.
    static QString LockFilePath(const QString &userDir);

private:
    QString lockFilePath;
    // The lock file as this process's list of held locks names it, once held.
    QString heldFile;
    QString failure;
    int descriptor = -1;
};
