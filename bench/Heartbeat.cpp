/*
 * Finds how long the event loop was held up by timing the gaps between timer ticks, from Start to
 * Stop.
 */
#include "Heartbeat.h"

#include <algorithm>

Heartbeat::Heartbeat()
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(periodMs);
    connect(&timer, &QTimer::timeout, this, &Heartbeat::Tick);
}

void Heartbeat::Start()
{
    clock.start();
    lastNs = 0;
    longestNs = 0;
    timer.start();
}

double Heartbeat::Stop()
{
    // Counts the gap still open, which no tick has ended yet.
    Tick();
    timer.stop();
    return std::max(0.0, double(longestNs) / 1e6 - periodMs);
}

void Heartbeat::Tick()
{
    const qint64 now = clock.nsecsElapsed();
    longestNs = std::max(longestNs, now - lastNs);
    lastNs = now;
}
