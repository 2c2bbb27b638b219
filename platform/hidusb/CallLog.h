#pragma once

#include "HIDUsbControl.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

// Every call of the 45 functions and every callback the library makes, with
// the calling thread, so tests can check order and threads. Kept only once
// the process has used the control interface (Keep): the program never does,
// and a program resting in the tray for days would otherwise hold thousands
// of calls it never reads, scattered through its heap.
class CallLog
{
public:
    // From now on, calls are kept.
    void Keep();
    void Add(const char *function, const std::string &path, const std::string &arguments);
    int Count();
    bool Get(int index, HidSimCall *call);
    void Clear();

    static uint64_t CurrentThreadId();

private:
    struct Entry {
        uint64_t sequence;
        uint64_t threadId;
        std::string function;
        std::string path;
        std::string arguments;
    };
    // Bounds memory in long runs; tests read far fewer.
    static constexpr std::size_t capacity = 20000;

    std::atomic<bool> keeping{false};
    std::mutex mutex;
    std::deque<Entry> entries;
    uint64_t nextSequence = 1;
};
