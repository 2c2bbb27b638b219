// The test control interface (HIDUsbControl.h).

#include "HIDUsbControl.h"

#include "DumpCodec.h"
#include "FlashStore.h"
#include "HIDUsb.h"
#include "Library.h"
#include "UserActions.h"
#include "WorldJson.h"
#include "WorldSource.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// The library, for a process that drives it through this interface (a test,
// a tool, a benchmark): from the first such call on, the library keeps its
// call log.
Library &ControlledLibrary()
{
    Library &library = Library::Instance();
    library.log.Keep();
    return library;
}

// Cuts the message to errorSize - 1 bytes of UTF-8 and always ends it with a zero: a size of 8
// leaves at most 7 bytes of text. A caller that wants no message passes null or a size of 0.
void WriteError(const QString &message, char *error, int errorSize)
{
    if (!error || errorSize <= 0)
        return;
    const QByteArray text = message.toUtf8();
    const int length = std::min(int(text.size()), errorSize - 1);
    std::memcpy(error, text.constData(), std::size_t(length));
    error[length] = '\0';
}

// A null id finds nothing, as an unknown one does, so callers need one check for both. The pointer
// leads into the library's world: use it only while holding the lock.
SimMouse *MouseById(Library &library, const char *id)
{
    return id ? library.world.Mouse(id) : nullptr;
}

SimReceiver *ReceiverById(Library &library, const char *id)
{
    return id ? library.world.Receiver(id) : nullptr;
}

SimReport Report(uint8_t event, std::vector<uint8_t> data)
{
    SimReport report;
    report.event = event;
    report.data = std::move(data);
    return report;
}

// Second half of both load functions. The text was parsed into a world of the caller's before any
// lock was taken, so a bad one changes nothing in the library and the mutex is held just for the
// swap. The caller's world is moved from on success.
bool ReplaceWorld(bool parsed, SimWorld &world, const QString &problem, char *error, int errorSize)
{
    if (!parsed) {
        WriteError(problem, error, errorSize);
        return false;
    }
    Library &library = ControlledLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    library.ReplaceWorld(std::move(world));
    return true;
}

// Changes the receiver or the mouse of that id, telling the hot-plug
// callback when a device arrives or leaves; false for an unknown id.
template <class ReceiverChange, class MouseChange>
bool ChangeDevice(const char *deviceId, ReceiverChange receiverChange, MouseChange mouseChange)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    SimReceiver *receiver = ReceiverById(library, deviceId);
    SimMouse *mouse = MouseById(library, deviceId);
    if (!receiver && !mouse)
        return false;
    // The lambda runs while the lock is held, so the changes passed in should set fields and not
    // call back into this interface. An id that names both a receiver and a mouse changes the
    // receiver.
    library.ChangeWorld([&] {
        if (receiver)
            receiverChange(*receiver);
        else
            mouseChange(*mouse);
    });
    return true;
}

// Runs change on the upgrade service when the id names a device.
template <class Change>
bool ChangeUpgradePlan(const char *deviceId, Change change)
{
    // The lock spans the lookup and the change, so the device cannot leave the world between the
    // two.
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    if (!ReceiverById(library, deviceId) && !MouseById(library, deviceId))
        return false;
    change(library.upgrade, std::string(deviceId));
    return true;
}

} // namespace

void HidSim_Reset(void)
{
    ControlledLibrary().Reset();
}

bool HidSim_LoadWorld(const char *json, char *error, int errorSize)
{
    SimWorld world;
    // Stands as the error when json is null: the && below then skips Parse, which would otherwise
    // set the problem.
    QString problem = QStringLiteral("no JSON text");
    const bool parsed = json && WorldJson::Parse(QByteArray(json), &world, &problem);
    return ReplaceWorld(parsed, world, problem, error, errorSize);
}

bool HidSim_LoadWorldFile(const char *filePath, char *error, int errorSize)
{
    SimWorld world;
    // The same for a null file name, where ReadFile is not reached.
    QString problem = QStringLiteral("no file name");
    const bool parsed = filePath && WorldSource::ReadFile(QString::fromUtf8(filePath), &world, &problem);
    return ReplaceWorld(parsed, world, problem, error, errorSize);
}

// Does not go through ControlledLibrary, so asking for this text does not start the call log.
const char *HidSim_BuiltInWorld(void)
{
    return WorldJson::BuiltIn();
}

