#include "BenchProcess.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <sys/resource.h>
#include <unistd.h>

namespace BenchProcess {

namespace {

// The number after "key:" in a /proc status file; -1 when missing.
qint64 StatusField(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = key.toLatin1() + ':';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// utime and stime of a /proc stat file: fields 14 and 15, counted after the
// command name, which is in parentheses and may hold spaces.
double ThreadCpuSeconds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

qint64 ResidentKb()
{
    return StatusField(QStringLiteral("/proc/self/status"), QStringLiteral("VmRSS"));
}

QVector<ThreadCounts> ThreadSwitches()
{
    QVector<ThreadCounts> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = tasks.filePath(task);
        QFile comm(folder + QStringLiteral("/comm"));
        ThreadCounts counts;
        if (comm.open(QIODevice::ReadOnly))
            counts.name = QString::fromLocal8Bit(comm.readAll().trimmed()) + QLatin1Char('/') + task;
        const QString status = folder + QStringLiteral("/status");
        counts.switches = StatusField(status, QStringLiteral("voluntary_ctxt_switches"))
                          + StatusField(status, QStringLiteral("nonvoluntary_ctxt_switches"));
        counts.cpuSeconds = ThreadCpuSeconds(folder + QStringLiteral("/stat"));
        threads.append(counts);
    }
    return threads;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace BenchProcess
