#pragma once

#include "EventWait.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// Raised once by one thread, awaited by others without an event loop.
class ThreadSignal
{
public:
    void Raise()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            raised = true;
        }
        changed.notify_all();
    }

    // False when limit passed first; the default limit only ends a hung test.
    bool Wait(std::chrono::milliseconds limit = std::chrono::milliseconds(eventWaitLimitMs))
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, [this] { return raised; });
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool raised = false;
};
