#pragma once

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

} // namespace BenchProcess
