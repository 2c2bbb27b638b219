/*
 * Sets, resets and waits for the device link's program-wide state, so that tests can run the
 * handshake and the callbacks over the simulated library. The setters write one value or a few
 * that belong together, and Reset returns the records and flags to their start. Settle processes
 * this thread's events until the worker and the library are quiet, which is needed before the
 * library is closed or a widget is dropped. OffGuiThread lets an emit that waits for its slots
 * come from another thread while this one keeps delivering events.
 */
#include "DeviceLinkState.h"

#include "platform/hidusb/HIDUsbControl.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"
#include "core/link/Worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <atomic>
#include <thread>

namespace DeviceLinkState {

void Reset()
{
    // The temporary ImageLock lives to the end of this statement, so the image is replaced under
    // it and the calls below run without it.
    ImageLock().Image() = FlashDataMap();
    SetSelectedDevice(DeviceAllInfo());
    ClearFoundDevices();
    SetCurrentDevicePath(QByteArray());
    SetDongleRgb(DongleRGB{});
    SetDongleLightBarRecord(DongleLightBar{});
    SetDongleIndicatorLedsRecord(DongleIndicatorLeds{});
    SetSelectedCacheName(QString());
    SetDumpCacheName(QString());
    for (std::atomic<bool> *flag :
         {&workerRunRequested, &deviceOnline, &lastOnlineState, &flashDataReceived, &forcedReload,
          &workerRestartRequested, &waitingForMouse, &settingsBusy, &importedImageArriving, &clearKeysAfterReset, &skipReceiverReadOnce,
          &deviceWritesEnabled, &sensorPageUpdating, &lightPageUpdating, &buttonPageUpdating, &sensorPageRefreshed,
          &lightPageRefreshed, &buttonPageRefreshed})
        *flag = false;
    // Starts as true, unlike the flags in the loop above, so it is set apart from them.
    onlineCheckEnabled = true;
    devicePageActive = 0;
    showBatteryValue = 0;
}

void Select(const DeviceAllInfo &device)
{
    SetSelectedDevice(device);
}

// The record is copied before the body selects the new one, so nested scopes restore in reverse
// order.
ScopedSelection::ScopedSelection(const DeviceAllInfo &device) : before(SelectedDevice())
{
    SetSelectedDevice(device);
}

ScopedSelection::~ScopedSelection()
{
    SetSelectedDevice(before);
}

void UseFoundDevices(const QList<DeviceAllInfo> &devices)
{
    SetFoundDevices(devices);
}

void UsePath(const QByteArray &path)
{
    SetCurrentDevicePath(path);
}

void UseCacheNames(const QString &selected, const QString &dump)
{
    SetSelectedCacheName(selected);
    SetDumpCacheName(dump);
}

void AllowWrites()
{
    deviceWritesEnabled = true;
}

void UseWorker(Worker *worker)
{
    // Quiet follows this pointer on every round of Settle, so the Worker must stay alive for as
    // long as it is set here.
    workerThread = worker;
}

void MarkOnline(bool online)
{
    deviceOnline = online;
}

void MarkWaitingForMouse()
{
    waitingForMouse = true;
}

void ForgetReloadRequests()
{
    forcedReload = false;
    workerRestartRequested = false;
}

void MarkSettingsCleared()
{
    clearKeysAfterReset = true;
    skipReceiverReadOnce = true;
}

void ShowBatteryValue(bool shown)
{
    showBatteryValue = shown ? 1 : 0;
}

void UseReceiverLedMode(int mode)
{
    // Narrowed to eight bits: 255 is kept, 256 would become 0.
    SetDongleLedMode(quint8(mode));
}

void UseReceiverLightBar(const DongleLightBar &record)
{
    SetDongleLightBarRecord(record);
}

void UseReceiverIndicatorLeds(const DongleIndicatorLeds &record)
{
    SetDongleIndicatorLedsRecord(record);
}

void MarkSelectedOnline(bool online)
{
    SetSelectedDeviceOnline(online);
}

void MarkDevicePageOpen(bool open)
{
    devicePageActive = open ? 1 : 0;
}

void MarkDumpReceived(bool received)
{
    flashDataReceived = received;
}

void MarkPagesRefreshed(bool sensor, bool light, bool button)
{
    sensorPageRefreshed = sensor;
    lightPageRefreshed = light;
    buttonPageRefreshed = button;
}

DeviceAllInfo Record(const char *deviceId, quint8 kind, quint8 cid, quint8 mid)
{
    DeviceAllInfo device;
    device.path = QString::fromLatin1(HidSim_DevicePath(deviceId));
    device.vid = QStringLiteral("3A1F");
    device.pid = kind == 1 ? QStringLiteral("0F14") : QStringLiteral("0F10");
    device.cid = cid;
    device.mid = mid;
    device.deviceKind = kind;
    // The default call (kind 1, mid 25) gives drive index 1 and PID 0F14; mid 21 gives index 0,
    // any other mid 2.
    device.driveIndex = mid == 21 ? 0 : mid == 25 ? 1 : 2;
    device.online = true;
    device.wired = IsWiredKind(kind);
    return device;
}

void Open(const DeviceAllInfo &device)
{
    PostMsg::GetInstance()->EmitSigSelectMouseInfo(device);
    SetCurrentDevicePath(device.path.toLocal8Bit());
    MarkDevicePageOpen();
}

namespace {
// Asks about the worker before and after the library's wait, since it may have started meanwhile.
// A worker that is already running ends the check at once.
bool Quiet()
{
    const Worker *worker = workerThread.load();
    if (worker && worker->isRunning())
        return false;
    // A short wait: a report may be waiting for this thread's events.
    return HidSim_WaitIdle(5) && !(worker && worker->isRunning());
}

// Counts the queued calls this thread delivers while it lives.
class QueuedCalls : public QObject
{
public:
    QueuedCalls() { QCoreApplication::instance()->installEventFilter(this); }
    ~QueuedCalls() override { QCoreApplication::instance()->removeEventFilter(this); }

