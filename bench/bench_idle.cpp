// Idle cost with the mouse open: after opening it from its card and a few
// seconds' rest, six windows of 10 s each, with the wakeups (context
// switches of all the process's threads, from /proc) and the CPU seconds of
// each. Every timer that fires on the GUI thread meanwhile is recorded with
// the interval it asked for and the interval it kept; one that fires more
// often than it asked is a fault.
//
//   bench_idle [windows of 10 s]

#include "BenchProcess.h"
#include "BenchTable.h"
#include "OpenedProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QMap>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int windowMs = 10000;
constexpr int restMs = 5000;
// A program left open all day beside a game should cost next to nothing:
// a fifth of a per cent of one core, which the Worker's poll of the mouse
// every 1.3 s stays well within. A timer firing more often than it asked
// is a fault whatever it costs.
constexpr double idleCpuBoundPercent = 0.2;

// The object and its owners, innermost first: "QTimer < ProgramTimer < Worker".
QString Describe(const QObject *object)
{
    QStringList names;
    for (int depth = 0; object && depth < 4; object = object->parent(), ++depth) {
        QString name = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            name += QLatin1Char('(') + object->objectName() + QLatin1Char(')');
        names << name;
    }
    return names.join(QStringLiteral(" < "));
}

// Every timer event delivered on the GUI thread, but those of the bench itself.
class TimerLog : public QObject
{
public:
    struct Timer
    {
        QString name;
        int askedMs = -1; // -1: not a QTimer, its interval unknown
        QVector<qint64> firedMs;
    };

    explicit TimerLog(const QObject *own) : own(own) { clock.start(); }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Timer && object != own) {
            const auto key = qMakePair(static_cast<const void *>(object), static_cast<QTimerEvent *>(event)->timerId());
            Timer &timer = timers[key];
            if (timer.firedMs.isEmpty()) {
                timer.name = Describe(object);
                if (const auto *qtimer = qobject_cast<const QTimer *>(object))
                    timer.askedMs = qtimer->interval();
            }
            timer.firedMs.append(clock.elapsed());
        }
        return false;
    }

    QList<Timer> Timers() const { return timers.values(); }

private:
    const QObject *own;
    QElapsedTimer clock;
    QHash<QPair<const void *, int>, Timer> timers;
};

double MedianGapMs(const QVector<qint64> &fired)
{
    QVector<double> gaps;
    for (int i = 1; i < fired.size(); ++i)
        gaps.append(double(fired.at(i) - fired.at(i - 1)));
    return BenchTable::Summarise(gaps).median;
}

void Wait(QTimer &timer, int ms)
{
    QEventLoop loop;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int windows = argc > 1 ? QByteArray(argv[1]).toInt() : 6;
    OpenedProgram program;
    if (windows < 1 || !program.Open())
        return 1;
    QTimer own;
    own.setSingleShot(true);
    Wait(own, restMs);

    TimerLog timers(&own);
    app.installEventFilter(&timers);
    QVector<double> wakeups, cpuPercent;
    double cpuSeconds = 0;
    QMap<QString, QPair<qint64, double>> threadCosts; // wakeups, CPU seconds
    for (int window = 0; window < windows; ++window) {
        const auto threadsBefore = BenchProcess::ThreadSwitches();
        QElapsedTimer clock;
        clock.start();
        Wait(own, windowMs);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const auto threadsAfter = BenchProcess::ThreadSwitches();
        // Each live thread's share of the window; a thread that ended within
        // it (an idle pool thread expires) takes its last counts along.
        qint64 switches = 0;
        double cpu = 0;
        for (const auto &after : threadsAfter) {
            const auto before = std::find_if(threadsBefore.begin(), threadsBefore.end(),
                                             [&after](const auto &thread) { return thread.name == after.name; });
            const bool known = before != threadsBefore.end();
            const qint64 threadSwitches = after.switches - (known ? before->switches : 0);
            const double threadCpu = after.cpuSeconds - (known ? before->cpuSeconds : 0);
            threadCosts[after.name].first += threadSwitches;
            threadCosts[after.name].second += threadCpu;
            switches += threadSwitches;
            cpu += threadCpu;
        }
        wakeups.append(double(switches) / seconds);
        cpuPercent.append(100 * cpu / seconds);
        cpuSeconds += cpu;
    }
    app.removeEventFilter(&timers);

    int tooOften = 0;
    QStringList timerLines;
    for (const auto &timer : timers.Timers()) {
        const double kept = MedianGapMs(timer.firedMs);
        // A little early is the event loop's rounding; under 90 % is not.
        const bool early = timer.askedMs > 0 && timer.firedMs.size() > 1 && kept < 0.9 * timer.askedMs;
        tooOften += early ? 1 : 0;
        timerLines << QStringLiteral("timer\t%1\tasked %2\tkept %3 ms\tfired %4 times%5")
                          .arg(timer.name, timer.askedMs < 0 ? QStringLiteral("?") : QStringLiteral("%1 ms").arg(timer.askedMs),
                               timer.firedMs.size() > 1 ? QString::number(kept, 'f', 1) : QStringLiteral("-"))
                          .arg(timer.firedMs.size())
                          .arg(early ? QStringLiteral("\tMORE OFTEN THAN ASKED") : QString());
    }
    const double total = double(windows) * windowMs / 1000;
    using namespace BenchTable;
    PrintRow(QStringLiteral("idle, mouse open: wakeups per second, all threads"), Summarise(wakeups),
             QStringLiteral("/s"));
    const Summary cpu = Summarise(cpuPercent);
    PrintRow(QStringLiteral("idle, mouse open: CPU, per cent of one core"), cpu, QStringLiteral("%"),
             QStringLiteral("< %1 %").arg(idleCpuBoundPercent), cpu.median < idleCpuBoundPercent);
    const double cpuSecondsBound = idleCpuBoundPercent / 100 * total;
    PrintRow(QStringLiteral("idle, mouse open: CPU seconds in %1 s").arg(total), Summary{cpuSeconds, 0},
             QStringLiteral("s"), QStringLiteral("< %1 s").arg(cpuSecondsBound), cpuSeconds < cpuSecondsBound);
    PrintRow(QStringLiteral("idle, mouse open: timers firing more often than asked"), Summary{double(tooOften), 0},
             QStringLiteral(""), QStringLiteral("0"), tooOften == 0);
    timerLines.sort();
    for (const QString &line : timerLines)
        std::printf("%s\n", qPrintable(line));
    for (auto thread = threadCosts.cbegin(); thread != threadCosts.cend(); ++thread)
        std::printf("thread\t%s\t%.2f wakeups/s\t%.2f CPU s\n", qPrintable(thread.key()),
                    double(thread.value().first) / total, thread.value().second);
    return 0;
}
