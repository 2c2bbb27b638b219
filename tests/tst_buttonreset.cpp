// The button page's share of the device link: the one Worker it creates, its
// hub connections, and the reset to defaults against the simulated mouse.

#include "DeviceLinkState.h"
#include "EventWait.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "HubRecorder.h"
#include "NamedWidget.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"
#include "TestBytes.h"
#include "buttons/Buttoninterface.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/macros/ButtonFunctionKinds.h"
#include "core/device/ImageLock.h"
#include "core/macros/KeySequences.h"
#include "core/device/PostMsg.h"
#include "core/base/ProgramTimer.h"
#include "core/link/Worker.h"
#include "core/device/WorkerStart.h"
#include "widgets/FactoryReset.h"

#include <QAbstractButton>
#include <QDialog>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

const char *const mouseId = "mouse25";

const QStringList resetCalls = {"UsbServer_SetBatteryOptimizeEnable", "ProtocolDataUpdate",
                                "UsbServer_SetClearSetting",          "UsbServerC_Start",
                                "UsbFinderC_Set4KDongleRGB",          "UsbFinderC_SetLongRangeMode",
                                "UsbServer_ReadAllFlashData",         "UsbFinderC_Get4KDongleRGBValue",
                                "UsbFinderC_GetLongRangeMode"};

int CallsOf(const char *function)
{
    return SimCallLog::Calls(function).size();
}

// The position the page gives its notices: its centre, 75 px left and 65 px up.
QPoint NoticePlace(const QWidget &page, const QDialog &notice)
{
    const QPoint corner = page.mapToGlobal(QPoint(0, 0));
    return QPoint(corner.x() + (page.width() - notice.width()) / 2 - 75,
                  corner.y() + (page.height() - notice.height()) / 2 - 65);
}

// The world, manual time, a clean link, and the page (with its Worker) on
// the opened receiver after its first handshake. The recorder outlives every
// thread that may still emit while the rest is torn down.
struct Fixture {
    HubRecorder hub;
    SimWorldScope world{HidSim_BuiltInWorld()};
    ManualTime time;
    std::unique_ptr<Buttoninterface> page;

    Fixture()
    {
        DeviceLinkState::Reset();
        page.reset(new Buttoninterface);
        page->setGeometry(200, 150, 900, 640);
    }

    ~Fixture()
    {
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void OpenDevice()
    {
        DeviceLinkState::Open(DeviceLinkState::Record());
        StartWorkerHandshake();
        QVERIFY(DeviceLinkState::Settle());
        hub.Clear();
        HidSim_ClearCalls();
    }

    void Reset() { QVERIFY(QMetaObject::invokeMethod(page.get(), "on_Reset_clicked")); }
};

} // namespace

