#include "StartProbe.h"

#include "BenchProcess.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace StartProbe {

namespace {

qint64 mainEnteredNs = 0;

qint64 MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(const char *className, QObject *parent) : QObject(parent), watched(className) {}

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!seen && event->type() == QEvent::Paint && object->inherits(watched)) {
            seen = true;
            // Taken once the whole first frame, children included, is drawn.
            // The time is taken before the memory figures: reading them costs
            // more the more the process maps, and an argument list has no
            // order of evaluation.
            QTimer::singleShot(0, this, [] {
                const qint64 sinceMainNs = MonotonicNs() - mainEnteredNs;
                std::printf("first-paint %lld %lld %lld\n", static_cast<long long>(sinceMainNs),
                            static_cast<long long>(BenchProcess::ResidentKb()),
                            static_cast<long long>(BenchProcess::PrivateDirtyKb()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    const char *watched;
    bool seen = false;
};

} // namespace

void MainEntered()
{
    mainEnteredNs = MonotonicNs();
}

void QuitAtFirstPaint(const char *className)
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaintWatch(className, app));
}

} // namespace StartProbe
