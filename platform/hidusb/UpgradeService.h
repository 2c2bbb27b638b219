#pragma once

#include "HIDUsb.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class CallLog;
class FaultPlan;
class SimWorld;

// Firmware flashing. An image's header names its type (210 mouse, 211
// receiver), CID and MID; a device accepts it when it is of that type and
// model. A start picks its target: the one boot-mode device that accepts the
// image, else the one normal device that does (none or several: refused).
// The target runs its boot loader from the start (gone from the normal
// enumeration) and a library thread sends progress packets (0, 10, ... 100
// percent), then one end packet. On success the device takes the image's
// version and re-enumerates before the end packet; on failure it stays in
// boot mode, ready for another try. The library is idle again before the end
// packet goes out, so a start from inside the end callback is taken.
//
// Every member runs with the library's lock held; the thread takes it
// itself and releases it around every callback.
class UpgradeService
{
public:
    // Runs a change on the world, telling the library's hot-plug watch and
    // report server about it.
    using WorldChange = std::function<void(const std::function<void()> &change)>;

    // The library's lock, world, fault plan and call log, and its way of
    // changing the world.
    UpgradeService(std::mutex &mutex, SimWorld &world, FaultPlan &faults, CallLog &log, WorldChange changeWorld);

    int CountBootDevices(const unsigned char *image, int length);
    bool Start(std::unique_lock<std::mutex> &lock, const unsigned char *image, int length, UpgradeCallback callback);

    // Test controls, for the next flashing whose target is deviceId.
    void FailAt(const std::string &deviceId, int percent);
    void UnplugAt(const std::string &deviceId, int percent);
    void Refuse(const std::string &deviceId, int count);
    void SetFinishAtOnce(bool atOnce) { finishAtOnce = atOnce; }
    void SetLatency(int milliseconds) { latencyMs = milliseconds; }

    // Waits until no flashing thread runs.
    bool WaitIdle(std::unique_lock<std::mutex> &lock, int timeoutMs);
    // Ends every flashing thread without further packets (waits for a running
    // callback) and clears the controls.
    void Reset(std::unique_lock<std::mutex> &lock);

private:
    struct Job;
    struct DeviceFaults {
        int failAt = -1;
        int unplugAt = -1;
        int refusals = 0;
    };

    void Run(Job job);
    void Finish(std::unique_lock<std::mutex> &lock, const Job &job);

    std::mutex &mutex;
    SimWorld &world;
    FaultPlan &libraryFaults;
    CallLog &log;
    WorldChange changeWorld;
    std::condition_variable changed;
    std::map<std::string, DeviceFaults> faults;
    bool finishAtOnce = false;
    int latencyMs = 0;
    bool busy = false;
    int runningThreads = 0;
    uint64_t generation = 0;
    uint64_t finishedJobs = 0;
    uint64_t startedJobs = 0;
};
