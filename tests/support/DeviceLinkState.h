#pragma once

#include "EventWait.h"

#include "core/device/DeviceAllInfo.h"
#include "platform/hidusb/HIDUsbTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class Worker;

// Helpers of the tests that run the device link (Worker, data callback)
// against the simulated library.
namespace DeviceLinkState {

// The device link's program-wide values at their start: the image, the
// records (selected and found devices, the receiver's light records, the
// cache names), the current device path, the flags, the pages' guard and
// refreshed flags. Called by CoreGlobalsScope (and so ProgramGlobalsScope).
void Reset();

// Named set-ups of those values; Reset puts each back.
// The opened device's record, as the device page's selection leaves it.
void Select(const DeviceAllInfo &device);
// The same for as long as the scope lives; the record before comes back.
class ScopedSelection
{
public:
    explicit ScopedSelection(const DeviceAllInfo &device);
    ~ScopedSelection();
    ScopedSelection(const ScopedSelection &) = delete;
    ScopedSelection &operator=(const ScopedSelection &) = delete;

private:
    const DeviceAllInfo before;
};
// The devices the device page's last enumeration found.
void UseFoundDevices(const QList<DeviceAllInfo> &devices);
// The path every per-device library call gets.
void UsePath(const QByteArray &path);
// The cache file names: the selected device's (read) and the last full
// dump's (saved); one name for both unless told.
void UseCacheNames(const QString &selected, const QString &dump);
inline void UseCacheName(const QString &name)
{
    UseCacheNames(name, name);
}
// The pages may write, as the main window's first switch between the list
// and the device frame allows it.
void AllowWrites();
// workerThread, as the button page stores the one Worker it builds.
void UseWorker(Worker *worker);
// deviceOnline as the handshake's online check leaves it.
void MarkOnline(bool online = true);
// waitingForMouse, as a handshake that found the mouse offline leaves it.
void MarkWaitingForMouse();
// The status poll's requests (forcedReload, workerRestartRequested) gone, as
// the handshake leaves them.
void ForgetReloadRequests();
// The flags the settings-cleared report sets for the dump that follows.
void MarkSettingsCleared();
// Option/ShowBatteryValue as the Worker's construction read it.
void ShowBatteryValue(bool shown = true);
// The 4K receiver's indication mode, as the data callback read it.
void UseReceiverLedMode(int mode);
// The receiver's light bar and indicator-LED records, as a read left them.
void UseReceiverLightBar(const DongleLightBar &record);
void UseReceiverIndicatorLeds(const DongleIndicatorLeds &record);
// The opened device's online field, as the handshake sets it.
void MarkSelectedOnline(bool online);
// devicePageActive as opening a device (open) or showing the list again
// leaves it.
void MarkDevicePageOpen(bool open = true);
// flashDataReceived, as a handshake or a full dump leaves it.
void MarkDumpReceived(bool received = true);
// Each page's acknowledgement that it applied a full image, as the pages
// leave them (or the data callback, which clears them before a dump).
void MarkPagesRefreshed(bool sensor, bool light, bool button);

// A device of the loaded world as the device list hands it over: the
// default world's model-25 mouse behind its 4K receiver, unless told.
DeviceAllInfo Record(const char *deviceId = "receiver4k", quint8 kind = 1, quint8 cid = 7, quint8 mid = 25);

// The pause an opening from a card waits, on the program's clock, between
// the frame's showing and the handshake.
constexpr int handshakePauseMs = 150;

// What opening the device's card does before the handshake: the hub's
// SigSelectMouseInfo, the device page's path, the page marked active.
void Open(const DeviceAllInfo &device);

// Processes events until no handshake runs, the library has nothing queued
// nor in delivery, and what they queued for this thread has been delivered;
// false on time-out.
bool Settle(int timeoutMs = eventWaitLimitMs);

// Runs body on a thread of its own (as the library's report thread would)
// while this thread processes events, so blocking-queued emits complete.
void OffGuiThread(const std::function<void()> &body);

// Every page's boxes filled, as the device link fills them for a mouse
// without data (SigFormReset), and the opened model's four profiles.
void FillPagesWithDefaults();

// The receiver's light record with that LED mode, sent from a thread of the
// link as the data callback sends it (the emitter waits until the slots have
// run); whether the hub delivered it.
bool SendLedMode(int mode);

} // namespace DeviceLinkState
