#pragma once

#include "HIDUsb.h"
#include "SimReport.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class CallLog;

// The one report connection and the library's report thread. Requests are
// queued and answered on the thread; reports reach the callback one at a
// time, with the library's lock released. Every method is called with the
// library's lock held (the one given to the constructor).
class ReportServer
{
public:
    ReportServer(std::mutex &libraryMutex, RequestTarget &target, CallLog &log);

    // Opens the connection; on the path already open only the callback changes.
    // Once either returns, no callback of the connection it ended starts (one
    // already running may still finish; neither waits for it).
    void Open(const std::string &path, UsbReportCallback callback);
    void Close();
    bool IsOpen() const { return open; }
    const std::string &Path() const { return path; }

    bool Enqueue(const SimRequest &request);
    // A report the device sends by itself; dropped without a connection.
    void Post(SimReport report);
    // Something in the world changed: waiting requests may now be answered.
    void Wake();
    void SetLatency(int milliseconds);

    // Nothing queued that could go out, and no callback running.
    bool Idle();
    // Waits for that, the lock held by lock; false on time-out.
    bool WaitIdle(std::unique_lock<std::mutex> &lock, int timeoutMs);
    // Ends the report thread (waits for a running callback) and closes.
    void Shutdown(std::unique_lock<std::mutex> &lock);

private:
    void Run();
    bool AnswerOne();
    void Deliver(std::unique_lock<std::mutex> &lock);
    void WaitForHandOver();

    static constexpr std::size_t pendingLimit = 256;

    std::mutex &mutex;
    RequestTarget &target;
    CallLog &log;
    std::condition_variable changed;
    std::thread thread;
    bool stopping = false;

    bool open = false;
    std::string path;
    UsbReportCallback callback = nullptr;
    uint64_t generation = 0;
    uint8_t sequence = 0;
    int latencyMs = 0;
    int delivering = 0;
    // Set from the decision to call a callback until just before the call.
    std::atomic<bool> handingOver{false};
    std::deque<SimRequest> pending;
    std::deque<SimReport> outbox;
};
