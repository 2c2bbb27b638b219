#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// A 5 ms timer on the GUI thread that keeps the longest gap between its
// ticks: how long the thread's event loop went unserved.
class Heartbeat : public QObject
{
public:
    static constexpr int periodMs = 5;

    Heartbeat();

    void Start();
    // The longest gap since Start, less the period, in ms (0 when none was late).
    double Stop();

private:
    void Tick();

    QTimer timer;
    QElapsedTimer clock;
    qint64 lastNs = 0;
    qint64 longestNs = 0;
};
