#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

class QWidget;

// Times a user's step inside the process: from the moment the step's event
// (a button's release) reaches the application to the end of the first
// paint pass that drew the widget the step shows. A pass is the backing
// store's update of a window (its UpdateRequest, whose end includes the
// flush) or, for a widget repainted at once, its own paint events.
//
// An application event filter: it delivers those events itself, through
// the application, to see their end.
class PaintClock : public QObject
{
public:
    // The widget the step shows, asked at each paint: the step may build it.
    using Target = std::function<QWidget *()>;
    using Done = std::function<void(const QString &what, double ms)>;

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
        qint64 lastPaintEndNs = 0;
    };

    bool ShowsTarget(const Pending &step, QObject *watched) const;
    void Finish(int index, qint64 endNs);
    // Delivers the event and returns when its handling ended.
    qint64 Deliver(QObject *watched, QEvent *event);

    Done done;
    QObject *trigger = nullptr;
    qint64 startNs = -1;
    QVector<Pending> pending;
    QEvent *resent = nullptr;
    int passDepth = 0;
};

namespace ProbeClock {
// Monotonic nanoseconds.
qint64 NowNs();
} // namespace ProbeClock
