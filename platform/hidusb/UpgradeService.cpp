/*
 * Simulates flashing: Start checks the image, picks one target, puts it into boot mode and hands a
 * Job to a detached thread that runs Run. That thread reports progress, applies the outcome to the
 * world and signs off in Finish, which wakes whoever waits on the condition variable. Start, Run
 * and Reset share the busy flag, the thread count and the generation number, all guarded by the
 * library's lock. Raising the generation is how Reset makes running jobs stop, and it must drain
 * them before the service goes away, because they keep using it.
 */
#include "UpgradeService.h"

#include "CallLog.h"
#include "FaultPlan.h"
#include "FlashStore.h"
#include "SimWorld.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The image header as the boot loaders read it (little-endian).
constexpr int imageHeaderSize = 728;
constexpr int versionOffset = 0x10;
constexpr int typeOffset = 0x14;
constexpr int cidOffset = 0x15;
constexpr int midOffset = 0x16;
constexpr uint8_t mouseImage = 210;
constexpr uint8_t receiverImage = 211;

constexpr uint8_t upgradeReport = 7;
constexpr uint8_t progressKind = 1;
constexpr uint8_t endKind = 2;
constexpr int progressStep = 10;

struct ImageHeader {
    uint32_t version = 0;
    uint8_t type = 0;
    uint8_t cid = 0;
    uint8_t mid = 0;
};

// Needs the full header length, which also keeps the offsets below in range. Returns false for a
// type that is neither mouse nor receiver, even though the header is filled in by then.
bool ReadHeader(const unsigned char *image, int length, ImageHeader *header)
{
    if (!image || length < imageHeaderSize)
        return false;
    // Lowest byte first: the bytes 04 01 00 00 give version 0x0104.
    header->version = uint32_t(image[versionOffset]) | uint32_t(image[versionOffset + 1]) << 8
                      | uint32_t(image[versionOffset + 2]) << 16 | uint32_t(image[versionOffset + 3]) << 24;
    header->type = image[typeOffset];
    header->cid = image[cidOffset];
    header->mid = image[midOffset];
    return header->type == mouseImage || header->type == receiverImage;
}

template <class Device>
bool Accepts(const Device &device, const ImageHeader &header)
{
    return device.cid == header.cid && device.mid == header.mid;
}

// The devices that accept the image, boot-mode ones or normal ones, by id.
std::vector<std::string> Candidates(SimWorld &world, const ImageHeader &header, bool bootMode)
{
    std::vector<std::string> ids;
    if (header.type == receiverImage) {
        for (const SimReceiver &receiver : world.receivers) {
            // Compared for equality, so each call lists either the boot-mode devices or the normal
            // ones, never both.
            if (SimWorld::Attached(receiver) && receiver.bootMode == bootMode && Accepts(receiver, header))
                ids.push_back(receiver.id);
        }
    } else {
        for (const SimMouse &mouse : world.mice) {
            if (SimWorld::Attached(mouse) && mouse.bootMode == bootMode && Accepts(mouse, header))
                ids.push_back(mouse.id);
        }
    }
    return ids;
}

} // namespace

// What one flashing needs, copied so that the thread depends neither on the caller's image buffer
// nor on later changes to the controls.
struct UpgradeService::Job {
    uint64_t number = 0;
    uint64_t generation = 0;
    std::vector<unsigned char> image; // the library's own copy while it flashes
    UpgradeCallback callback = nullptr;
    std::string targetId;
    bool receiver = false;
    uint16_t version = 0;
    // Percent from which the flashing fails; -1 means it does not. The same holds for unplugAt.
    int failAt = -1;
    int unplugAt = -1;
};

UpgradeService::UpgradeService(std::mutex &mutex, SimWorld &world, FaultPlan &faults, CallLog &log,
                               WorldChange changeWorld)
    : mutex(mutex), world(world), libraryFaults(faults), log(log), changeWorld(std::move(changeWorld))
{
}

int UpgradeService::CountBootDevices(const unsigned char *image, int length)
{
    ImageHeader header;
    if (!ReadHeader(image, length, &header))
        return 0;
    return int(Candidates(world, header, true).size());
}

// Each refusal returns before the world is touched. With finishAtOnce it returns only after the
// job's thread has finished, otherwise while the flashing still runs.
bool UpgradeService::Start(std::unique_lock<std::mutex> &lock, const unsigned char *image, int length,
                           UpgradeCallback callback)
{
    ImageHeader header;
    if (!callback || !ReadHeader(image, length, &header) || busy)
        return false;
    if (libraryFaults.TakeFailure("UsbUpgrade_Start"))
        return false;
    std::vector<std::string> targets = Candidates(world, header, true);
    // Normal devices count only when no boot-mode device fits: two boot-mode matches are refused
    // even if exactly one normal device would do.
    if (targets.empty())
        targets = Candidates(world, header, false);
    if (targets.size() != 1)
        return false;

    DeviceFaults &planned = faults[targets.front()];
    // Counts down one per attempt that reaches this target: with 2 refusals, two such starts fail
    // and the third goes on.
    if (planned.refusals > 0) {
        --planned.refusals;
        return false;
    }
    Job job;
    job.number = ++startedJobs;
    job.generation = generation;
    job.image.assign(image, image + length);
    job.callback = callback;
    job.targetId = targets.front();
    job.receiver = header.type == receiverImage;
    // The device keeps 16 bits of the version: 0x00010203 becomes 0x0203.
    job.version = uint16_t(header.version);
    // Taken and reset to -1 in one step, so a control applies to a single flashing and a retry
    // runs without it.
    job.failAt = std::exchange(planned.failAt, -1);
    job.unplugAt = std::exchange(planned.unplugAt, -1);

    // The target restarts into its boot loader.
    changeWorld([&] {
        if (job.receiver)
            world.Receiver(job.targetId)->bootMode = true;
        else
            world.Mouse(job.targetId)->bootMode = true;
    });
    busy = true;
    // Counted here under the lock, not in the thread, so WaitIdle cannot see zero between the
    // start and the thread's first step.
    ++runningThreads;
    // Copied out because job is moved into the thread on the next line.
    const uint64_t number = job.number;
    std::thread(&UpgradeService::Run, this, std::move(job)).detach();
    // The wait releases the lock, without which the new thread could not even begin. Only this
    // job's number matters, so a start from inside an end callback does not wait for the older
    // thread that is running that callback.
    if (finishAtOnce)
        changed.wait(lock, [&] { return finishedJobs >= number; });
    return true;
}