// Gives a receiver's own path or a mouse's cable path, and null for an unknown id. The path is
// handed out through Intern and not from the device's string, whose buffer would go with the
// device when the world is replaced.
const char *HidSim_DevicePath(const char *deviceId)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    if (const SimReceiver *receiver = ReceiverById(library, deviceId))
        return library.paths.Intern(receiver->path);
    if (const SimMouse *mouse = MouseById(library, deviceId))
        return library.paths.Intern(mouse->cablePath);
    return nullptr;
}

// For a receiver this is its own plug, for a mouse its cable.
bool HidSim_SetPlugged(const char *deviceId, bool plugged)
{
    return ChangeDevice(
        deviceId, [plugged](SimReceiver &receiver) { receiver.plugged = plugged; },
        [plugged](SimMouse &mouse) { mouse.cabled = plugged; });
}

bool HidSim_SetMousePower(const char *mouseId, bool on)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    SimMouse *mouse = MouseById(library, mouseId);
    if (!mouse)
        return false;
    // Goes through ChangeWorld like plugging does, since the power of a mouse can decide whether a
    // device answers.
    library.ChangeWorld([&] { mouse->on = on; });
    return true;
}

// Plays something the user does on the mouse itself, so a mouse that is switched off refuses it.
bool HidSim_MouseAction(const char *mouseId, int action)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    SimMouse *mouse = MouseById(library, mouseId);
    if (!mouse || !mouse->on)
        return false;
    const uint8_t flags = UserActions::Apply(library.world, *mouse, action);
    // No flags means the action changed nothing: the flash is not saved and no report goes out.
    if (!flags)
        return false;
    static_cast<void>(FlashStore::Save(*mouse)); // warned when the file did not take it
    // The flags travel as the report's single data byte, the form GetDeviceStatusChanged spreads
    // into one field per bit.
    library.PostFromMouse(*mouse, Report(HidEventStatusChanged, {flags}));
    return true;
}

// Sets the charge first and then reports it in the way notify asks for. Any other value of notify
// changes the state silently and still returns true.
bool HidSim_SetBattery(const char *mouseId, int level, bool charging, int notify)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    SimMouse *mouse = MouseById(library, mouseId);
    if (!mouse || level < 0 || level > 100)
        return false;
    mouse->battery = uint8_t(level);
    mouse->charging = charging;
    // This report says only that something changed, by bit 6, and carries no level; the battery
    // report below carries the level itself.
    if (notify == HidSimStatusChanged)
        library.PostFromMouse(*mouse, Report(HidEventStatusChanged, {uint8_t(1u << 6)}));
    else if (notify == HidSimBatteryReport)
        library.PostFromMouse(*mouse, Report(HidEventBattery, {mouse->battery,
                                                               uint8_t((charging ? 1 : 0) | (level >= 100 ? 2 : 0))}));
    return true;
}

bool HidSim_SetReceiverLedMode(const char *receiverId, int ledMode)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    SimReceiver *receiver = ReceiverById(library, receiverId);
    // Only receivers of kind 1 take a mode, and only modes 1 to 3.
    if (!receiver || receiver->kind != 1 || ledMode < 1 || ledMode > 3)
        return false;
    receiver->rgb.ledMode = uint8_t(ledMode);
    // The report carries the whole record, copied byte by byte, so later changes to the receiver
    // do not reach a report already posted.
    const auto *record = reinterpret_cast<const uint8_t *>(&receiver->rgb);
    library.PostFromReceiver(*receiver,
                             Report(HidEventReceiverLight, std::vector<uint8_t>(record, record + sizeof(DongleRGB))));
    return true;
}

