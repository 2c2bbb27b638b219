#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

class QWidget;

namespace ProbeClock {
// A moment on the monotonic clock and in the CPU time the process's threads
// have taken so far.
struct Moment
{
    qint64 ns = 0;
    qint64 cpuNs = 0;
};
Moment Now();
} // namespace ProbeClock

// Times a user's step inside the process: from the moment the step's event
// (a button's release) reaches the application to the end of the first
// paint pass that drew the widget the step shows, on the clock and in the
// CPU time all the process's threads took (waiting for a CPU on a busy
// machine stretches the one, not the other). A pass is the backing store's
// update of a window (its UpdateRequest, whose end includes the flush) or,
// for a widget repainted at once, its own paint events.
//
// An application event filter: it delivers those events itself, through
// the application, to see their end.
class PaintClock : public QObject
{
public:
    // The widget the step shows, asked at each paint: the step may build it.
    using Target = std::function<QWidget *()>;
    using Done = std::function<void(const QString &what, double ms, double cpuMs)>;

    explicit PaintClock(Done done);
    ~PaintClock() override;

    // Starts timing at the next release of the mouse on trigger; each named
    // target reports when it is first painted after that.
    void Arm(QObject *trigger, const QVector<QPair<QString, Target>> &targets);
    // True while an armed target has not been painted yet.
    bool Waiting() const { return !pending.isEmpty(); }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Pending
    {
        QString what;
        Target target;
        bool paintedInPass = false;
        bool paintedAlone = false; // by a repaint outside a window's update
        ProbeClock::Moment lastPaintEnd;
    };

    bool ShowsTarget(const Pending &step, QObject *watched) const;
    void Finish(int index, const ProbeClock::Moment &end);
    // Delivers the event and returns when its handling ended.
    ProbeClock::Moment Deliver(QObject *watched, QEvent *event);

    Done done;
    QObject *trigger = nullptr;
    std::optional<ProbeClock::Moment> start;
    QVector<Pending> pending;
    QEvent *resent = nullptr;
    int passDepth = 0;
};