void UpgradeService::Run(Job job)
{
    // Delivers one packet with the lock released, so the callback can call back into the library.
    // The latency is read before the unlock. After it returns, the world and the generation may
    // have changed, so callers must look things up again.
    auto send = [&](std::unique_lock<std::mutex> &lock, uint8_t kind, int value) {
        const int wait = latencyMs;
        lock.unlock();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        log.Add("UpgradeCallback", std::string(), "kind=" + std::to_string(kind) + " value=" + std::to_string(value));
        const UpgradePacket packet{upgradeReport, kind, uint8_t(value)};
        job.callback(&packet);
        lock.lock();
    };

    std::unique_lock<std::mutex> lock(mutex);
    bool succeeded = true;
    // The generation is compared before every step, so a Reset during a callback ends the loop
    // without another packet.
    for (int percent = 0; percent <= 100 && job.generation == generation; percent += progressStep) {
        // Looked up by id each time, since pointers from the step before may be stale after the
        // callback.
        SimReceiver *receiver = job.receiver ? world.Receiver(job.targetId) : nullptr;
        SimMouse *mouse = job.receiver ? nullptr : world.Mouse(job.targetId);
        const bool attached = receiver ? SimWorld::Attached(*receiver) : mouse && SimWorld::Attached(*mouse);
        if (!attached) {
            succeeded = false;
            break;
        }
        // Tested before the packet is sent and in steps of 10: with unplugAt 35, packets 0 to 30
        // go out and the unplugging happens at 40. It comes before failAt, so it wins when both
        // are due.
        if (job.unplugAt >= 0 && percent >= job.unplugAt) {
            changeWorld([&] {
                if (receiver)
                    receiver->plugged = false;
                else
                    mouse->cabled = false;
            });
            succeeded = false;
            break;
        }
        if (job.failAt >= 0 && percent >= job.failAt) {
            succeeded = false;
            break;
        }
        send(lock, progressKind, percent);
    }
    // After a Reset the job leaves silently: no new firmware, no end packet, and busy is left for
    // Reset to clear.
    if (job.generation == generation) {
        if (succeeded) {
            // Back from the boot loader with the new firmware, which its flash
            // keeps from now on.
            changeWorld([&] {
                if (job.receiver) {
                    if (SimReceiver *receiver = world.Receiver(job.targetId)) {
                        receiver->firmware = job.version;
                        receiver->bootMode = false;
                        static_cast<void>(FlashStore::Save(*receiver)); // warned when the file did not take it
                    }
                } else if (SimMouse *mouse = world.Mouse(job.targetId)) {
                    mouse->firmware = job.version;
                    mouse->bootMode = false;
                    static_cast<void>(FlashStore::Save(*mouse)); // warned when the file did not take it
                }
            });
        }
        busy = false;
        // This thread still counts as running during the end callback, so WaitIdle and Reset also
        // wait for that callback to return.
        send(lock, endKind, succeeded ? 1 : 0);
    }
    Finish(lock, job);
}

// The unnamed lock parameter only shows that the caller holds the lock.
void UpgradeService::Finish(std::unique_lock<std::mutex> &, const Job &job)
{
    // Jobs can finish out of order when one is started from an end callback: if job 2 ends before
    // job 1, the maximum keeps the value at 2 instead of falling back to 1.
    finishedJobs = std::max(finishedJobs, job.number);
    --runningThreads;
    // Wakes all, because waiters may be waiting for different conditions: a job number or a thread
    // count of zero.
    changed.notify_all();
}

void UpgradeService::FailAt(const std::string &deviceId, int percent)
{
    faults[deviceId].failAt = percent;
}

void UpgradeService::UnplugAt(const std::string &deviceId, int percent)
{
    faults[deviceId].unplugAt = percent;
}

void UpgradeService::Refuse(const std::string &deviceId, int count)
{
    // A negative count is stored as 0, which refuses nothing.
    faults[deviceId].refusals = std::max(count, 0);
}

// Returns true at once when no thread runs, and false only if one is still running when the time
// is up.
bool UpgradeService::WaitIdle(std::unique_lock<std::mutex> &lock, int timeoutMs)
{
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return runningThreads == 0; });
}

// Must not be called from an upgrade callback: that thread counts as running until its callback
// returns, so the wait would never end.
void UpgradeService::Reset(std::unique_lock<std::mutex> &lock)
{
    // Raised before the wait, so that threads coming back from a callback see the change and stop.
    ++generation;
    changed.wait(lock, [this] { return runningThreads == 0; });
    busy = false;
    faults.clear();
    finishAtOnce = false;
    latencyMs = 0;
}
