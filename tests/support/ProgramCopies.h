#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Copies of the test build of the program started by one test. Whatever the
// test's outcome, they are killed when the object goes, so no test leaves a
// copy running.
class ProgramCopies
{
public:
    ProgramCopies() = default;
    ~ProgramCopies();
    ProgramCopies(const ProgramCopies &) = delete;
    ProgramCopies &operator=(const ProgramCopies &) = delete;

    QProcess &Start(const QProcessEnvironment &environment, const QStringList &arguments = {});

    // Waits until the copy holds the single-instance lock of the per-user
    // folder its environment's HOME gives it, that is, until it is past its
    // start-up and runs as the one copy; false when it ended instead.
    static bool WaitUntilClaimed(QProcess &copy);

    // The process id the lock file of that per-user folder names; 0 for none.
    static qint64 LockOwner(const QProcessEnvironment &environment);

private:
    QList<QProcess *> copies;
};
