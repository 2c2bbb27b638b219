/*
 * Keeps one atomic start time, negative while not started, and measures from it.
 */
#include "core/base/ProgramElapsedTimer.h"

#include "core/base/TimeSource.h"

void ProgramElapsedTimer::start()
{
    startMs = TimeSource::NowMs();
}

void ProgramElapsedTimer::startBefore(qint64 ms)
{
    startMs = TimeSource::NowMs() - ms;
}

qint64 ProgramElapsedTimer::restart()
{
    const qint64 now = TimeSource::NowMs();
    const qint64 before = startMs.exchange(now);
    return before < 0 ? -1 : now - before;
}

qint64 ProgramElapsedTimer::elapsed() const
{
    // Loaded once, so an invalidate on another thread cannot come between the check and the
    // subtraction.
    const qint64 started = startMs.load();
    return started < 0 ? -1 : TimeSource::NowMs() - started;
}
