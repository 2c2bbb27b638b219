/*
 * Starts copies of the program as child processes and tells when one has taken the single-instance
 * lock. The list owns each QProcess, so the reference Start returns is good until the destructor
 * kills and deletes it. WaitUntilClaimed polls the lock file through LockOwner until it names the
 * copy's own process id.
 */
#include "ProgramCopies.h"

#include "ChildProcess.h"
#include "EventWait.h"

#include "core/files/AppPaths.h"
#include "core/files/SingleInstanceGuard.h"

#include <QDeadlineTimer>
#include <QFile>

ProgramCopies::~ProgramCopies()
{
    for (QProcess *copy : copies) {
        copy->kill();
        copy->waitForFinished();
        delete copy;
    }
}

QProcess &ProgramCopies::Start(const QProcessEnvironment &environment, const QStringList &arguments)
{
    copies.append(new QProcess);
    ChildProcess::StartProgram(*copies.last(), environment, arguments);
    return *copies.last();
}

qint64 ProgramCopies::LockOwner(const QProcessEnvironment &environment)
{
    const QString userDir = environment.value(QStringLiteral("HOME")) + QStringLiteral("/AppData/Local/")
        + QLatin1String(AppPaths::appFolderName);
    QFile lock(SingleInstanceGuard::LockFilePath(userDir));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    // Only the first line counts; text that is no number gives 0, as a missing file does.
    return lock.readLine().trimmed().toLongLong();
}

bool ProgramCopies::WaitUntilClaimed(QProcess &copy)
{
    if (!copy.waitForStarted(eventWaitLimitMs))
        return false;
    const QProcessEnvironment environment = copy.processEnvironment();
    QDeadlineTimer deadline(eventWaitLimitMs);
    while (!deadline.hasExpired()) {
        if (LockOwner(environment) == copy.processId())
            return true;
        // The wait doubles as the pause between two polls: 20 ms at most, cut short when the copy
        // ends.
        if (copy.state() == QProcess::NotRunning || copy.waitForFinished(20))
            return false;
    }
    return false;
}