// Overwrites one byte of a receiver's record in place, with no check of what the byte means there,
// so a test can produce records the other calls would refuse.
bool HidSim_SetReceiverRecordByte(const char *receiverId, int record, int offset, int value)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    SimReceiver *receiver = ReceiverById(library, receiverId);
    if (!receiver || value < 0 || value > 255 || offset < 0)
        return false;
    // The switch picks the record and its size together, so the bounds check below fits whichever
    // was chosen.
    uint8_t *bytes = nullptr;
    size_t size = 0;
    switch (record) {
    case HidSimRecordRgb:
        bytes = reinterpret_cast<uint8_t *>(&receiver->rgb);
        size = sizeof receiver->rgb;
        break;
    case HidSimRecordLightBar:
        bytes = reinterpret_cast<uint8_t *>(&receiver->lightBar);
        size = sizeof receiver->lightBar;
        break;
    case HidSimRecordIndicatorLeds:
        bytes = receiver->indicatorLeds.led;
        size = sizeof receiver->indicatorLeds.led;
        break;
    default:
        return false;
    }
    // A negative offset was refused above, so the cast cannot turn one into a huge index.
    if (size_t(offset) >= size)
        return false;
    bytes[offset] = uint8_t(value);
    // The report holds the RGB record whichever record was changed; a change to the light bar or
    // the indicator LEDs is announced by it but not contained in it.
    const auto *rgb = reinterpret_cast<const uint8_t *>(&receiver->rgb);
    library.PostFromReceiver(*receiver, Report(HidEventReceiverLight, std::vector<uint8_t>(rgb, rgb + sizeof(DongleRGB))));
    return true;
}

bool HidSim_SetLongRange(const char *receiverId, bool on)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    SimReceiver *receiver = ReceiverById(library, receiverId);
    if (!receiver || !receiver->hasLongRange)
        return false;
    const bool wasOn = receiver->longRange;
    receiver->longRange = on;
    static_cast<void>(FlashStore::Save(*receiver)); // warned when the file did not take it
    // Only the step from on to off is reported. Switching on, or off a second time, saves the
    // state and posts nothing.
    if (wasOn && !on) {
        // Ten bytes: byte 0 stays zero, the receiver's address starts at byte 1, and the rest stay
        // zero. The address must fit in the nine bytes after the first.
        std::vector<uint8_t> data(10, 0);
        std::copy(receiver->address.begin(), receiver->address.end(), data.begin() + 1);
        library.PostFromReceiver(*receiver, Report(HidEventLongRangeOff, data));
    }
    return true;
}

bool HidSim_SettlePairing(const char *receiverId, const char *mouseId)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    SimReceiver *receiver = ReceiverById(library, receiverId);
    SimMouse *mouse = MouseById(library, mouseId);
    // A null mouseId is allowed and settles the pairing without a mouse; an id that names no mouse
    // is an error.
    if (!receiver || (mouseId && !mouse))
        return false;
    PairingService::Outcome outcome;
    // When there is nothing to settle, the call ends before any report, and outcome is not read.
    if (!library.pairing.Settle(*receiver, mouse, library.world, &outcome))
        return false;
    library.server.Wake();
    // Four data bytes: the status, then the three address bytes of the outcome.
    library.PostFromReceiver(*receiver, Report(HidEventPairingStatus, {outcome.status, outcome.address[0],
                                                                       outcome.address[1], outcome.address[2]}));
    return true;
}

bool HidSim_FailNext(const char *function, int count)
{
    // Refuses a name that cannot fail, so a misspelt function shows up at once in the test and not
    // as a failure that never comes.
    if (!function || !FaultPlan::CanFail(function))
        return false;
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    library.faults.FailNext(function, count);
    return true;
}

void HidSim_SetReportLatency(int milliseconds)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    library.server.SetLatency(milliseconds);
}

bool HidSim_SetIdentityDelay(const char *deviceId, int count)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    // The device is looked up by id, but the delay is filed under its path: the cable path for a
    // mouse.
    std::string path;
    if (const SimReceiver *receiver = ReceiverById(library, deviceId))
        path = receiver->path;
    else if (const SimMouse *mouse = MouseById(library, deviceId))
        path = mouse->cablePath;
    else
        return false;
    library.faults.DelayIdentity(path, count);
    return true;
}

// Checks the whole script before the library is touched, so one reply out of range leaves the
// earlier script in place. With null replies or a count of 0 or less the script is empty, and
// handing it on still returns true.
bool HidSim_ScriptRawReplies(const int *replies, int count)
{
    std::deque<int> script;
    for (int i = 0; replies && i < count; ++i) {
        if (replies[i] < HidSimRawReplyTrue || replies[i] > HidSimRawReplyWrongByte2)
            return false;
        script.push_back(replies[i]);
    }
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    // The script is moved in under the lock; the loop above needed none, as it filled a local
    // queue.
    library.faults.ScriptRawReplies(std::move(script));
    return true;
}