    int delivered = 0;

protected:
    // Installed on the application, it sees the events of other objects too. Returning false lets
    // each one go on to its receiver, so this only counts.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++delivered;
        return false;
    }
};
} // namespace

bool Settle(int timeoutMs)
{
    QueuedCalls calls;
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        // Read before the round: a round that began in time is judged, even
        // when one long event in it (a window built under a sanitizer on a
        // busy machine) outlasts the limit.
        const bool lastRound = elapsed.elapsed() >= timeoutMs;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (Quiet()) {
            // What the handshake and the library queued for this thread
            // before they went quiet (the wait notice's signal, a report's
            // signals) is delivered here, not by whatever processes events
            // next. Delivering it may start new work: settled only once a
            // round delivers nothing.
            const int before = calls.delivered;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            // If delivered goes from 3 to 4 here, the round does not count; a later round that
            // starts and ends at 4 settles, provided all is still quiet.
            if (calls.delivered == before && Quiet())
                return true;
        }
        // Tested after the round's work, so even a limit of 0 gets one full round in which to
        // succeed.
        if (lastRound)
            return false;
    }
}

// An exception that leaves body would end the whole process, as in any std::thread, so body has to
// handle its own.
void OffGuiThread(const std::function<void()> &body)
{
    std::atomic<bool> done{false};
    std::thread thread([&] {
        body();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The join comes before done and body go out of scope, as the thread holds both by reference;
    // destroying an unjoined std::thread would also end the process.
    thread.join();
}

void FillPagesWithDefaults()
{
    // A blocking-queued emit from the thread its receivers live in would deadlock, hence the
    // helper thread.
    OffGuiThread([] {
        PostMsg::GetInstance()->EmitSigFormReset();
        PostMsg::GetInstance()->EmitSigUpDataConfigUI(4, 0, true);
    });
}

bool SendLedMode(int mode)
{
    DongleRGB record{};
    record.ledMode = quint8(mode);
    bool delivered = false;
    // The record is on this stack and passed by pointer; it stays valid for the slots because the
    // emitter waits for them and OffGuiThread joins before returning.
    OffGuiThread([&] { delivered = PostMsg::GetInstance()->EmitSigRGBValue(&record); });
    return delivered;
}

} // namespace DeviceLinkState
