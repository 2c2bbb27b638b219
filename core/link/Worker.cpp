#include "core/link/Worker.h"

#include "core/files/ConfigIniStore.h"
#include "core/link/DeviceDataCallback.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/DeviceReadHold.h"
#include "core/device/HubConnect.h"
#include "core/device/PostMsg.h"
#include "core/base/ProgramTimer.h"
#include "core/base/TimeSource.h"
#include "core/device/WorkerStart.h"
#include "core/base/TraceCategories.h"
#include "platform/hidusb/HIDUsb.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

void StartRegisteredWorker()
{
    if (Worker *worker = workerThread.load())
        worker->start(QThread::InheritPriority);
    else
        qWarning("No Worker stored to start");
}

} // namespace

Worker::Worker(QObject *) : QThread(nullptr)
{
    workerRunRequested = true;
    reloadTimer.start();
    SetCurrentDevicePath(QByteArray(pathPlaceholder));
    deviceOnline = false;

    onlineCheckTimer = new ProgramTimer(this);
    connect(onlineCheckTimer, &ProgramTimer::timeout, this, &Worker::SlotCheckOnline);
    onlineCheckTimer->setInterval(onlineCheckIntervalMs);
    onlineCheckTimer->start();

    ConnectHub(&PostMsg::SigSelectMouseInfo, this, &Worker::SlotSelectMouseInfo);
    ConnectHub(&PostMsg::SigMainPageChange, this, &Worker::SlotMainPageChange);

    showBatteryValue =
        ConfigIniStore::GetInstance()->ReadValue(QStringLiteral("Option"), QStringLiteral("ShowBatteryValue")).toInt();
    SetWorkerStarter(StartRegisteredWorker);
}

Worker::~Worker()
{
    // Its page stopped it when it went, and deleted it later: a newer
    // Worker may be running a handshake by then, with the run asked and the
    // read held that Stop would end.
    if (workerThread.load() == this)
        Stop();
    WaitForHandshake();
    Worker *self = this;
    if (workerThread.compare_exchange_strong(self, nullptr))
        SetWorkerStarter(nullptr);
    if (onlineCheckTimer && onlineCheckTimer->parent() == this)
        onlineCheckTimer = nullptr;
}

Worker *Worker::GetInstance()
{
    static Worker *instance = new Worker;
    return instance;
}

bool Worker::EnableRun()
{
    workerRunRequested = true;
    return true;
}

bool Worker::DisableRun()
{
    workerRunRequested = false;
    return true;
}

void Worker::WaitProcessingEvents(int ms)
{
    TimeSource::WaitProcessingEvents(ms);
}

void Worker::Stop()
{
    workerRunRequested = false;
    // A handshake waiting for the pages ends without its read.
    ReleaseDeviceReads();
}

void Worker::WaitForHandshake()
{
    const QCoreApplication *app = QCoreApplication::instance();
    const bool onGuiThread = app && QThread::currentThread() == app->thread();
    while (!wait(10)) {
        if (onGuiThread)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void Worker::SelectDevice(const DeviceAllInfo &info)
{
    SetSelectedDevice(info);
    SetSelectedCacheName(DeviceCacheName(info.cid, info.mid));
}

void Worker::SlotSelectMouseInfo(const DeviceAllInfo &info)
{
    SelectDevice(info);
}

void Worker::SlotMainPageChange()
{
    // The next handshake runs even for the same device.
    lastOnlineState = false;
}

void Worker::SlotCheckOnline()
{
    if (waitingForMouse) {
        if (devicePageActive == 0) {
            // The 1K receiver keeps waiting while the device list is shown.
            if (SelectedDevice().deviceKind != Receiver1KKind)
                waitingForMouse = false;
        } else if (onlineCheckEnabled) {
            const bool online = UsbFinderC_GetDeviceOnLine(CurrentDevicePath().constData());
            deviceOnline = online;
            lastOnlineState = false;
            if (!online)
                return;
            PostMsg::GetInstance()->EmitSigCloseOffOnline();
            waitingForMouse = false;
        }
    } else {
        WatchAnsweringMouse();
    }
    if (deviceOnline && workerRestartRequested) {
        workerRestartRequested = false;
        workerRunRequested = true;
        start(QThread::InheritPriority);
    }
}

// A mouse switched off while its device is open reports nothing itself.
// Found gone, it is waited for as after an offline report (without the
// notice: nothing was asked of it), and its return restarts the handshake.
void Worker::WatchAnsweringMouse()
{
    if (devicePageActive != 1 || !onlineCheckEnabled || !deviceOnline || settingsBusy || isRunning())
        return;
    if (UsbFinderC_GetDeviceOnLine(CurrentDevicePath().constData()))
        return;
    deviceOnline = false;
    lastOnlineState = false;
    waitingForMouse = true;
    workerRestartRequested = true;
    PostMsg::GetInstance()->EmitSigMouseGone();
}

void Worker::run()
{
    if (!workerRunRequested)
        return;
    const QByteArray path = CurrentDevicePath();
    if (!deviceOnline)
        deviceOnline = UsbFinderC_GetDeviceOnLine(path.constData());

    const DeviceAllInfo selected = SelectedDevice();
    const bool sameAsLast = selected.path == lastPath && selected.deviceKind == lastKind
                            && deviceOnline == lastOnlineState && !forcedReload;
    if (!sameAsLast && devicePageActive == 1)
        OpenDevice(path);

    flashDataReceived = deviceOnline.load();
    workerRunRequested = false;
}

void Worker::OpenDevice(const QByteArray &path)
{
    PostMsg *hub = PostMsg::GetInstance();
    const bool online = UsbFinderC_GetDeviceOnLine(path.constData());
    if (online) {
        SetSelectedDeviceOnline(true);
        // Taken before the emit: a reload the report thread asks for meanwhile
        // is kept for the next opening.
        if (forcedReload.exchange(false)) {
            hub->EmitSigUpDataParam(1);
        } else if (!settingsBusy) {
            hub->EmitSigUpDataParam(0);
        }
    }
    // A first opening's notice is up while the frame builds the pages that
    // what follows reaches; the device left or the Worker stopped meanwhile:
    // nothing is read for it.
    WaitWhileDeviceReadsHeld();
    if (!workerRunRequested || devicePageActive != 1)
        return;
    if (!online) {
        waitingForMouse = true;
        SetSelectedDeviceOnline(false);
        hub->EmitSigMouseGone();
        FlashDataMap cached;
        if (ReadDeviceCache(SelectedCacheName(), &cached)) {
            hub->EmitSigUpDataLightUIButton(cached);
            hub->EmitSigUpDataLightLight(cached);
            hub->EmitSigUpDataLightSensor(cached);
            hub->EmitSigForm();
        } else {
            hub->EmitSigFormReset();
        }
    }

    const DeviceAllInfo selected = SelectedDevice();
    lastPath = selected.path;
    lastKind = selected.deviceKind;

    // Also for a mouse that does not answer: when it comes back it answers
    // the outstanding dump request through the callback.
    UsbServerC_Start(path.constData(), path.constData(), DeviceDataCallback);
    qCDebug(lcLink, "OnlinA");
    UsbServer_SetPCDriverStatus(1);
    UsbServer_ReadAllFlashData();
    lastOnlineState = deviceOnline.load();
    qCDebug(lcLink, "OnlinB");
}
