/*
 * Measures the time from a mouse release on the trigger to the end of the painting that shows each
 * target. Arm sets the targets before the click; eventFilter then takes the start and sends paint
 * and update events on through Deliver, to read the clocks once they are handled. Painted steps
 * are marked first, and Finish reports and removes them when their pass or repaint has ended.
 */
#include "PaintClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <ctime>

namespace ProbeClock {

namespace {

qint64 Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

Moment Now()
{
    return Moment{Nanoseconds(CLOCK_MONOTONIC), Nanoseconds(CLOCK_PROCESS_CPUTIME_ID)};
}

} // namespace ProbeClock

PaintClock::PaintClock(Done done) : done(std::move(done))
{
    QCoreApplication::instance()->installEventFilter(this);
}

PaintClock::~PaintClock()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void PaintClock::Arm(QObject *triggerObject, const QVector<QPair<QString, Target>> &targets)
{
    trigger = triggerObject;
    start.reset();
    pending.clear();
    for (const auto &target : targets) {
        Pending step;
        step.what = target.first;
        step.target = target.second;
        pending.append(step);
    }
}

bool PaintClock::ShowsTarget(const Pending &step, QObject *watched) const
{
    // Null while the step has not built its widget yet. A paint of a descendant counts as well.
    QWidget *target = step.target();
    auto *widget = static_cast<QWidget *>(watched);
    return target && (widget == target || target->isAncestorOf(widget));
}

void PaintClock::Finish(int index, const ProbeClock::Moment &end)
{
    // Removed before done is called, so Waiting is already false when the last step reports.
    const Pending step = pending.takeAt(index);
    done(step.what, double(end.ns - start->ns) / 1e6, double(end.cpuNs - start->cpuNs) / 1e6);
}

ProbeClock::Moment PaintClock::Deliver(QObject *watched, QEvent *event)
{
    // sendEvent runs this filter again, and resent lets the event through instead of delivering it
    // without end. Paint events arrive inside an update's delivery, so the outer event is put back
    // afterwards.
    QEvent *outer = resent;
    resent = event;
    QCoreApplication::sendEvent(watched, event);
    resent = outer;
    return ProbeClock::Now();
}

bool PaintClock::eventFilter(QObject *watched, QEvent *event)
{
    if (event == resent || pending.isEmpty())
        return false;
    const QEvent::Type type = event->type();
    if (!start) {
        if (watched == trigger && type == QEvent::MouseButtonRelease)
            start = ProbeClock::Now();
        return false;
    }
    // A repaint outside a window's update ended with its last paint event.
    if (type != QEvent::Paint) {
        // Runs backwards because Finish removes entries.
        for (int i = pending.size() - 1; i >= 0; --i) {
            if (pending.at(i).paintedAlone)
                Finish(i, pending.at(i).lastPaintEnd);
        }
    }
    if (!watched->isWidgetType())
        return false;
    if (type == QEvent::UpdateRequest && static_cast<QWidget *>(watched)->isWindow()) {
        ++passDepth;
        // The window's widgets paint during this call, and passDepth above 0 marks their steps as
        // painted in the pass.
        const ProbeClock::Moment end = Deliver(watched, event);
        --passDepth;
        for (int i = pending.size() - 1; i >= 0; --i) {
            if (pending.at(i).paintedInPass)
                Finish(i, end);
        }
        // The event has been delivered above; false would deliver it twice.
        return true;
    }
    if (type != QEvent::Paint)
        return false;
    bool shows = false;
    for (const Pending &step : qAsConst(pending))
        shows = shows || ShowsTarget(step, watched);
    if (!shows)
        return false;
    const ProbeClock::Moment end = Deliver(watched, event);
    for (Pending &step : pending) {
        if (!ShowsTarget(step, watched))
            continue;
        if (passDepth > 0) {
            step.paintedInPass = true;
        } else {
            step.paintedAlone = true;
            step.lastPaintEnd = end;
        }
    }
    return true;
}
