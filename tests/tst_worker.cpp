// The Worker against the simulated library: the online and offline opens,
// the skip rules, the online check and its restart, lost starts.

#include "DeviceLinkState.h"
#include "EventWait.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "HubRecorder.h"
#include "ManualTime.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"
#include "TestBytes.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"
#include "core/base/ProgramTimer.h"
#include "core/link/Worker.h"
#include "core/device/DeviceReadHold.h"
#include "core/device/WorkerStart.h"

#include <QTest>
#include <QThread>

#include <memory>

namespace {

const char *const mouseId = "mouse25";

const QStringList handshakeCalls = {"UsbServerC_Start", "UsbServer_SetPCDriverStatus", "UsbServer_ReadAllFlashData"};

int Handshakes()
{
    return SimCallLog::Calls("UsbServerC_Start").size();
}

FlashDataMap MarkedImage(uint8_t mark)
{
    FlashDataMap image;
    image.reportRate = mark;
    image.lightRed = mark;
    image.macroRecords[15].events[MacroRecord::maxEvents - 1].delay = mark;
    return image;
}

// Everything one Worker test needs, in construction order: the world, manual
// time (so the online check fires only when the test moves the clock), a
// clean link state, the one Worker. The recorder comes first so that it
// outlives every thread that may still emit while the rest is torn down.
struct Fixture {
    HubRecorder hub;
    SimWorldScope world{HidSim_BuiltInWorld()};
    ManualTime time;
    std::unique_ptr<Worker> worker;

    Fixture()
    {
        DeviceLinkState::Reset();
        worker.reset(new Worker);
        DeviceLinkState::UseWorker(worker.get());
    }

    // Opens the receiver's device page and runs one handshake to its end.
    bool OpenAndSettle(const DeviceAllInfo &device = DeviceLinkState::Record())
    {
        DeviceLinkState::Open(device);
        return StartAndSettle();
    }

    bool StartAndSettle()
    {
        StartWorkerHandshake();
        return DeviceLinkState::Settle();
    }
};

} // namespace

class TestWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuilt(); }

    void construction()
    {
        Fixture f;
        QCOMPARE(CurrentDevicePath(), QByteArray("a"));
        QVERIFY(workerRunRequested);
        QVERIFY(!deviceOnline);
        QVERIFY(onlineCheckTimer);
        QVERIFY(onlineCheckTimer->isActive());
        QCOMPARE(onlineCheckTimer->interval(), 1300);
        QVERIFY(!onlineCheckTimer->isSingleShot());
        QCOMPARE(showBatteryValue.load(), 1); // Option/ShowBatteryValue of the shipped product data
        QVERIFY(reloadTimer.isValid());
    }

    void selectionNamesTheCache_data()
    {
        QTest::addColumn<int>("cid");
        QTest::addColumn<int>("mid");
        QTest::addColumn<QString>("cacheName");
        QTest::newRow("leading zero") << 0x1A << 0x05 << "Device_CID1A_MID05.bin";
        QTest::newRow("decimal 7 and 25") << 7 << 25 << "Device_CID07_MID19.bin";
        QTest::newRow("upper-case digits") << 0xAB << 0xFF << "Device_CIDAB_MIDFF.bin";
    }

    void selectionNamesTheCache()
    {
        QFETCH(int, cid);
        QFETCH(int, mid);
        QFETCH(QString, cacheName);
        Fixture f;
        DeviceAllInfo device = DeviceLinkState::Record();
        device.cid = quint8(cid);
        device.mid = quint8(mid);
        PostMsg::GetInstance()->EmitSigSelectMouseInfo(device);
        QCOMPARE(SelectedCacheName(), cacheName);
        QCOMPARE(SelectedDevice().path, device.path);
        QCOMPARE(CurrentDevicePath(), QByteArray("a")); // the device page sets the path, not the selection
    }

    // The wait notice is asked for before the connection opens; the dump
    // fills the image as the mouse holds it; the page signals follow it.
    void onlineOpen()
    {
        Fixture f;
        QVERIFY(f.OpenAndSettle());

        QCOMPARE(f.hub.Timeline(handshakeCalls).mid(0, 4),
                 QStringList({"SigUpDataParam(0)", "call:UsbServerC_Start", "call:UsbServer_SetPCDriverStatus",
                              "call:UsbServer_ReadAllFlashData"}));
        const HidSimCall status = SimCallLog::Calls("UsbServer_SetPCDriverStatus").constFirst();
        QCOMPARE(SimCallLog::Argument(status, "status"), QStringLiteral("1"));
        QCOMPARE(QByteArray(SimCallLog::Calls("UsbServerC_Start").constFirst().path),
                 QByteArray(SimWorldScope::Path("receiver4k")));

        const QByteArray mouseImage = SimWorldScope::ParsedFlash(mouseId);
        QCOMPARE(Bytes(DeviceImageCopy()), mouseImage);
        QCOMPARE(f.hub.LastImage("SigUpDataLightUIButton"), mouseImage);
        QCOMPARE(f.hub.LastImage("SigUpDataLightSensor"), mouseImage);

        QCOMPARE(f.hub.Texts(), QStringList({"SigUpDataParam(0)", "SigIsUsb(false,true)", "SigRGBValue(1)",
                                             "SigUpDataLightUIButton()", "SigUpDataLightLight()",
                                             "SigUpDataLightSensor()", "SigForm()", "SigUpDataDPILed()",
                                             "SigBattery(false,85,true)", "SigSetver(0)",
                                             "SigUpDataConfigUI(4,0,true)"}));
        QVERIFY(SelectedDevice().online);
        QVERIFY(deviceOnline);
        QVERIFY(lastOnlineState);
        QVERIFY(flashDataReceived);
        QVERIFY(!workerRunRequested);
        QVERIFY(!waitingForMouse);
        QCOMPARE(DumpCacheName(), QStringLiteral("Device_CID07_MID19.bin"));
    }

    // A first opening's frame still builds its pages when the handshake
    // starts: the notice is asked for at once, the read only once the pages
    // are there, and never for a device left or a Worker stopped meanwhile.
    // A Worker of a frame let go earlier, whose deletion came late, leaves
    // the hold and the run alone.
    void readHeldForThePages_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("reads");
        QTest::newRow("pages built") << "" << 1;
        QTest::newRow("device left") << "left" << 0;
        QTest::newRow("worker stopped") << "stopped" << 0;
        QTest::newRow("an earlier Worker deleted") << "earlier deleted" << 1;
    }

    void readHeldForThePages()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, reads);
        Fixture f;
        DeviceLinkState::Open(DeviceLinkState::Record());
        HoldDeviceReads(&f);
        StartWorkerHandshake();
        QVERIFY(QTest::qWaitFor([&f] { return !f.hub.Texts({"SigUpDataParam"}).isEmpty(); }, eventWaitLimitMs));
        QVERIFY(f.worker->isRunning());
        QCOMPARE(Handshakes(), 0);

        if (meanwhile == "left")
            devicePageActive = 0; // written: the test's subject
        if (meanwhile == "earlier deleted") {
            std::unique_ptr<Worker> earlier(new Worker);
            earlier.reset();
            QVERIFY(DeviceReadsHeld());
            QVERIFY(workerRunRequested);
        }
        if (meanwhile == "stopped")
            f.worker->Stop();
        else
            ReleaseDeviceReads();
        QVERIFY(DeviceLinkState::Settle());

        QVERIFY(!DeviceReadsHeld());
        QCOMPARE(Handshakes(), reads);
        QCOMPARE(SimCallLog::Calls("UsbServer_ReadAllFlashData").size(), reads);
        QCOMPARE(f.hub.Texts({"SigUpDataLightUIButton"}).size(), reads);
    }

    void reloadAndBusyChangeTheWaitNotice_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("reload") << true << false << QStringList{"SigUpDataParam(1)"};
        QTest::newRow("reload while busy") << true << true << QStringList{"SigUpDataParam(1)"};
        QTest::newRow("busy") << false << true << QStringList();
    }

    void reloadAndBusyChangeTheWaitNotice()
    {
        QFETCH(bool, reload);
        QFETCH(bool, busy);
        QFETCH(QStringList, expected);
        Fixture f;
        const ScopedFlag reloadWanted(forcedReload, reload);
        const ScopedFlag busyFlag(settingsBusy, busy);
        QVERIFY(f.OpenAndSettle());
        QCOMPARE(f.hub.Texts({"SigUpDataParam"}), expected);
        QVERIFY(!forcedReload);
        QCOMPARE(Handshakes(), 1);
    }

    void offlineOpen_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("with a cache") << true;
        QTest::newRow("without a cache") << false;
    }

    // The pages show the cached image (or their defaults); the image itself
    // stays, and the connection is opened all the same.
    void offlineOpen()
    {
        QFETCH(bool, cached);
        Fixture f;
        const FlashDataMap cache = MarkedImage(0x5C);
        if (cached) {
            QVERIFY(QDir().mkpath(QFileInfo(DeviceCachePath(DeviceCacheName(7, 25))).path()));
            QVERIFY(WriteDeviceCache(DeviceCacheName(7, 25), cache));
        }
        ImageLock().Image() = MarkedImage(0x11);
        QVERIFY(HidSim_SetMousePower(mouseId, false));

        QVERIFY(f.OpenAndSettle());

        const QStringList pageSignals = cached ? QStringList{"SigUpDataLightUIButton()", "SigUpDataLightLight()",
                                                             "SigUpDataLightSensor()", "SigForm()"}
                                               : QStringList{"SigFormReset()"};
        QCOMPARE(f.hub.Texts(), QStringList{"SigMouseGone()"} + pageSignals);
        if (cached) {
            for (const char *name : {"SigUpDataLightUIButton", "SigUpDataLightLight", "SigUpDataLightSensor"})
                QCOMPARE(f.hub.LastImage(name), Bytes(cache));
        }
        QCOMPARE(Bytes(DeviceImageCopy()), Bytes(MarkedImage(0x11)));
        QCOMPARE(f.hub.Timeline(handshakeCalls).filter("call:"),
                 QStringList({"call:UsbServerC_Start", "call:UsbServer_SetPCDriverStatus",
                              "call:UsbServer_ReadAllFlashData"}));
        QVERIFY(waitingForMouse);
        QVERIFY(!SelectedDevice().online);
        QVERIFY(!deviceOnline);
        QVERIFY(!flashDataReceived);
        QVERIFY(!workerRunRequested);
    }

    void secondOpenOfTheSameDevice_data()
    {
        QTest::addColumn<bool>("mouseOn");
        QTest::addColumn<bool>("listShownBetween");
        QTest::addColumn<bool>("runsAgain");
        QTest::newRow("online, back from the list") << true << true << true;
        QTest::newRow("online, no list between") << true << false << false;
        QTest::newRow("still offline, back from the list") << false << true << false;
    }

    void secondOpenOfTheSameDevice()
    {
        QFETCH(bool, mouseOn);
        QFETCH(bool, listShownBetween);
        QFETCH(bool, runsAgain);
        Fixture f;
        QVERIFY(HidSim_SetMousePower(mouseId, mouseOn));
        QVERIFY(f.OpenAndSettle());
        QCOMPARE(Handshakes(), 1);
        f.hub.Clear();

        if (listShownBetween)
            PostMsg::GetInstance()->EmitSigMainPageChange();
        QVERIFY(f.StartAndSettle());

        QCOMPARE(Handshakes(), runsAgain ? 2 : 1);
        QCOMPARE(f.hub.Texts().isEmpty(), !runsAgain);
        QVERIFY(!workerRunRequested);
        QCOMPARE(flashDataReceived.load(), mouseOn);
    }

    void deviceListShownOnlyRefreshesTheState()
    {
        Fixture f;
        DeviceLinkState::Open(DeviceLinkState::Record());
        DeviceLinkState::MarkDevicePageOpen(false);
        QVERIFY(f.StartAndSettle());
        QCOMPARE(Handshakes(), 0);
        QVERIFY(f.hub.Texts().isEmpty());
        QVERIFY(deviceOnline);
        QVERIFY(flashDataReceived);
        QVERIFY(!workerRunRequested);
    }

    // A start while run still waits in a blocking-queued emit is lost, and
    // the request is clear when run ends.
    void startWhileRunningIsLost()
    {
        Fixture f;
        QObject page;
        connect(PostMsg::GetInstance(), &PostMsg::SigFormReset, &page, [] {}, Qt::BlockingQueuedConnection);
        QVERIFY(HidSim_SetMousePower(mouseId, false));
        DeviceLinkState::Open(DeviceLinkState::Record());
        StartWorkerHandshake();
        // run waits for this thread in SigFormReset until events are processed.
        QElapsedTimer waited;
        waited.start();
        while (!f.hub.Texts().contains("SigFormReset()") && waited.elapsed() < eventWaitLimitMs)
            QThread::msleep(5);
        QVERIFY(f.worker->isRunning());

        StartWorkerHandshake();
        QVERIFY(DeviceLinkState::Settle());
        QVERIFY(!workerRunRequested);
        QCOMPARE(Handshakes(), 1);
        QCOMPARE(f.hub.Texts(), QStringList({"SigMouseGone()", "SigFormReset()"}));
    }

    // Kind 0 keeps waiting for its mouse while the device list is shown.
    void waitingWhileTheListIsShown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("stillWaiting");
        QTest::newRow("kind 0") << 0 << true;
        QTest::newRow("4K receiver") << 1 << false;
        QTest::newRow("cable") << 2 << false;
    }

    void waitingWhileTheListIsShown()
    {
        QFETCH(int, kind);
        QFETCH(bool, stillWaiting);
        Fixture f;
        DeviceAllInfo device = DeviceLinkState::Record();
        device.deviceKind = quint8(kind);
        DeviceLinkState::Select(device);
        DeviceLinkState::MarkWaitingForMouse();
        DeviceLinkState::MarkDevicePageOpen(false);
        f.time.Advance(1300);
        QCOMPARE(waitingForMouse.load(), stillWaiting);
        QVERIFY(f.hub.Texts().isEmpty());
    }

    // The check polls an offline mouse every 1300 ms, closes the offline
    // notice when it answers, and restarts the handshake only when asked.
    void onlineCheckAfterAnOfflineOpen_data()
    {
        QTest::addColumn<bool>("restartRequested");
        QTest::addColumn<bool>("reload");
        QTest::addColumn<QStringList>("afterComeBack");
        QTest::newRow("no restart asked") << false << false << QStringList{"SigCloseOffOnline()"};
        QTest::newRow("restart asked") << true << false
                                       << QStringList{"SigCloseOffOnline()", "SigUpDataParam(0)"};
        QTest::newRow("reload asked") << true << true << QStringList{"SigCloseOffOnline()", "SigUpDataParam(1)"};
    }

    void onlineCheckAfterAnOfflineOpen()
    {
        QFETCH(bool, restartRequested);
        QFETCH(bool, reload);
        QFETCH(QStringList, afterComeBack);
        Fixture f;
        QVERIFY(HidSim_SetMousePower(mouseId, false));
        QVERIFY(f.OpenAndSettle());
        f.hub.Clear();
        const ScopedFlag restart(workerRestartRequested, restartRequested);
        const ScopedFlag reloadWanted(forcedReload, reload);

        f.time.Advance(1299);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDeviceOnLine").size(), 2); // run's two asks
        f.time.Advance(1);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDeviceOnLine").size(), 3);
        QVERIFY(waitingForMouse);
        QVERIFY(f.hub.Texts().isEmpty());

        // Back on, the mouse also answers the dump request still waiting.
        QVERIFY(HidSim_SetMousePower(mouseId, true));
        QVERIFY(DeviceLinkState::Settle());
        f.hub.Clear();
        f.time.Advance(1300);
        QVERIFY(DeviceLinkState::Settle());

        QCOMPARE(f.hub.Texts({"SigCloseOffOnline", "SigUpDataParam"}), afterComeBack);
        QVERIFY(!waitingForMouse);
        QVERIFY(deviceOnline);
        QVERIFY(!workerRestartRequested);
        QCOMPARE(Handshakes(), restartRequested ? 2 : 1);

        // Nothing more while the mouse stays.
        f.hub.Clear();
        f.time.Advance(1300);
        QVERIFY(DeviceLinkState::Settle());
        QVERIFY(f.hub.Texts().isEmpty());
    }

    // A mouse switched off while its device is open is found gone by the
    // check (it says nothing itself) unless the check is off meanwhile, and
    // is then waited for as after an offline report; its return restarts
    // the handshake.
    void checkFindsAnAnsweringMouseGone_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asked");
        QTest::newRow("device page open") << QString() << true;
        QTest::newRow("device list shown") << "list" << false;
        QTest::newRow("firmware upgrade") << "upgrade" << false;
        QTest::newRow("reset running") << "reset" << false;
    }

    void checkFindsAnAnsweringMouseGone()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asked);
        Fixture f;
        QVERIFY(f.OpenAndSettle());
        QCOMPARE(Handshakes(), 1);
        f.time.Advance(1300);
        QVERIFY(DeviceLinkState::Settle());
        f.hub.Clear();
        const int asksBefore = SimCallLog::Calls("UsbFinderC_GetDeviceOnLine").size();

        QVERIFY(HidSim_SetMousePower(mouseId, false));
        {
            if (meanwhile == "list")
                DeviceLinkState::MarkDevicePageOpen(false);
            const ScopedFlag checksOff(onlineCheckEnabled, meanwhile != "upgrade");
            const ScopedFlag busy(settingsBusy, meanwhile == "reset");
            f.time.Advance(1300);
            QVERIFY(DeviceLinkState::Settle());
            if (meanwhile == "list")
                DeviceLinkState::MarkDevicePageOpen(true);
        }
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDeviceOnLine").size() - asksBefore, asked ? 1 : 0);
        QCOMPARE(f.hub.Texts(), asked ? QStringList{"SigMouseGone()"} : QStringList());
        QCOMPARE(waitingForMouse.load(), asked);
        QCOMPARE(deviceOnline.load(), !asked);
        if (!asked)
            return;

        f.hub.Clear();
        f.time.Advance(1300);
        QVERIFY(DeviceLinkState::Settle());
        QVERIFY(f.hub.Texts().isEmpty());
        QCOMPARE(Handshakes(), 1);

        QVERIFY(HidSim_SetMousePower(mouseId, true));
        f.time.Advance(1300);
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(f.hub.Texts({"SigCloseOffOnline", "SigUpDataParam", "SigBattery"}),
                 QStringList({"SigCloseOffOnline()", "SigUpDataParam(0)", "SigBattery(false,85,true)"}));
        QCOMPARE(Handshakes(), 2);
        QVERIFY(!waitingForMouse);
    }

    // A restart asked for while the mouse is offline waits for it.
    void restartWaitsForAnOnlineMouse()
    {
        Fixture f;
        DeviceLinkState::Open(DeviceLinkState::Record());
        const ScopedFlag noRun(workerRunRequested, false);
        const ScopedFlag restart(workerRestartRequested);
        f.time.Advance(1300);
        QVERIFY(DeviceLinkState::Settle());
        QVERIFY(workerRestartRequested);
        QCOMPARE(Handshakes(), 0);

        DeviceLinkState::MarkOnline();
        f.time.Advance(1300);
        QVERIFY(DeviceLinkState::Settle());
        QVERIFY(!workerRestartRequested);
        QCOMPARE(Handshakes(), 1);
    }

    void checksSwitchedOffDuringAnUpgrade()
    {
        Fixture f;
        QVERIFY(HidSim_SetMousePower(mouseId, false));
        QVERIFY(f.OpenAndSettle());
        const int asks = SimCallLog::Calls("UsbFinderC_GetDeviceOnLine").size();
        const ScopedFlag checksOff(onlineCheckEnabled, false);
        QVERIFY(HidSim_SetMousePower(mouseId, true));
        f.time.Advance(1300);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDeviceOnLine").size(), asks);
        QVERIFY(waitingForMouse);
    }
};

QTEST_MAIN(TestWorker)
#include "tst_worker.moc"
