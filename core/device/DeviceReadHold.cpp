/*
 * Lets one thread keep another waiting: the flag and its holder change together under holdMutex,
 * and waiters sleep on holdEnded.
 */
#include "core/device/DeviceReadHold.h"

#include <condition_variable>
#include <mutex>

namespace {
std::mutex holdMutex;
std::condition_variable holdEnded;
bool held = false;
const void *heldBy = nullptr;
} // namespace

void HoldDeviceReads(const void *holder)
{
    const std::lock_guard<std::mutex> lock(holdMutex);
    held = true;
    heldBy = holder;
}

void ReleaseDeviceReadsOf(const void *holder)
{
    {
        const std::lock_guard<std::mutex> lock(holdMutex);
        // If A holds and then B holds, A's late release ends here and B's hold stays.
        if (!held || heldBy != holder)
            return;
        held = false;
        heldBy = nullptr;
    }
    holdEnded.notify_all();
}

void ReleaseDeviceReads()
{
    {
        const std::lock_guard<std::mutex> lock(holdMutex);
        held = false;
        heldBy = nullptr;
    }
    holdEnded.notify_all();
}

void WaitWhileDeviceReadsHeld()
{
    std::unique_lock<std::mutex> lock(holdMutex);
    // The condition is tested again after each wake-up, so a spurious one does not end the wait.
    holdEnded.wait(lock, [] { return !held; });
}

bool DeviceReadsHeld()
{
    const std::lock_guard<std::mutex> lock(holdMutex);
    return held;
}