class TestButtonReset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }
    void cleanup() { SetFactoryResetWaitNoticeMaker(nullptr); }

    // The page creates the one Worker and acknowledges a full image; its
    // destruction disposes of the Worker.
    void pageOwnsTheWorker()
    {
        SimWorldScope world(HidSim_BuiltInWorld());
        DeviceLinkState::Reset();
        std::unique_ptr<Buttoninterface> page(new Buttoninterface);
        Worker *worker = workerThread.load();
        QVERIFY(worker);
        QVERIFY(onlineCheckTimer && onlineCheckTimer->isActive());
        QCOMPARE(CurrentDevicePath(), QByteArray("a"));

        const ScopedFlag notRefreshed(buttonPageRefreshed, false);
        DeviceLinkState::OffGuiThread([] { PostMsg::GetInstance()->EmitSigUpDataLightUIButton(FlashDataMap()); });
        QVERIFY(buttonPageRefreshed);

        QPointer<Worker> watched(worker);
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
        QVERIFY(!workerThread.load());
        QVERIFY(!onlineCheckTimer);
    }

    void offlineMouseIsNotReset()
    {
        Fixture f;
        f.OpenDevice();
        QVERIFY(HidSim_SetMousePower(mouseId, false));
        ModalAnswerer answerer(1);
        f.Reset();
        QVERIFY(answerer.Records().isEmpty());
        QCOMPARE(f.hub.Texts(), QStringList{"SigMouseOffLineo(0)"});
        QCOMPARE(CallsOf("UsbServer_SetClearSetting"), 0);
        QVERIFY(!settingsBusy);
    }

    void declinedResetSendsNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("close button") << "CloseButton";
    }

    void declinedResetSendsNothing()
    {
        QFETCH(QString, button);
        Fixture f;
        f.OpenDevice();
        ModalAnswerer answerer(ModalAnswerer::Click(button));
        f.Reset();
        QCOMPARE(answerer.Records().size(), 1);
        QCOMPARE(answerer.Records().constFirst().dialog, QStringLiteral("ContainReset"));
        QVERIFY(answerer.Records().constFirst().closedItself);
        for (const char *function : {"UsbServer_SetBatteryOptimizeEnable", "ProtocolDataUpdate", "UsbServer_SetClearSetting"})
            QCOMPARE(CallsOf(function), 0);
        QVERIFY(!settingsBusy);
        QVERIFY(onlineCheckTimer->isActive());
    }

    void reset_data()
    {
        QTest::addColumn<bool>("waitNotice");
        QTest::newRow("with the wait notice") << true;
        QTest::newRow("without a wait notice") << false;
    }

    // Confirmed: the mouse goes back to its factory values, the page's
    // image follows them, and the model's receiver defaults are set; no
    // online check runs meanwhile.
    void reset()
    {
        QFETCH(bool, waitNotice);
        Fixture f;
        f.OpenDevice();
        QVERIFY(ChangeDeviceImage([](FlashDataMap &image) {
            image.reportRate = 32;
            for (int button = 0; button < ButtonSlots; ++button) {
                image.keySequences[button].eventCount = uint8_t(0x10 + button);
                image.macroRecords[button].nameLength = uint8_t(0x40 + button);
            }
        }));
        HidSim_ClearCalls();

        int noticesMade = 0;
        bool clearSentBeforeNotice = false;
        if (waitNotice) {
            SetFactoryResetWaitNoticeMaker([&] {
                ++noticesMade;
                // Made after the mouse was told to reset, before the handshake.
                clearSentBeforeNotice = CallsOf("UsbServer_SetClearSetting") == 1;
                auto *notice = new QDialog;
                notice->setObjectName("UpDataParam");
                notice->resize(400, 240);
                return notice;
            });
        }
        QPoint confirmationPlace;
        QPoint confirmationExpected;
        bool busyWhileWaiting = false;
        bool checkStoppedWhileWaiting = false;
        QPoint noticePlace;
        QPoint noticeExpected;
        ModalAnswerer answerer([&](QDialog *dialog) {
            if (dialog->objectName() == "ContainReset") {
                confirmationPlace = dialog->pos();
                confirmationExpected = NoticePlace(*f.page, *dialog);
                return ModalAnswerer::Click("OK")(dialog);
            }
            noticePlace = dialog->pos();
            noticeExpected = NoticePlace(*f.page, *dialog);
            busyWhileWaiting = settingsBusy;
            checkStoppedWhileWaiting = !onlineCheckTimer->isActive();
            DeviceLinkState::Settle();
            return 0;
        });

        f.Reset();
        QVERIFY(DeviceLinkState::Settle());

        QCOMPARE(answerer.Records().size(), waitNotice ? 2 : 1);
        QCOMPARE(confirmationPlace, confirmationExpected);
        QCOMPARE(noticesMade, waitNotice ? 1 : 0);
        if (waitNotice) {
            QCOMPARE(noticePlace, noticeExpected);
            QVERIFY(clearSentBeforeNotice);
            QVERIFY(busyWhileWaiting);
            QVERIFY(checkStoppedWhileWaiting);
        }

        // The same device, still online: the handshake itself opens nothing,
        // and the reset's dump leaves the receiver's modes alone.
        QCOMPARE(f.hub.Timeline(resetCalls).filter("call:"),
                 QStringList({"call:UsbServer_SetBatteryOptimizeEnable", "call:ProtocolDataUpdate",
                              "call:UsbServer_SetClearSetting", "call:UsbServer_SetBatteryOptimizeEnable",
                              "call:UsbFinderC_Set4KDongleRGB", "call:UsbFinderC_SetLongRangeMode",
                              "call:UsbServer_ReadAllFlashData", "call:ProtocolDataUpdate"}));
        const QList<HidSimCall> optimize = SimCallLog::Calls("UsbServer_SetBatteryOptimizeEnable");
        QCOMPARE(SimCallLog::Argument(optimize.at(0), "enable"), QStringLiteral("0"));
        QCOMPARE(SimCallLog::Argument(optimize.at(1), "enable"), QStringLiteral("1"));
        QCOMPARE(f.hub.Texts({"SigRGBValue", "SigLongRangeMode", "SigUpDataParam"}),
                 QStringList({"SigRGBValue(2)", "SigLongRangeMode(true)"}));

        // The factory image, read back, in the page's image and on the mouse.
        const FlashDataMap image = DeviceImageCopy();
        QCOMPARE(int(image.reportRate), 1);
        QCOMPARE(Bytes(image), SimWorldScope::ParsedFlash(mouseId));
        QCOMPARE(f.hub.LastImage("SigUpDataLightUIButton"), Bytes(image));
        // The key sequences the model leaves the factory with (its product
        // data's defaults of buttons 3 and 5) come back; every other is clear.
        const QMap<int, KeySequence> keyDefaults = {{3, ParseKeyCombination("Ctrl+C")},
                                                    {5, BuildConsumerSequence(0x00, 0xE9)}};
        for (int button = 0; button < ButtonSlots; ++button) {
            QCOMPARE(Bytes(image.keySequences[button]), Bytes(keyDefaults.value(button, KeySequence())));
            QCOMPARE(Bytes(image.macroRecords[button]), Bytes(MacroRecord()));
        }
        QVERIFY(buttonPageRefreshed);
        QVERIFY(!settingsBusy);
        QVERIFY(onlineCheckTimer->isActive());
        QCOMPARE(onlineCheckTimer->interval(), 1300);
        QVERIFY(!skipReceiverReadOnce);

        // The dump after that one reads the receiver's modes again.
        HidSim_ClearCalls();
        UsbServer_ReadAllFlashData();
        QVERIFY(DeviceLinkState::Settle());
        QCOMPARE(CallsOf("UsbFinderC_Get4KDongleRGBValue"), 1);
        QCOMPARE(CallsOf("UsbFinderC_GetLongRangeMode"), 1);
    }

    // The panel open on a button follows the factory image: the button's
    // new function is the one checked, no longer the one it had.
    void shownFunctionFollowsTheReset()
    {
        Fixture f;
        f.OpenDevice();
        QVERIFY(ChangeDeviceImage([](FlashDataMap &image) {
            image.buttonBindings[1] = ButtonBinding{FunctionKeySequence, 0, 0};
            image.keySequences[1] = ParseKeyCombination("Ctrl+A");
        }));
        UsbServer_ReadAllFlashData();
        QVERIFY(DeviceLinkState::Settle());
        f.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.page.get(), eventWaitLimitMs));
        FindNamed<QAbstractButton>(f.page.get(), "RightKey")->click();
        auto *combination = FindNamed<QAbstractButton>(f.page.get(), "DPI_8");
        QVERIFY(combination->isChecked());

        ModalAnswerer answerer(ModalAnswerer::Click("OK"));
        f.Reset();
        QVERIFY(DeviceLinkState::Settle());

        QCOMPARE(int(DeviceImageCopy().buttonBindings[1].kind), int(FunctionMouseButton));
        QVERIFY(FindNamed<QAbstractButton>(f.page.get(), "RightKey")->isChecked());
        QVERIFY(FindNamed<QAbstractButton>(f.page.get(), "RightKey_3")->isChecked());
        QVERIFY(!combination->isChecked());
        QCOMPARE(FindNamed<QStackedWidget>(f.page.get(), "stackedWidget_2")->currentWidget()->objectName(),
                 QString("page_9"));
    }

    void mouseGoneMidway_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("unplugReceiver");
        QTest::newRow("full read, mouse switched off") << false << false;
        QTest::newRow("full read, receiver unplugged") << false << true;
        QTest::newRow("reset, mouse switched off") << true << false;
        QTest::newRow("reset, receiver unplugged") << true << true;
    }

    // The mouse gone while its dump is on the way (a full read, or a reset
    // after the mouse was told to clear itself): the page keeps the image it
    // had, ends its wait (whose time-out tells the user), and refuses the
    // next reset with the offline notice.
    void mouseGoneMidway()
    {
        QFETCH(bool, reset);
        QFETCH(bool, unplugReceiver);
        Fixture f;
        f.OpenDevice();
        const QByteArray imageBefore = Bytes(DeviceImageCopy());
        const auto Fault = [unplugReceiver] {
            return unplugReceiver ? HidSim_SetPlugged("receiver4k", false) : HidSim_SetMousePower(mouseId, false);
        };
        bool faulted = false;
        if (reset) {
            SetFactoryResetWaitNoticeMaker([&] {
                faulted = CallsOf("UsbServer_SetClearSetting") == 1 && Fault();
                auto *notice = new QDialog;
                notice->setObjectName("UpDataParam");
                return notice;
            });
            ModalAnswerer answerer([&](QDialog *dialog) {
                if (dialog->objectName() == "ContainReset")
                    return ModalAnswerer::Click("OK")(dialog);
                DeviceLinkState::Settle();
                return 0;
            });
            f.Reset();
        } else {
            HidSim_SetReportLatency(300);
            QVERIFY(UsbServer_ReadAllFlashData());
            faulted = Fault();
        }
        QVERIFY(DeviceLinkState::Settle());
        HidSim_SetReportLatency(0);
        QVERIFY(faulted);
        QCOMPARE(Bytes(DeviceImageCopy()), imageBefore);
        QVERIFY(!settingsBusy);
        QVERIFY(onlineCheckTimer->isActive());

        // The page's next reset tells the user the mouse is offline and sends nothing.
        f.hub.Clear();
        HidSim_ClearCalls();
        ModalAnswerer confirm(1);
        f.Reset();
        QVERIFY(confirm.Records().isEmpty());
        QCOMPARE(f.hub.Texts(), QStringList{"SigMouseOffLineo(0)"});
        QCOMPARE(CallsOf("UsbServer_SetClearSetting"), 0);
        QCOMPARE(Bytes(DeviceImageCopy()), imageBefore);
    }
};

QTEST_MAIN(TestButtonReset)
#include "tst_buttonreset.moc"
