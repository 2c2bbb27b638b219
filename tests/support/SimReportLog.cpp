/*
 * Collects reports from the library's threads in one process-wide list under a mutex and wakes
 * waiting tests as each comes in. Callback records a report under the lock but runs the hook
 * outside it, so a hook may block or call the other methods. The state is shared by the whole
 * process, so it has to be cleared between tests.
 */
#include "SimReportLog.h"

#include "platform/hidusb/HIDUsbControl.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex mutex;
std::condition_variable arrived;
QList<SimReportLog::Report> reports;
std::function<void(const SimReportLog::Report &)> hook;
int running = 0;
int mostAtOnce = 0;

} // namespace

void SimReportLog::Callback(const unsigned char *header, int headerLength, const unsigned char *data,
                            int dataLength)
{
    // Header bytes past headerLength read as 0 instead of reaching outside the buffer.
    auto byte = [&](int i) { return i < headerLength ? int(header[i]) : 0; };
    Report report;
    report.event = byte(1);
    report.sequence = byte(2);
    report.status = byte(3);
    report.address = byte(4);
    // Low byte first: 0x34 and 0x12 give 0x1234.
    report.declaredLength = byte(5) | (byte(6) << 8);
    report.data = QByteArray(reinterpret_cast<const char *>(data), dataLength);
    report.threadId = HidSim_ThreadId();
    std::function<void(const Report &)> runHook;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The count drops again only after the hook, so a hook that blocks lets overlapping
        // callbacks show: a second one raises mostAtOnce to 2.
        mostAtOnce = std::max(mostAtOnce, ++running);
        reports.append(report);
        // Copied, so SetHook or Clear on another thread cannot destroy the function while it runs.
        runHook = hook;
    }
    arrived.notify_all();
    if (runHook)
        runHook(report);
    std::lock_guard<std::mutex> lock(mutex);
    --running;
}

void SimReportLog::Clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    reports.clear();
    hook = nullptr;
    // running stays as it is: a callback still in progress will count itself down.
    mostAtOnce = 0;
}

QList<SimReportLog::Report> SimReportLog::Reports()
{
    std::lock_guard<std::mutex> lock(mutex);
    return reports;
}

int SimReportLog::Count()
{
    std::lock_guard<std::mutex> lock(mutex);
    return reports.size();
}

bool SimReportLog::WaitForCount(int count, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The condition is checked before waiting, so reports already in return true at once; a
    // timeout gives false.
    return arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [count] { return reports.size() >= count; });
}

void SimReportLog::SetHook(std::function<void(const Report &)> newHook)
{
    std::lock_guard<std::mutex> lock(mutex);
    hook = std::move(newHook);
}

int SimReportLog::MostAtOnce()
{
    std::lock_guard<std::mutex> lock(mutex);
    return mostAtOnce;
}
