// The settings page's firmware checks and its upgrade run against the
// simulated devices and the shipped images: the version refresh, the check
// that readies the update dialog in every case it refuses, the run of both
// parts end to end, and every way a run can end early, each ending with the
// online check back and the state changed on the GUI thread only.

#include <QTest>

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ManualTime.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "ScratchProgramFolder.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"
#include "UpgradeWorld.h"
#include "core/files/AppPaths.h"
#include "core/link/DeviceDataCallback.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DeviceListScan.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "core/upgrade/UiState.h"
#include "core/upgrade/UpgradePlan.h"
#include "core/upgrade/UpgradeRecords.h"
#include "core/files/UserFolderTree.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "settings/FormSetting.h"
#include "settings/UpDateRepair.h"
#include "settings/UpDateWarning.h"
#include "shell/PreVier.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <memory>

namespace {

using namespace UpgradeWorld;

QString Text(int version)
{
    return VersionText(version);
}

QString Home(const char *key)
{
    return LanguageText(homeTexts, 0, key);
}

QString Status()
{
    return updateRepairDialog()->findChild<QLabel *>("ToolText_2")->text();
}

QString LogPath()
{
    return AppPaths::UserDir() + "/Exception/UpDateLog.txt";
}

// The dialog once a run has ended: its end text, OK to close it, nothing
// disabled; bar -1 leaves the bar unchecked.
void VerifyEndView(const QString &status, int bar)
{
    UpDateRepair *dialog = updateRepairDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(Status(), status);
    auto *ok = FindNamed<QToolButton>(dialog, "NewHong_2");
    QVERIFY(ok->isVisible());
    QCOMPARE(ok->text(), LanguageText(commonTexts, 0, "OK"));
    auto *cancel = FindNamed<QToolButton>(dialog, "NewHong");
    QVERIFY(cancel->isVisible());
    QVERIFY(cancel->isEnabled());
    QVERIFY(FindNamed<QToolButton>(dialog, "CloseButton")->isEnabled());
    if (bar >= 0)
        QCOMPARE(FindNamed<QProgressBar>(dialog, "progressBar_2")->value(), bar);
}

UpDateWarning *ShownWarning()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *warning = qobject_cast<UpDateWarning *>(widget); warning && warning->isVisible())
            return warning;
    }
    return nullptr;
}

// One page on an opened device: the world, the records as the device page's
// enumeration leaves them, the program's clock on manual time.
struct Scene
{
    Scene(const QByteArray &world, const QList<DeviceAllInfo> &found, const DeviceAllInfo &selected)
        : sim(world)
    {
        UserFolderTree::Create();
        DeviceLinkState::MarkDevicePageOpen();
        DeviceLinkState::Select(selected);
        DeviceLinkState::UseFoundDevices(found);
        DeviceLinkState::UsePath(selected.path.toLocal8Bit());
        page = std::make_unique<FormSetting>();
        page->setGeometry(100, 80, 883, 630);
        // Every state the run reports must change on the GUI thread.
        PostMsg *hub = PostMsg::GetInstance();
        const auto watch = [this] {
            if (QThread::currentThread() != qApp->thread())
                offGuiThread = true;
        };
        connections << QObject::connect(hub, &PostMsg::SigProgress, watch)
                    << QObject::connect(hub, &PostMsg::SigLabelText, watch)
                    << QObject::connect(hub, &PostMsg::SigAddUpdate, watch);
    }

    ~Scene()
    {
        for (const QMetaObject::Connection &connection : connections)
            QObject::disconnect(connection);
        updateRepairDialog()->hide();
        if (UpDateWarning *warning = ShownWarning())
            warning->hide();
        const bool recordRemoved = UpgradeRecords::RemoveUpdateFailInfo();
        HidSim_SetUpgradeFinishAtOnce(false);
        HidSim_Reset();
        QCoreApplication::processEvents();
        QVERIFY(recordRemoved);
    }

