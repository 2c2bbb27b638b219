#include "core/base/TimeSource.h"

#include "core/base/ProgramTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <atomic>

// The manual clock and the timers that run on it. Touched only on the GUI
// thread, except the clock itself, which any thread may read.
struct ManualTimers
{
    static QVector<QPointer<ProgramTimer>> &Active()
    {
        static QVector<QPointer<ProgramTimer>> timers;
        return timers;
    }

    static void Add(ProgramTimer *timer)
    {
        QVector<QPointer<ProgramTimer>> &timers = Active();
        if (!timers.contains(timer))
            timers.append(timer);
    }

    static void Remove(ProgramTimer *timer) { Active().removeAll(timer); }

    // The active timer due first, at or before limit; null when none.
    static ProgramTimer *NextDue(qint64 limit)
    {
        ProgramTimer *next = nullptr;
        for (const QPointer<ProgramTimer> &timer : Active()) {
            if (!timer || !timer->manualActive || timer->manualDue > limit)
                continue;
            if (!next || timer->manualDue < next->manualDue
                || (timer->manualDue == next->manualDue && timer->manualOrder < next->manualOrder))
                next = timer;
        }
        return next;
    }

    static qint64 Due(const ProgramTimer *timer) { return timer->manualDue; }

    static void StopAll()
    {
        for (const QPointer<ProgramTimer> &timer : Active()) {
            if (timer)
                timer->manualActive = false;
        }
        Active().clear();
    }

    static void Start(ProgramTimer *timer, qint64 now)
    {
        static quint64 startCount = 0;
        timer->manualActive = true;
        timer->manualDue = now + timer->intervalMs;
        timer->manualOrder = ++startCount;
        Add(timer);
    }

    // Fires the timer as its QTimer would: a single shot stops first, a
    // repeating one is due again one interval later.
    static void Fire(ProgramTimer *timer)
    {
        if (timer->singleShot) {
            timer->manualActive = false;
            Remove(timer);
        } else {
            // An interval of 0 repeats at every move of the clock, never
            // twice at one instant.
            timer->manualDue += std::max(timer->intervalMs, 1);
        }
        emit timer->timeout();
    }
};

namespace {

std::atomic<bool> manual{false};
std::atomic<qint64> manualNow{0};

qint64 RealNow()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

bool OnGuiThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

namespace TimeSource {

qint64 NowMs()
{
    return manual.load() ? manualNow.load() : RealNow();
}

bool IsManual()
{
    return manual.load();
}

void SetManual(bool on)
{
    Q_ASSERT(OnGuiThread());
    if (on == manual.load())
        return;
    if (on)
        manualNow = RealNow();
    else
        ManualTimers::StopAll();
    manual = on;
}

void Advance(qint64 ms)
{
    Q_ASSERT(OnGuiThread());
    if (!manual.load() || ms < 0)
        return;
    const qint64 target = manualNow.load() + ms;
    while (ProgramTimer *timer = ManualTimers::NextDue(target)) {
        manualNow = std::max(manualNow.load(), ManualTimers::Due(timer));
        ManualTimers::Fire(timer);
        QCoreApplication::processEvents();
    }
    // A timer's slot may have waited itself and moved the clock past target.
    manualNow = std::max(manualNow.load(), target);
    QCoreApplication::processEvents();
}

void WaitProcessingEvents(int ms)
{
    if (manual.load()) {
        Advance(std::max(ms, 0));
        return;
    }
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // A local loop, not a busy poll: events are handled as they come and the
    // thread sleeps between them.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Sleep(int ms)
{
    if (ms <= 0)
        return;
    if (manual.load()) {
        manualNow += ms;
        return;
    }
    QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace TimeSource

// --- ProgramTimer

ProgramTimer::ProgramTimer(QObject *parent)
    : QObject(parent)
{
}

ProgramTimer::~ProgramTimer()
{
    ManualTimers::Remove(this);
}

void ProgramTimer::setInterval(int ms)
{
    intervalMs = std::max(ms, 0);
    if (realTimer)
        realTimer->setInterval(intervalMs);
}

void ProgramTimer::setSingleShot(bool shot)
{
    singleShot = shot;
    if (realTimer)
        realTimer->setSingleShot(shot);
}

bool ProgramTimer::isActive() const
{
    return manualActive || (realTimer && realTimer->isActive());
}

void ProgramTimer::start(int ms)
{
    setInterval(ms);
    start();
}

void ProgramTimer::start()
{
    stop();
    if (TimeSource::IsManual()) {
        ManualTimers::Start(this, TimeSource::NowMs());
        return;
    }
    if (!realTimer) {
        realTimer = new QTimer(this);
        connect(realTimer, &QTimer::timeout, this, &ProgramTimer::timeout);
    }
    realTimer->setInterval(intervalMs);
    realTimer->setSingleShot(singleShot);
    realTimer->start();
}

void ProgramTimer::stop()
{
    if (manualActive) {
        manualActive = false;
        ManualTimers::Remove(this);
    }
    if (realTimer)
        realTimer->stop();
}

void ProgramTimer::SingleShot(int ms, QObject *context, std::function<void()> function)
{
    // Owned by the context, so it goes with it; deletes itself once fired.
    auto *timer = new ProgramTimer(context);
    timer->setSingleShot(true);
    connect(timer, &ProgramTimer::timeout, context, [timer, function = std::move(function)] {
        timer->deleteLater();
        function();
    });
    timer->start(ms);
}
