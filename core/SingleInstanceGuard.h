#pragma once

#include <QLockFile>
#include <QSharedMemory>
#include <QString>

// Keeps one copy of the program running per key.
//
// The one-byte shared-memory segment is the program's marker, but on Linux a
// segment outlives a process that was killed, which alone would refuse every
// later start. A lock file beside the segment's key file tells a live owner
// from a dead one: only a live owner refuses a start, and a segment left by a
// dead one is removed before a new one is created.
class SingleInstanceGuard
{
public:
    explicit SingleInstanceGuard(const QString &key);
    SingleInstanceGuard(const SingleInstanceGuard &) = delete;
    SingleInstanceGuard &operator=(const SingleInstanceGuard &) = delete;

    // True when no live copy holds the key; this copy then holds it until the
    // guard is destroyed (or the process ends). False when another copy runs.
    bool TryAcquire();

    // The lock file for a key, in the temporary folder (as the segment's own
    // key file is).
    static QString LockFilePath(const QString &key);

private:
    QLockFile lock;
    QSharedMemory memory;
};