    void Settle()
    {
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Ticks until no part runs any more.
    void Run()
    {
        for (int tick = 0; tick < 60; ++tick) {
            Settle();
            if (!UiState::Instance().IsUpgradeBusy()) {
                Settle();
                if (!UiState::Instance().IsUpgradeBusy())
                    return;
            }
            time.Advance(1000);
        }
        QFAIL("the upgrade did not end");
    }

    // What every run leaves, however it ended.
    void VerifyEnded() const
    {
        QVERIFY(!UiState::Instance().IsUpgradeBusy());
        QVERIFY(onlineCheckEnabled.load());
        QVERIFY(dongleUpgradeState != PartFlashing && mouseUpgradeState != PartFlashing);
        QVERIFY(!offGuiThread);
    }

    void Start()
    {
        PostMsg::GetInstance()->EmitSigSetver(0);
        QVERIFY(updateRepairDialog()->isVisible());
        QTest::mouseClick(FindNamed<QToolButton>(updateRepairDialog(), "NewHong_2"), Qt::LeftButton);
    }

    // Every program-wide value at its start, again once the page is gone.
    ProgramGlobalsScope globals;
    SimWorldScope sim;
    ManualTime time;
    std::unique_ptr<FormSetting> page;
    std::atomic<bool> offGuiThread{false};
    QList<QMetaObject::Connection> connections;
};

// The built program folder again once a scratch one (declared after this)
// has gone.
struct BuiltFolderAfterwards
{
    ~BuiltFolderAfterwards() { ProgramFolder::UseBuilt(); }
};

} // namespace

Q_DECLARE_METATYPE(DeviceAllInfo)
Q_DECLARE_METATYPE(QList<DeviceAllInfo>)

class TestSettingsUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void setVer_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("bin");
        QTest::addColumn<QString>("receiverLabel");
        QTest::addColumn<QString>("mouseLabel");
        QTest::addColumn<QVariantList>("marks"); // SigAddUpdate for the mouse, the receiver
        QTest::newRow("0 with bin") << 0 << true << "v1.02" << "v1.07" << QVariantList{true, true};
        QTest::newRow("0 without bin") << 0 << false << "v1.02" << "v1.07" << QVariantList{};
        QTest::newRow("5: versions without a check") << 5 << true << "v1.02" << "v1.07" << QVariantList{};
        QTest::newRow("6: emptied") << 6 << true << "" << "" << QVariantList{};
    }

    void setVer()
    {
        QFETCH(int, mode);
        QFETCH(bool, bin);
        QFETCH(QString, receiverLabel);
        QFETCH(QString, mouseLabel);
        QFETCH(QVariantList, marks);
        BuiltFolderAfterwards builtAfterwards;
        std::unique_ptr<ScratchProgramFolder> scratch;
        if (!bin) {
            scratch = std::make_unique<ScratchProgramFolder>();
            QVERIFY(scratch->RemoveBin());
        }
        Scene s(World(0x0107, 0x0102), {Cable("v1.07"), Receiver("v1.02")}, Cable("v1.07"));
        FindNamed<QLabel>(s.page.get(), "label_5")->setText("old");
        FindNamed<QLabel>(s.page.get(), "label_7")->setText("old");
        UpgradeState::OfferUpdates(true, false);
        QSignalSpy versions(PostMsg::GetInstance(), &PostMsg::SigAddVer);
        QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigAddUpdate);
        s.page->SetVer(mode);
        QCOMPARE(FindNamed<QLabel>(s.page.get(), "label_5")->text(), receiverLabel);
        QCOMPARE(FindNamed<QLabel>(s.page.get(), "label_7")->text(), mouseLabel);
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions.at(0), QVariantList({1, receiverLabel}));
        QCOMPARE(versions.at(1), QVariantList({0, mouseLabel}));
        QVariantList shownMarks;
        for (const QList<QVariant> &call : updates)
            shownMarks << call.at(1);
        QCOMPARE(shownMarks, marks);
        // Without bin the flag stays as it was.
        QVERIFY(UiState::Instance().IsMouseUpdateAvailable());
    }

    // 4 puts the upgrade controls back: text, marks, and a part that was
    // marked up to date may start again.
    void setVerFourClearsTheFlags()
    {
        Scene s(World(0x0107, shippedReceiver), {Cable("v1.07"), Receiver(Text(shippedReceiver))},
                Cable("v1.07"));
        QToolButton *upgrade = FindNamed<QToolButton>(s.page.get(), "Receive_2");
        s.page->SetVerText();
        QVERIFY(upgrade->text() != LanguageText(updateTexts, 0, "Upgrade"));
        s.page->SetVer(4);
        QCOMPARE(upgrade->text(), LanguageText(updateTexts, 0, "Upgrade"));
        QVERIFY(FindNamed<QToolButton>(s.page.get(), "toolButton_2")->isHidden());
        QVERIFY(FindNamed<QToolButton>(s.page.get(), "toolButton_3")->isHidden());
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("world");
        QTest::addColumn<QList<DeviceAllInfo>>("found");
        QTest::addColumn<QString>("record");     // UpdateFailInfo; empty: none
        QTest::addColumn<QStringList>("boot");   // devices put in boot mode
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("status");

        const QByteArray older = World(0x0107, 0x0102);
        const QByteArray current = World(shippedMouse, shippedReceiver);
        const QByteArray twoReceivers = World(0x0107, 0x0102, {"second receiver"});
        const DeviceAllInfo cable = Cable("v1.07");
        const DeviceAllInfo receiver = Receiver("v1.02");
        const QString tip = LanguageText(keyboardUpdateTexts, 0, "newTips");

        // One case for each thing the dialog can be left to say.
        QTest::newRow("none") << older << QList<DeviceAllInfo>{} << "" << QStringList{} << false << Home("Error");
        QTest::newRow("one wired, no record") << older << QList<DeviceAllInfo>{cable} << "" << QStringList{} << false
                                              << Home("NoRecieve");
        QTest::newRow("one receiver, no record") << older << QList<DeviceAllInfo>{receiver} << "" << QStringList{}
                                                 << false << Home("NoUSB");
        QTest::newRow("failed receiver, boot count 0") << older << QList<DeviceAllInfo>{cable} << "211,4,7,25"
                                                       << QStringList{} << false << Home("NoDevice");
        QTest::newRow("failed receiver, boot count 1") << older << QList<DeviceAllInfo>{cable} << "211,4,7,25"
                                                       << QStringList{"rx25"} << true << "";
        QTest::newRow("failed receiver, boot count 2") << twoReceivers << QList<DeviceAllInfo>{cable} << "211,4,7,25"
                                                       << QStringList{"rx25", "rx25b"} << false << Home("SameDevice");
        QTest::newRow("both current") << current
                                      << QList<DeviceAllInfo>{Cable(Text(shippedMouse)), Receiver(Text(shippedReceiver))}
                                      << "" << QStringList{} << false << tip;
        QTest::newRow("both older") << older << QList<DeviceAllInfo>{cable, receiver} << "" << QStringList{} << true
                                    << "";
        QTest::newRow("two receivers and a mouse")
            << twoReceivers << QList<DeviceAllInfo>{cable, receiver, Receiver("v1.02", "rx25b")} << "" << QStringList{}
            << false << Home("MultiDongle");
        QTest::newRow("two mice and a receiver") << older << QList<DeviceAllInfo>{cable, cable, receiver} << ""
                                                 << QStringList{} << false << Home("MultiMouse");
    }

    // Each answer, and for a refusal the reason the dialog shows in its
    // not-ready view.
    void check()
    {
        QFETCH(QByteArray, world);
        QFETCH(QList<DeviceAllInfo>, found);
        QFETCH(QString, record);
        QFETCH(QStringList, boot);
        QFETCH(bool, ready);
        QFETCH(QString, status);
        Scene s(world, found, found.isEmpty() ? Cable("v1.07") : found.first());
        if (!record.isEmpty())
            QVERIFY(UpgradeRecords::WriteUpdateFailInfo(record.section(',', 0, 0).toInt(),
                                                        record.section(',', 1, 1).toInt(),
                                                        record.section(',', 2, 2).toInt(),
                                                        record.section(',', 3, 3).toInt()));
        for (const QString &id : boot)
            QVERIFY(HidSim_SetBootMode(qPrintable(id), true));
        // The labels show what the device page read of the devices present.
        for (const DeviceAllInfo &device : found)
            s.page->SlotLabelText(device.wired ? 1 : 0, device.wired ? device.firmwareVersion : device.usbVersion);
        updateRepairDialog()->ResetView();
        updateRepairDialog()->SetStatusText("untouched");

        QCOMPARE(s.page->ChechIsUpDate(), ready);
        QCOMPARE(Status(), ready ? QString("untouched") : status);
        QCOMPARE(FindNamed<QToolButton>(updateRepairDialog(), "NewHong_2")->text(),
                 LanguageText(ready ? updateTexts : commonTexts, 0, ready ? "DialogUpgradeStart" : "OK"));
    }

    void defaultWorldOpensWithoutOffer_data()
    {
        QTest::addColumn<int>("mouseFirmware");
        QTest::addColumn<bool>("offered");
        QTest::newRow("default world") << 0 << false;
        QTest::newRow("older mouse") << 0x0107 << true;
    }

    // The version the mouse reports on opening decides: the shipped one
    // leaves the dialog hidden.
    void defaultWorldOpensWithoutOffer()
    {
        QFETCH(int, mouseFirmware);
        QFETCH(bool, offered);
        QByteArray world = HidSim_BuiltInWorld();
        if (mouseFirmware)
            world.replace("\"0x0108\"", QByteArray::number(mouseFirmware));
        SimWorldScope sim(world);
        DeviceLinkState::Reset();
        FormSetting page;
        DeviceLinkState::Open(DeviceLinkState::Record());
        DeviceLinkState::Select(DeviceLinkState::Record());
        UsbServerC_Start(CurrentDevicePath().constData(), CurrentDevicePath().constData(), DeviceDataCallback);
        UsbServer_ReadVersion();
        QTRY_VERIFY_WITH_TIMEOUT(!SelectedDevice().firmwareVersion.isEmpty(), eventWaitLimitMs);
        QTRY_COMPARE_WITH_TIMEOUT(FindNamed<QLabel>(&page, "label_7")->text(), SelectedDevice().firmwareVersion,
                                  eventWaitLimitMs);
        QCOMPARE(updateRepairDialog()->isVisible(), offered);
        updateRepairDialog()->hide();
        DeviceLinkState::MarkDevicePageOpen(false);
        DeviceLinkState::Select(DeviceAllInfo());
    }

    void runs_data()
    {
        QTest::addColumn<int>("mouseFirmware");
        QTest::addColumn<int>("receiverFirmware");
        QTest::addColumn<QStringList>("images"); // handed to the library, in order
        QTest::newRow("receiver only") << shippedMouse << 0x0102 << QStringList{"V25_RX4K"};
        QTest::newRow("mouse only") << 0x0107 << shippedReceiver << QStringList{"V25_MOUSE"};
        QTest::newRow("both") << 0x0107 << 0x0102 << QStringList{"V25_RX4K", "V25_MOUSE"};
    }

    // A wired mouse beside its 4K receiver, one or both older: the receiver
    // goes first. The bar runs from 0 to 100 once (with two parts the
    // receiver's half first), the dialog ends in its success view, and the
    // new versions are shown everywhere.
    void runs()
    {
        QFETCH(int, mouseFirmware);
        QFETCH(int, receiverFirmware);
        QFETCH(QStringList, images);
        Scene s(World(mouseFirmware, receiverFirmware),
                {Cable(Text(mouseFirmware)), Receiver(Text(receiverFirmware))}, Cable(Text(mouseFirmware)));
        PreVier summary;
        QSignalSpy progress(PostMsg::GetInstance(), &PostMsg::SigProgress);
        s.Start();
        s.Run();
        s.VerifyEnded();

        const QList<int> values = ProgressValues(progress);
        QVERIFY(!values.isEmpty());
        QCOMPARE(values.first(), 0);
        QCOMPARE(values.last(), 100);
        for (int i = 1; i < values.size(); ++i)
            QVERIFY2(values.at(i - 1) <= values.at(i), qPrintable(QString::number(i)));
        if (images.size() == 2) {
            // The receiver's end is the bar's half; the mouse never goes below.
            const int half = values.indexOf(50);
            QVERIFY(half > 0);
            QVERIFY(values.at(half + 1) >= 50);
        }
        QCOMPARE(EndStates(progress), QList<int>{2});
        VerifyEndView(LanguageText(updateTexts, 0, "DialogUpgradeSuccess"), 100);

        const QList<HidSimCall> starts = SimCallLog::Calls("UsbUpgrade_Start");
        QCOMPARE(starts.size(), images.size());
        for (int i = 0; i < images.size(); ++i) {
            QFile image(ProgramFolder::Built() + "/bin/" + images.at(i) + ".bin");
            QCOMPARE(SimCallLog::Argument(starts.at(i), "length"), QString::number(image.size()));
        }
        QCOMPARE(SimWorldScope::Firmware("rx25"), shippedReceiver);
        QCOMPARE(SimWorldScope::Firmware("mouse25"), shippedMouse);
        QCOMPARE(FindNamed<QLabel>(s.page.get(), "label_5")->text(), Text(shippedReceiver));
        QCOMPARE(FindNamed<QLabel>(s.page.get(), "label_7")->text(), Text(shippedMouse));
        QCOMPARE(FindNamed<QLabel>(&summary, "DongleValue")->text(), Text(shippedReceiver));
        QCOMPARE(FindNamed<QLabel>(&summary, "MouseValue")->text(), Text(shippedMouse));
        // Only a flashed mouse leaves its version in the registry.
        QCOMPARE(UpgradeRecords::MouseVersion("7", "25"),
                 images.contains("V25_MOUSE") ? Text(shippedMouse) : QString());
        QCOMPARE(SelectedDevice().firmwareVersion, Text(shippedMouse));
        QVERIFY(UpgradeRecords::UpdateFailFields().isEmpty());
    }

    // The receiver shown as older turns out current when its turn comes:
    // nothing is flashed, and the dialog says so rather than staying in its
    // upgrading view.
    void aRunThatFlashesNothingSaysWhy()
    {
        Scene s(World(shippedMouse, shippedReceiver), {Cable(Text(shippedMouse)), Receiver("v1.02")},
                Cable(Text(shippedMouse)));
        QSignalSpy progress(PostMsg::GetInstance(), &PostMsg::SigProgress);
        s.Start();
        s.Run();
        s.VerifyEnded();
        QVERIFY(EndStates(progress).isEmpty());
        QVERIFY(SimCallLog::Calls("UsbUpgrade_Start").isEmpty());
        VerifyEndView(LanguageText(keyboardUpdateTexts, 0, "newTips"), -1);
        QVERIFY(FindNamed<QProgressBar>(updateRepairDialog(), "progressBar_2")->isHidden());
    }

    void earlyEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<int>>("endStates");
        QTest::addColumn<int>("mouseFirmware"); // afterwards
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("logEmptied");
        QTest::newRow("failure") << "failure" << QList<int>{1} << 0x0107 << "210,4,7,25" << true;
        QTest::newRow("finish at once") << "at once" << QList<int>{2} << shippedMouse << "" << false;
        QTest::newRow("refused start") << "refused" << QList<int>{1} << 0x0107 << "" << false;
    }

    // However the flashing ends, the run ends with it; only a failed
    // flashing leaves the record and empties the log.
    void earlyEnds()
    {
        QFETCH(QString, how);
        QFETCH(QList<int>, endStates);
        QFETCH(int, mouseFirmware);
        QFETCH(QString, record);
        QFETCH(bool, logEmptied);
        Scene s(World(0x0107, shippedReceiver), {Cable("v1.07"), Receiver(Text(shippedReceiver))}, Cable("v1.07"));
        QFile log(LogPath());
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("earlier lines");
        log.close();
        if (how == "failure")
            QVERIFY(HidSim_FailUpgradeAt("mouse25", 50));
        else if (how == "at once")
            HidSim_SetUpgradeFinishAtOnce(true);
        else
            QVERIFY(HidSim_RefuseUpgrade("mouse25", 1));
        QSignalSpy progress(PostMsg::GetInstance(), &PostMsg::SigProgress);
        s.Start();
        s.Run();
        s.VerifyEnded();
        QCOMPARE(EndStates(progress), endStates);
        QCOMPARE(SimWorldScope::Firmware("mouse25"), mouseFirmware);
        QCOMPARE(UpgradeRecords::UpdateFailFields().join(','), record);
        QCOMPARE(QFileInfo(LogPath()).size(), logEmptied ? 0 : qint64(13));
        if (how != "failure")
            return;
        QVERIFY(!UiState::Instance().IsMouseUpdateAvailable());
        // The mouse waits in its boot loader; the receiver alone is found:
        // the next check is the repair of the mouse.
        QVERIFY(SimWorldScope::InBootMode("mouse25"));
        DeviceLinkState::UseFoundDevices({Receiver(Text(shippedReceiver))});
        QVERIFY(s.page->ChechIsUpDate());
    }

    // A user-started mouse part with two wired mice shows the mouse's mark
    // and flashes nothing; a wired mouse of another model fails at once.
    void wrongMice_data()
    {
        QTest::addColumn<QList<DeviceAllInfo>>("found");
        QTest::addColumn<bool>("markShown");
        QTest::addColumn<QList<int>>("endStates");
        QTest::newRow("two wired mice") << QList<DeviceAllInfo>{Cable("v1.07"), Cable("v1.07")} << true
                                        << QList<int>{};
        QTest::newRow("the wrong mouse") << QList<DeviceAllInfo>{Cable("v2.00", "mouse25", 21)} << false
                                         << QList<int>{5};
    }

    void wrongMice()
    {
        QFETCH(QList<DeviceAllInfo>, found);
        QFETCH(bool, markShown);
        QFETCH(QList<int>, endStates);
        Scene s(World(0x0107, shippedReceiver), found, Cable("v1.07"));
        s.page->SlotLabelText(1, "v1.07");
        QSignalSpy progress(PostMsg::GetInstance(), &PostMsg::SigProgress);
        s.page->on_Mouse_clicked();
        s.Run();
        s.VerifyEnded();
        QCOMPARE(FindNamed<QToolButton>(s.page.get(), "toolButton_3")->isVisibleTo(s.page.get()), markShown);
        QCOMPARE(EndStates(progress), endStates);
        QVERIFY(SimCallLog::Calls("UsbUpgrade_Start").isEmpty());
        QCOMPARE(SimWorldScope::Firmware("mouse25"), 0x0107);
    }

    void programStartedPartWithoutDevice_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<QString>("message");
        QTest::newRow("mouse part") << true << "wired";
        QTest::newRow("receiver part") << false << "no device";
    }

    // Chained by the program with nothing to flash at: the warning says why.
    void programStartedPartWithoutDevice()
    {
        QFETCH(bool, mouse);
        QFETCH(QString, message);
        Scene s(World(0x0107, 0x0102), {}, Receiver("v1.02"));
        s.page->SlotAllLanguage(0);
        if (mouse) {
            UpgradeState::OfferUpdates(true, false);
            UpgradeState::UsePartStates(PartSkipped, PartIdle);
        } else {
            UpgradeState::OfferUpdates(false, true);
            UpgradeState::UsePartStates(PartIdle, PartSkipped);
            DeviceLinkState::Select(Cable("v1.07"));
        }
        s.page->SlotContinue(0);
        s.Run();
        s.VerifyEnded();
        UpDateWarning *warning = ShownWarning();
        QVERIFY(warning);
        const QString expected = message == "wired" ? wiredModeText : Home("NoDevice");
        QVERIFY(!expected.isEmpty());
        QCOMPARE(warning->findChild<QLabel *>("label")->text(), expected);
    }

    void unpluggedWhileFlashing_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("record");
        QTest::newRow("the receiver") << "rx25" << "211,4,7,25";
        QTest::newRow("the mouse") << "mouse25" << "210,4,7,25";
    }

    // The part being flashed goes away halfway: it fails, the dialog ends in
    // its failure view with the record kept and nothing disabled, the page
    // stays, and closing the dialog goes back to the device list. There the
    // repair brings a receiver back to the shipped version once it is
    // plugged in again.
    void unpluggedWhileFlashing()
    {
        QFETCH(QString, device);
        QFETCH(QString, record);
        const bool receiver = device == "rx25";
        const int mouseFirmware = receiver ? shippedMouse : 0x0107;
        const int receiverFirmware = receiver ? 0x0102 : shippedReceiver;
        Scene s(World(mouseFirmware, receiverFirmware),
                {Cable(Text(mouseFirmware)), Receiver(Text(receiverFirmware))}, Cable(Text(mouseFirmware)));
        QVERIFY(HidSim_UnplugDuringUpgrade(qPrintable(device), 50));
        QSignalSpy progress(PostMsg::GetInstance(), &PostMsg::SigProgress);
        QSignalSpy mainPage(PostMsg::GetInstance(), &PostMsg::SigChangeMainDialog);
        s.Start();
        s.Run();
        s.VerifyEnded();
        QCOMPARE(EndStates(progress), QList<int>{1});
        QCOMPARE(UpgradeRecords::UpdateFailFields().join(','), record);
        VerifyEndView(LanguageText(updateTexts, 0, "DialogUpgradeFail"), -1);
        QVERIFY(s.page);
        QTest::mouseClick(FindNamed<QToolButton>(updateRepairDialog(), "NewHong"), Qt::LeftButton);
        QVERIFY(!updateRepairDialog()->isVisible());
        QCOMPARE(mainPage.size(), 1);
        QCOMPARE(mainPage.first().first().toInt(), 0);
        QCOMPARE(UpgradeRecords::UpdateFailFields().join(','), record);
        if (!receiver)
            return;

        DeviceLinkState::MarkDevicePageOpen(false);
        QVERIFY(HidSim_SetPlugged("rx25", true));
        QVERIFY(SimWorldScope::InBootMode("rx25"));
        ScanConfiguredDevices();
        UpDateRepair *repair = updateRepairDialog();
        QVERIFY(repair->CheckRepairState());
        repair->StartFirmwareUpgrade();
        for (int round = 0; round < 20 && UiState::Instance().IsRepairRunning(); ++round)
            s.Settle();
        QCOMPARE(SimWorldScope::Firmware("rx25"), shippedReceiver);
        QVERIFY(UpgradeRecords::UpdateFailFields().isEmpty());
    }
};

QTEST_MAIN(TestSettingsUpgrade)
#include "tst_settingsupgrade.moc"
