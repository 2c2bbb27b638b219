#pragma once

#include "HIDUsbControl.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

// Every call of the 45 functions and every callback the library makes, with
// the calling thread, so tests can check order and threads.
class CallLog
{
public:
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

    std::mutex mutex;
    std::deque<Entry> entries;
    uint64_t nextSequence = 1;
};
