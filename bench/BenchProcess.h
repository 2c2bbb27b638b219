#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QVector>

// What /proc tells about this process.
namespace BenchProcess {

// VmRSS of /proc/self/status.
qint64 ResidentKb();

// Private_Dirty of /proc/self/smaps_rollup: the memory this process alone
// has written to, which no other process shares and the kernel cannot drop.
qint64 PrivateDirtyKb();

struct ThreadCounts
{
    QString name;
    qint64 switches = 0; // voluntary and involuntary context switches
    double cpuSeconds = 0; // on a CPU, as the scheduler counts it
};

// Every thread of this process with its context switches and CPU time so far.
QVector<ThreadCounts> ThreadSwitches();

// The environment a child program of the benchmarks starts in: headless, in
// home (its HOME, temporary and simulated flash folders), over the default
// world, with the built program folder.
QProcessEnvironment ChildEnvironment(const QString &home, const QString &programFolder);

// Runs program to its end and gives its standard output and error; false,
// with a line on standard error, when it ran past limitMs (then killed).
bool RunChild(const QString &program, const QProcessEnvironment &environment, int limitMs, QByteArray *output,
              QByteArray *errors);

} // namespace BenchProcess
