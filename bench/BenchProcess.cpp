/*
 * Reads this process's memory, context switches and CPU time from /proc, and runs child programs
 * in a prepared environment. The readers report an unreadable file through their return value, -1
 * for a status field and 0 for CPU time. ChildEnvironment makes the environment that RunChild
 * takes.
 */
#include "BenchProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <cstdio>


namespace BenchProcess {

namespace {

// The number after "key:" in a /proc status file; -1 when missing.
qint64 StatusField(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole key match, not just the start of a longer one.
    const QByteArray prefix = key.toLatin1() + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A line "VmRSS:   5120 kB" is cut to "5120 kB" and gives 5120; the unit is dropped.
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The time the scheduler ran the thread, in ns, from its schedstat file:
// exact, where utime and stime are counted in whole clock ticks and charge
// a short wakeup that meets a tick with the whole tick.
double ThreadCpuSeconds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The file's first number is the run time: 2500000000 gives 2.5 seconds.
    return double(file.readAll().split(' ').first().toLongLong()) / 1e9;
}

} // namespace

qint64 ResidentKb()
{
    return StatusField(QStringLiteral("/proc/self/status"), QStringLiteral("VmRSS"));
}

qint64 PrivateDirtyKb()
{
    // The kernel has already summed this file over the process's mappings, so a single line holds
    // the total.
    return StatusField(QStringLiteral("/proc/self/smaps_rollup"), QStringLiteral("Private_Dirty"));
}

QVector<ThreadCounts> ThreadSwitches()
{
    QVector<ThreadCounts> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    // Each folder is named by a thread id. A thread that ends between the listing and the reads
    // gets an empty name, and its two missing counts add up to -2.
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = tasks.filePath(task);
        QFile comm(folder + QStringLiteral("/comm"));
        ThreadCounts counts;
        // Threads can share a name, so the id is added: "worker" in folder 4711 becomes
        // "worker/4711".
        if (comm.open(QIODevice::ReadOnly))
            counts.name = QString::fromLocal8Bit(comm.readAll().trimmed()) + QLatin1Char('/') + task;
        const QString status = folder + QStringLiteral("/status");
        counts.switches = StatusField(status, QStringLiteral("voluntary_ctxt_switches"))
                          + StatusField(status, QStringLiteral("nonvoluntary_ctxt_switches"));
        counts.cpuSeconds = ThreadCpuSeconds(folder + QStringLiteral("/schedstat"));
        threads.append(counts);
    }
    return threads;
}

QProcessEnvironment ChildEnvironment(const QString &home, const QString &programFolder)
{
    // Variables not named below reach the child as the caller has them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("TMPDIR"), home);
    environment.insert(QStringLiteral("VELTRANE_SIM_FLASH_DIR"), home + QStringLiteral("/flash"));
    environment.insert(QStringLiteral("VELTRANE_PROGRAM_DIR"), programFolder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Removed, since values set in the caller's shell would otherwise carry over into the child.
    environment.remove(QStringLiteral("VELTRANE_SIM_WORLD"));
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    return environment;
}

bool RunChild(const QString &program, const QProcessEnvironment &environment, int limitMs, QByteArray *output,
              QByteArray *errors)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(program, QStringList());
    // This is false as well when the program could not be started.
    if (!child.waitForFinished(limitMs)) {
        child.kill();
        // Lets the kill take effect before the QProcess is destroyed.
        child.waitForFinished();
        std::fprintf(stderr, "%s did not end\n", qPrintable(program));
        return false;
    }
    *output = child.readAllStandardOutput();
    *errors = child.readAllStandardError();
    // True says only that the child ended in time; its exit code is not looked at.
    return true;
}

} // namespace BenchProcess
