/*
 * Answers queued requests on a background thread and hands the resulting reports to the callback
 * one at a time. Enqueue fills pending, AnswerOne turns a request into reports in outbox, and
 * Deliver sends the oldest with the lock released. The public methods take no lock themselves and
 * rely on the caller holding the library's mutex. Each new or closed connection raises generation,
 * which tells a delayed delivery that its report is gone.
 */
#include "ReportServer.h"

#include "CallLog.h"
#include "HidUsbLog.h"

#include <chrono>
#include <cstdio>

ReportServer::ReportServer(std::mutex &libraryMutex, RequestTarget &target, CallLog &log)
    : mutex(libraryMutex), target(target), log(log)
{
}

void ReportServer::Open(const std::string &newPath, UsbReportCallback newCallback)
{
    // Opening the same path again only swaps the callback; queued requests, reports and the
    // sequence number carry on.
    if (!open || newPath != path) {
        ++generation;
        pending.clear();
        outbox.clear();
        path = newPath;
        sequence = 0;
        open = true;
        WaitForHandOver();
    }
    callback = newCallback;
    // The thread outlives Close and serves later connections; only Shutdown ends it.
    if (!thread.joinable()) {
        stopping = false;
        thread = std::thread(&ReportServer::Run, this);
    }
    changed.notify_all();
}

void ReportServer::Close()
{
    open = false;
    callback = nullptr;
    ++generation;
    pending.clear();
    outbox.clear();
    changed.notify_all();
    WaitForHandOver();
}

void ReportServer::WaitForHandOver()
{
    // Only the report thread's unlock lies between the decision and the
    // call; the callback's own run is never waited for.
    while (handingOver)
        std::this_thread::yield();
}

bool ReportServer::Enqueue(const SimRequest &request)
{
    if (!open)
        return false;
    // At the limit the new request is refused and the older ones keep their places.
    if (pending.size() >= pendingLimit) {
        qCWarning(lcHidUsb, "Report connection: %zu requests wait for the device; request dropped", pending.size());
        return false;
    }
    pending.push_back(request);
    changed.notify_all();
    return true;
}

void ReportServer::Post(SimReport report)
{
    if (!open)
        return;
    outbox.push_back(std::move(report));
    changed.notify_all();
}

void ReportServer::Wake()
{
    changed.notify_all();
}

void ReportServer::SetLatency(int milliseconds)
{
    latencyMs = milliseconds > 0 ? milliseconds : 0;
    changed.notify_all();
}

// Requests the target cannot answer yet do not count as work, otherwise a silent device would
// block WaitIdle until its timeout. delivering covers a report that has left outbox but whose
// callback is still running.
bool ReportServer::Idle()
{
    if (!outbox.empty() || delivering > 0)
        return false;
    for (const SimRequest &request : pending) {
        if (target.CanAnswer(request, path))
            return false;
    }
    return true;
}

bool ReportServer::WaitIdle(std::unique_lock<std::mutex> &lock, int timeoutMs)
{
    // The wait releases the lock so the report thread can work, and returns false if the server is
    // still busy at the timeout.
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return Idle(); });
}

void ReportServer::Shutdown(std::unique_lock<std::mutex> &lock)
{
    Close();
    if (!thread.joinable())
        return;
    // A thread cannot join itself. The connection is closed by now, but the thread keeps running.
    if (thread.get_id() == std::this_thread::get_id()) {
        qCWarning(lcHidUsb, "The report thread cannot be ended from inside a report callback");
        return;
    }
    stopping = true;
    changed.notify_all();
    // The lock must be free during the join, because Run needs the mutex to wake up and see
    // stopping.
    std::thread finishing = std::move(thread);
    lock.unlock();
    finishing.join();
    lock.lock();
    stopping = false;
    latencyMs = 0;
}

// Requests for one device stay in order: a waiting request holds back the
// later ones for the same device, which wait for the same thing.
bool ReportServer::AnswerOne()
{
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (!target.CanAnswer(*it, path))
            continue;
        // Copied because the erase destroys the original.
        const SimRequest request = *it;
        pending.erase(it);
        std::vector<SimReport> reports;
        target.Answer(request, path, &reports);
        for (SimReport &report : reports)
            outbox.push_back(std::move(report));
        return true;
    }
    return false;
}

void ReportServer::Deliver(std::unique_lock<std::mutex> &lock)
{
    // Closing or changing the connection during the latency wait empties outbox and raises
    // generation. Comparing the two keeps this delivery from sending a new connection's report
    // before its own delay has passed.
    const uint64_t started = generation;
    if (latencyMs > 0) {
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(latencyMs);
        changed.wait_until(lock, due, [&] { return stopping || generation != started; });
        if (stopping || generation != started || outbox.empty())
            return;
    }
    SimReport report = std::move(outbox.front());
    outbox.pop_front();
    // The report is already removed, so without a callback it is dropped and uses up no sequence
    // number.
    if (!open || !callback)
        return;

    const std::size_t length = report.data.size();
    // The length goes out low byte first: 300 bytes give 0x2C, then 0x01.
    const unsigned char header[HidReportHeaderSize] = {
        HidReportId, report.event, sequence++, report.status, report.address,
        uint8_t(length & 0xFF), uint8_t(length >> 8), 0,
    };
    // Never hand out a null data pointer: some callbacks read data[0] first.
    static const unsigned char noData[4] = {0, 0, 0, 0};
    const unsigned char *data = length ? report.data.data() : noData;
    // Copied under the lock, since Open or Close may change the member once it is released.
    const UsbReportCallback call = callback;
    char arguments[96];
    std::snprintf(arguments, sizeof arguments, "event=%u status=%u address=0x%02X length=%zu", report.event,
                  report.status, report.address, length);
    log.Add("ReportCallback", path, arguments);
    // The call is decided under the lock; Close waits out the few
    // instructions to the call itself, so a callback of a closed connection
    // never starts after Close has returned.
    ++delivering;
    handingOver = true;
    lock.unlock();
    handingOver = false;
    call(header, HidReportHeaderSize, data, int(length));
    lock.lock();
    --delivering;
    changed.notify_all();
}

// Takes one step per turn and checks stopping between steps. Finished reports go out before
// another request is answered, so replies keep the order in which they were made.
void ReportServer::Run()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        if (!outbox.empty()) {
            Deliver(lock);
            continue;
        }
        if (AnswerOne())
            continue;
        changed.notify_all(); // idle now: wake HidSim_WaitIdle
        // A wake-up without cause is harmless, since the loop looks at everything again. No signal
        // is lost, because the lock is held from the last check until the wait begins.
        changed.wait(lock);
    }
}
