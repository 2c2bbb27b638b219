#pragma once

#include <QtGlobal>

#include <atomic>

// Time passed since a start, on the program's clock (TimeSource), so that a
// test on manual time decides how much has passed. The part of
// QElapsedTimer the program uses; callable from any thread.
class ProgramElapsedTimer
{
public:
    void start();
    // Started ms ago.
    void startBefore(qint64 ms);
    // The time passed before the restart.
    qint64 restart();
    // Milliseconds since the last start; -1 while never started.
    qint64 elapsed() const;
    bool isValid() const { return startMs.load() >= 0; }
    void invalidate() { startMs = -1; }

private:
    std::atomic<qint64> startMs{-1};
};
