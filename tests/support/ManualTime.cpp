/*
 * Puts the process-wide TimeSource under manual control for the object's lifetime, with Advance
 * moving it on.
 */
#include "ManualTime.h"

#include "core/base/TimeSource.h"

ManualTime::ManualTime()
{
    TimeSource::SetManual(true);
}

ManualTime::~ManualTime()
{
    // Switches manual time off outright, whatever was set before.
    TimeSource::SetManual(false);
}

void ManualTime::Advance(qint64 ms)
{
    TimeSource::Advance(ms);
}

qint64 ManualTime::Now() const
{
    return TimeSource::NowMs();
}