void HidSim_ReportMorePaths(int count)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    library.faults.OverfillSearches(count);
}

// Takes the same route as plugging, so a change of boot mode also passes through ChangeWorld.
bool HidSim_SetBootMode(const char *deviceId, bool bootMode)
{
    return ChangeDevice(
        deviceId, [bootMode](SimReceiver &receiver) { receiver.bootMode = bootMode; },
        [bootMode](SimMouse &mouse) { mouse.bootMode = bootMode; });
}

// Either output may be null when the caller wants just the other. For an unknown id both are left
// as they were.
bool HidSim_GetFirmware(const char *deviceId, int *version, bool *bootMode)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    const SimReceiver *receiver = ReceiverById(library, deviceId);
    const SimMouse *mouse = MouseById(library, deviceId);
    if (!receiver && !mouse)
        return false;
    if (version)
        *version = receiver ? receiver->firmware : mouse->firmware;
    if (bootMode)
        *bootMode = receiver ? receiver->bootMode : mouse->bootMode;
    return true;
}

// This call and the next two only record a plan for the device under its id; percent and count are
// passed on unchecked.
bool HidSim_FailUpgradeAt(const char *deviceId, int percent)
{
    return ChangeUpgradePlan(deviceId, [percent](UpgradeService &upgrade, const std::string &id) {
        upgrade.FailAt(id, percent);
    });
}

bool HidSim_UnplugDuringUpgrade(const char *deviceId, int percent)
{
    return ChangeUpgradePlan(deviceId, [percent](UpgradeService &upgrade, const std::string &id) {
        upgrade.UnplugAt(id, percent);
    });
}

bool HidSim_RefuseUpgrade(const char *deviceId, int count)
{
    return ChangeUpgradePlan(deviceId, [count](UpgradeService &upgrade, const std::string &id) {
        upgrade.Refuse(id, count);
    });
}

void HidSim_SetUpgradeFinishAtOnce(bool atOnce)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    library.upgrade.SetFinishAtOnce(atOnce);
}

void HidSim_SetUpgradeLatency(int milliseconds)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    library.upgrade.SetLatency(milliseconds);
}

// Returns the number of bytes copied, or -1 for an unknown mouse, which sets it apart from an
// empty copy.
int HidSim_ReadFlash(const char *mouseId, unsigned char *buffer, int size)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    const SimMouse *mouse = MouseById(library, mouseId);
    if (!mouse)
        return -1;
    // A size beyond the flash is cut to it and a negative one becomes 0. A null buffer also makes
    // the length 0, so the copy below does not write through it.
    const int length = buffer ? std::clamp(size, 0, int(mouse->flash.size())) : 0;
    std::copy(mouse->flash.begin(), mouse->flash.begin() + length, buffer);
    return length;
}

// Computes from the image alone, without the library or its lock. Compare the result with the
// record area's size to learn beforehand whether ProtocolDataUpdate would refuse the image.
int HidSim_RecordAreaBytes(const FlashDataMap *image)
{
    return image ? int(DumpCodec::RecordAreaBytes(reinterpret_cast<const uint8_t *>(image))) : 0;
}

// The log has its own mutex, so this and the next two calls need no library lock. An index from 0
// to the count less one is valid until another call is added or the log is cleared.
int HidSim_CallCount(void)
{
    return ControlledLibrary().log.Count();
}

bool HidSim_GetCall(int index, HidSimCall *call)
{
    return ControlledLibrary().log.Get(index, call);
}

void HidSim_ClearCalls(void)
{
    ControlledLibrary().log.Clear();
}

// Made the same way as the thread stored with each logged call, so a test can compare the two
// directly.
uint64_t HidSim_ThreadId(void)
{
    return CallLog::CurrentThreadId();
}

bool HidSim_WaitIdle(int timeoutMilliseconds)
{
    Library &library = ControlledLibrary();
    auto lock = library.Lock();
    // One deadline covers both waits: with 1000 ms given and 300 spent on the upgrade service, the
    // server gets the remaining 700.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    if (!library.upgrade.WaitIdle(lock, timeoutMilliseconds))
        return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The first wait can end just past the deadline, which would make the rest negative; it is
    // then raised to 0.
    return library.server.WaitIdle(lock, std::max(int(left.count()), 0));
}
