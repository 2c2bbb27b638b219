/*
 * Keeps a bounded, numbered record of calls that any thread may add to and read. Add does nothing
 * until Keep has set the atomic flag, so an unused log costs one flag test without the mutex;
 * entries and the sequence counter are touched under the mutex.
 */
#include "CallLog.h"

#include <QThread>

#include <cstring>

namespace {

// Cuts text to N - 1 bytes so the terminating zero fits: ten characters into char[8] leave seven.
template <std::size_t N>
void CopyText(char (&target)[N], const std::string &text)
{
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

} // namespace

uint64_t CallLog::CurrentThreadId()
{
    return uint64_t(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

void CallLog::Keep()
{
    keeping.store(true, std::memory_order_relaxed);
}

void CallLog::Add(const char *function, const std::string &path, const std::string &arguments)
{
    if (!keeping.load(std::memory_order_relaxed))
        return;
    const uint64_t thread = CurrentThreadId();
    std::lock_guard<std::mutex> lock(mutex);
    // Dropping the oldest entry shifts the indexes Get takes; sequence numbers stay with their
    // calls.
    if (entries.size() == capacity)
        entries.pop_front();
    entries.push_back(Entry{nextSequence++, thread, function, path, arguments});
}

int CallLog::Count()
{
    std::lock_guard<std::mutex> lock(mutex);
    return int(entries.size());
}

bool CallLog::Get(int index, HidSimCall *call)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!call || index < 0 || std::size_t(index) >= entries.size())
        return false;
    const Entry &entry = entries[std::size_t(index)];
    call->sequence = entry.sequence;
    call->threadId = entry.threadId;
    CopyText(call->function, entry.function);
    CopyText(call->path, entry.path);
    CopyText(call->arguments, entry.arguments);
    return true;
}

void CallLog::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    // The sequence counter runs on, so numbers stay unique across a clear.
    entries.clear();
}
