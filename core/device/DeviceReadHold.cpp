#include "core/device/DeviceReadHold.h"

#include <condition_variable>
#include <mutex>

namespace {
std::mutex holdMutex;
std::condition_variable holdEnded;
bool held = false;
} // namespace

void HoldDeviceReads()
{
    const std::lock_guard<std::mutex> lock(holdMutex);
    held = true;
}

void ReleaseDeviceReads()
{
    {
        const std::lock_guard<std::mutex> lock(holdMutex);
        held = false;
    }
    holdEnded.notify_all();
}

void WaitWhileDeviceReadsHeld()
{
    std::unique_lock<std::mutex> lock(holdMutex);
    holdEnded.wait(lock, [] { return !held; });
}

bool DeviceReadsHeld()
{
    const std::lock_guard<std::mutex> lock(holdMutex);
    return held;
}
