// The update and repair dialog against the simulated library: its views and
// progress states, the repair check, the two-stage repair, and every dead
// end of a repair ending with usable buttons, the online check back on and a
// truthful record.

#include <QTest>

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FirmwareImageBytes.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "ScratchProgramFolder.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"
#include "UpgradeWorld.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DeviceListScan.h"
#include "core/upgrade/FirmwareImageList.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "core/upgrade/UiState.h"
#include "core/upgrade/UpgradePlan.h"
#include "core/upgrade/UpgradeRecords.h"
#include "core/files/UserRegistry.h"
#include "platform/Registry.h"
#include "shell/DialogChange.h"
#include "settings/UpDateRepair.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>

#include <memory>

namespace {

// Versions written into the scratch images and read back from the simulated devices. Both differ
// from 0x0100, the version a failed receiver still reports, so a comparison tells a flashed part
// from one left as it was.
constexpr quint32 newReceiverVersion = 0x0312;
constexpr quint32 newMouseVersion = 0x0407;

// The model-25 pair at the library's default versions; more devices by name.
QByteArray World(const QStringList &extra = {})
{
    return UpgradeWorld::World(0, 0, extra);
}

// The name is the object name in the dialog. It must match, since the callers use the pointer at
// once.
QToolButton *Button(UpDateRepair &dialog, const char *name)
{
    return dialog.findChild<QToolButton *>(name);
}

QString Status(UpDateRepair &dialog)
{
    return dialog.findChild<QLabel *>("ToolText_2")->text();
}

QProgressBar *Bar(UpDateRepair &dialog)
{
    return dialog.findChild<QProgressBar *>("progressBar_2");
}

// Home, Update and Common look texts up by key in language 0 instead of quoting them, so a change
// of wording does not touch the tests. They hold as long as the dialog under test speaks language
// 0.
QString Home(const char *key)
{
    return LanguageText(homeTexts, 0, key);
}

QString Update(const char *key)
{
    return LanguageText(updateTexts, 0, key);
}

QString Common(const char *key)
{
    return LanguageText(commonTexts, 0, key);
}

// As the program writes it, or any text.
void WriteRecordText(const QString &record)
{
    // A failed QVERIFY in a helper records the failure and leaves the helper, not the test that
    // called it; the same goes for the checks in Scene.
    QVERIFY(UserRegistry::Instance().WriteValue(QLatin1String(Registry::driveTestKey),
                                                QLatin1String(Registry::updateFailInfoValue), record));
}

// The record as one line, such as 211,4,7,25. The first field tells the part, 211 for the receiver
// and 210 for the mouse, and the last two are the cid and mid of the devices; no record gives an
// empty text.
QString Record()
{
    return UpgradeRecords::UpdateFailFields().join(',');
}

constexpr auto Firmware = &SimWorldScope::Firmware;
constexpr auto InBootMode = &SimWorldScope::InBootMode;

QList<int> Ints(const QSignalSpy &spy, int argument = 0)
{
    QList<int> values;
    for (const QList<QVariant> &call : spy)
        values << call.at(argument).toInt();
    return values;
}

QList<bool> Bools(const QSignalSpy &spy)
{
    QList<bool> values;
    for (const QList<QVariant> &call : spy)
        values << call.at(0).toBool();
    return values;
}

// The states SigProgress carried, in order.
QList<int> ProgressStates(const QSignalSpy &spy)
{
    return Ints(spy, 1);
}

// One repair test: a sandboxed world, a program folder whose bin holds the
// model-25 images, the device list scanned, and the dialog.
struct Scene
{
    // The world and the scratch folder are members, so they stand before this body writes the
    // images and makes the dialog. The body runs no scan itself: tests first set boot modes and
    // plugs, then call Scan.
    explicit Scene(const QByteArray &world = World())
        : sim(world)
    {
        // The dialog's look reads its pictures from the program folder.
        QFile::link(ProgramFolder::Built() + "/Picture", folder.Path() + "/Picture");
        WriteImages();
        dialog = std::make_unique<UpDateRepair>();
        dialog->ResetView();
    }

    // Runs while the members still exist: the simulator is reset and the events left over are
    // handled before the dialog goes.
    ~Scene()
    {
        HidSim_Reset();
        QCoreApplication::processEvents();
    }

    void WriteImages(bool receiver = true, bool mouse = true)
    {
        if (receiver)
            folder.WriteBinFile("V25_RX4K.bin",
                                FirmwareImageBytes::Make(newReceiverVersion, 211, 7, 25, "V25_RX4K"));
        if (mouse)
            folder.WriteBinFile("V25_MOUSE.bin",
                                FirmwareImageBytes::Make(newMouseVersion, 210, 7, 25, "V25_MOUSE"));
    }

    void Scan()
    {
        ScanConfiguredDevices();
    }

    // A receiver record with the receiver in its boot loader beside the mouse.
    void FailedReceiver()
    {
        // The boot mode is set before the scan, so the lists already show the receiver in that
        // state when a test runs the check.
        QVERIFY(UpgradeRecords::WriteUpdateFailInfo(211, 4, 7, 25));
        HidSim_SetBootMode("rx25", true);
        Scan();
    }

    // Until the library and the posted packets are done.
    void Settle()
    {
        // Handling events can start the second stage, which gives the library new work, so one
        // wait is not enough. The rounds alternate until the repair flag falls; after 20 of them
        // the test fails rather than hangs.
        for (int round = 0; round < 20; ++round) {
            QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if (!UiState::Instance().IsRepairRunning())
                return;
        }
        QFAIL("the repair did not end");
    }

    // What the user can do once a repair ended: close it.
    void VerifyUsable()
    {
        // This flag must be down, because while it is set the dialog ignores its close button, as
        // the closing rules below show.
        QVERIFY(!repairProgressSeen);
        QVERIFY(!UiState::Instance().IsRepairRunning());
        QVERIFY(onlineCheckEnabled.load());
        QVERIFY(!Button(*dialog, "NewHong")->isHidden());
        QVERIFY(Button(*dialog, "NewHong")->isEnabled());
        QVERIFY(Button(*dialog, "CloseButton")->isEnabled());
    }

    // Back to the built program folder once the scratch one is gone.
    struct BuiltFolderAfterwards
    {
        ~BuiltFolderAfterwards() { ProgramFolder::UseBuilt(); }
    } builtFolderAfterwards;
    // Every program-wide value at its start, again once the dialog is gone.
    ProgramGlobalsScope globals;
    // Members go in reverse order: the dialog first, then the folder, the world and the
    // program-wide values, and last the switch to the built folder. Moving a line changes what is
    // still there when the dialog is destroyed.
    SimWorldScope sim;
    ScratchProgramFolder folder;
    std::unique_ptr<UpDateRepair> dialog;
};

// Listens from the moment it is made, so tests create it after their preparations. The hub comes
// first because the spies below are initialised from it.
struct Spies
{
    PostMsg *hub = PostMsg::GetInstance();
    QSignalSpy autoRepair{hub, &PostMsg::SigAutoRepair};
    QSignalSpy progress{hub, &PostMsg::SigAutoRepairProgress};
    QSignalSpy updateButton{hub, &PostMsg::SigUpDateButton};
    QSignalSpy states{hub, &PostMsg::SigProgress};
};

} // namespace

// Drives the repair dialog from three sides: direct calls for its views, signals on the PostMsg
// hub for progress and checks, and button clicks for whole repairs. Tests that flash build a
// Scene, set up the simulated state, start and then call Settle, since the flashing can go on
// after the start returns. The outcome is read from several places that must agree: the signals
// seen, the stored record, the firmware in the simulated devices and the dialog's own widgets. The
// _data functions hold the cases for the test of the same name.
class TestUpDateRepair : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void views_data()
    {
        QTest::addColumn<QString>("view");
        // Shown: start, cancel, close, status, bar; then start text, status text.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("status");
        QTest::newRow("reset") << "reset" << "11110" << false << Update("DialogUpgradeStart") << QString();
        QTest::newRow("ready") << "ready" << "11110" << true << Update("DialogUpgradeStart")
                               << Home("ReadyUpdate");
        QTest::newRow("not ready") << "not ready" << "11110" << true << Common("OK") << "kept";
        // Here and above, kept and unchanged are the marker texts that views() sets beforehand; a
        // row that names one says the view leaves that text alone.
        QTest::newRow("upgrading") << "upgrading" << "00111" << false << "unchanged" << Home("WarnUpdate");
    }

    void views()
    {
        QFETCH(QString, view);
        QFETCH(QString, shown);
        QFETCH(bool, enabled);
        QFETCH(QString, startText);
        QFETCH(QString, status);
        UpDateRepair dialog;
        // The buttons start disabled and the bar at 40, so a view that enables or resets them can
        // be told from one that does nothing.
        Button(dialog, "NewHong")->setEnabled(false);
        Button(dialog, "CloseButton")->setEnabled(false);
        Button(dialog, "NewHong_2")->setText("unchanged");
        dialog.SetStatusText("kept");
        Bar(dialog)->setValue(40);
        if (view == "reset")
            dialog.ResetView();
        else if (view == "ready")
            dialog.ShowReadyView();
        else if (view == "not ready")
            dialog.ShowNotReadyView();
        else
            dialog.ShowUpgradingView();

        const QList<QWidget *> widgets = {Button(dialog, "NewHong_2"), Button(dialog, "NewHong"),
                                          Button(dialog, "CloseButton"), dialog.findChild<QLabel *>("ToolText_2"),
                                          Bar(dialog)};
        // isHidden is asked instead of isVisible because the dialog itself is never shown here,
        // and isVisible would be false for its children whatever the view.
        for (int i = 0; i < widgets.size(); ++i)
            QCOMPARE(!widgets.at(i)->isHidden(), shown.at(i) == '1');
        // The reset view leaves the enabled state alone.
        QCOMPARE(Button(dialog, "NewHong")->isEnabled(), enabled);
        QCOMPARE(Button(dialog, "CloseButton")->isEnabled(), enabled);
        QCOMPARE(Button(dialog, "NewHong_2")->text(), startText);
        QCOMPARE(Status(dialog), status);
        if (view == "reset") {
            QCOMPARE(Bar(dialog)->value(), 0);
            QCOMPARE(Button(dialog, "NewHong")->text(), Common("Cancel"));
        }
        // Setting a button's text replaces its shortcut in Qt, so the views have to leave Return
        // and Escape in place after changing the texts.
        QCOMPARE(Button(dialog, "NewHong_2")->shortcut(), QKeySequence(Qt::Key_Return));
        QCOMPARE(Button(dialog, "NewHong")->shortcut(), QKeySequence(Qt::Key_Escape));
    }

    void progressStates_data()
    {
        QTest::addColumn<int>("state");
        // Shown afterwards: start, cancel; the start text, status, bar, close and cancel enabled.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("bar");
        QTest::addColumn<bool>("enabled");
        // The bar starts at 20 and the signal carries 37. State 0 takes the 37, states 2, 4 and 5
        // set 100, 0 and 50, and the rest keep 20.
        QTest::newRow("0 progress") << 0 << "00" << "Start" << Home("WarnUpdate") << 37 << false;
        QTest::newRow("1 failure") << 1 << "11" << Common("OK") << Update("DialogUpgradeFail") << 20 << true;
        QTest::newRow("2 success") << 2 << "11" << Common("OK") << Update("DialogUpgradeSuccess") << 100 << true;
        QTest::newRow("3") << 3 << "00" << "Start" << Home("WarnUpdate") << 20 << false;
        QTest::newRow("4") << 4 << "00" << "Start" << Home("WarnUpdate") << 0 << false;
        QTest::newRow("5 wrong mouse") << 5 << "11" << Common("OK") << Update("DialogUpgradeFail") << 50 << true;
        QTest::newRow("6 repair failure") << 6 << "01" << "Start" << Update("DialogUpgradeFail") << 20 << true;
        QTest::newRow("other") << 7 << "00" << "Start" << Home("WarnUpdate") << 20 << false;
    }

    void progressStates()
    {
        QFETCH(int, state);
        QFETCH(QString, shown);
        QFETCH(QString, startText);
        QFETCH(QString, status);
        QFETCH(int, bar);
        QFETCH(bool, enabled);
        UpDateRepair dialog;
        dialog.ShowUpgradingView();
        Button(dialog, "NewHong_2")->setText("Start");
        Bar(dialog)->setValue(20);
        // Sent through the hub and checked without an event loop in between, so the dialog must
        // react within the call.
        PostMsg::GetInstance()->EmitSigProgress(37, state);
        QCOMPARE(!Button(dialog, "NewHong_2")->isHidden(), shown.at(0) == '1');
        QCOMPARE(!Button(dialog, "NewHong")->isHidden(), shown.at(1) == '1');
        QCOMPARE(Button(dialog, "NewHong_2")->text(), startText);
        QCOMPARE(Status(dialog), status);
        QCOMPARE(Bar(dialog)->value(), bar);
        QCOMPARE(Button(dialog, "CloseButton")->isEnabled(), enabled);
        QCOMPARE(Button(dialog, "NewHong")->isEnabled(), enabled);
    }

    void repairCheck_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("world");
        QTest::addColumn<QStringList>("bootMode");
        QTest::addColumn<QStringList>("unplugged");
        QTest::addColumn<bool>("images");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("status");
        const QStringList none;
        const QStringList rx = {"rx25"};
        // One case for each thing the dialog can be left to say.
        QTest::newRow("receiver in boot mode") << "211,4,7,25" << none << rx << none << true << true
                                               << Home("ReadyUpdate");
        // The extra device has the id rx25b. Two receivers in boot mode fit the one record, and
        // the check refuses instead of picking one.
        QTest::newRow("two in boot mode") << "211,4,7,25" << QStringList{"second receiver"}
                                          << QStringList{"rx25", "rx25b"} << none << true << false
                                          << Home("SameDevice");
        QTest::newRow("none in boot mode, none plugged") << "211,4,7,25" << none << none << rx << true << false
                                                         << Home("NotDevice");
        QTest::newRow("no image") << "211,4,7,25" << none << rx << none << false << false << Home("ErrorFile");
        // This case and the next have the same devices in the same state; the record's first field
        // alone decides between the two texts.
        QTest::newRow("nothing listed, receiver record")
            << "211,4,7,25" << none << QStringList{"rx25", "mouse25"} << none << true << false << Home("NoUSB");
        QTest::newRow("nothing listed, mouse record")
            << "210,4,7,25" << none << QStringList{"rx25", "mouse25"} << none << true << false
            << Home("NoRecieve");
        QTest::newRow("two wired mice") << "211,4,7,25" << QStringList{"second mouse"} << rx << none << true
                                        << false << Home("MultiMouse");
        // A record needs four fields. With three the check treats it as no record, so the texts
        // from ResetView stay.
        QTest::newRow("three fields") << "211,4,7" << none << rx << none << true << false << QString();
    }

    // The view a repair check leaves: ready, or the not-ready view with the
    // reason; without a record the view stays.
    void repairCheck()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, world);
        QFETCH(QStringList, bootMode);
        QFETCH(QStringList, unplugged);
        QFETCH(bool, images);
        QFETCH(bool, ready);
        QFETCH(QString, status);
        Scene scene(World(world));
        if (!images) {
            QVERIFY(scene.folder.RemoveBin());
        }
        WriteRecordText(record);
        for (const QString &id : bootMode)
            QVERIFY(HidSim_SetBootMode(id.toUtf8().constData(), true));
        for (const QString &id : unplugged)
            QVERIFY(HidSim_SetPlugged(id.toUtf8().constData(), false));
        scene.Scan();

        PostMsg::GetInstance()->EmitSigRepairCheckUpdate();
        UpDateRepair &dialog = *scene.dialog;
        QCOMPARE(Status(dialog), status);
        // Of the outcomes here, only the not-ready view puts OK on the start button. An empty
        // status means the check changed nothing, so the start text from ResetView is still there.
        const QString expectedStart = ready ? Update("DialogUpgradeStart")
                                            : status.isEmpty() ? Update("DialogUpgradeStart") : Common("OK");
        QCOMPARE(Button(dialog, "NewHong_2")->text(), expectedStart);
        QVERIFY(!Button(dialog, "NewHong")->isHidden());
        QVERIFY(Bar(dialog)->isHidden());
    }

    void twoStageRepair_data()
    {
        QTest::addColumn<bool>("mouseRecord");
        QTest::newRow("the receiver failed") << false;
        QTest::newRow("the mouse failed") << true;
    }

    // The receiver always goes first, then the mouse.
    void twoStageRepair()
    {
        // Both rows expect the same result: whichever part failed, both are flashed and the record
        // is cleared.
        QFETCH(bool, mouseRecord);
        Scene scene;
        if (mouseRecord) {
            QVERIFY(UpgradeRecords::WriteUpdateFailInfo(210, 4, 7, 25));
            HidSim_SetBootMode("mouse25", true);
            scene.Scan();
        } else {
            scene.FailedReceiver();
        }
        Spies spies;
        QSignalSpy newVersion(PostMsg::GetInstance(), &PostMsg::SigSetNewVer);
        QVERIFY(scene.dialog->CheckRepairState());
        scene.dialog->ShowReadyView();
        Button(*scene.dialog, "NewHong_2")->click();
        // Checked before Settle handles events, so the click itself must set the flag and switch
        // the online check off.
        QVERIFY(UiState::Instance().IsRepairRunning());
        QVERIFY(!onlineCheckEnabled.load());
        QVERIFY(!Bar(*scene.dialog)->isHidden());
        scene.Settle();

        // Each stage fills half the bar. Steps of 10 become 0, 5 up to 50 for the receiver and 50,
        // 55 up to 100 for the mouse, which makes 22 values with 50 in them twice.
        QList<int> expected;
        for (int percent = 0; percent <= 100; percent += 10)
            expected << percent / 2;
        for (int percent = 0; percent <= 100; percent += 10)
            expected << percent / 2 + 50;
        QCOMPARE(Ints(spies.progress), expected);
        // Only the end of the second stage reports.
        QCOMPARE(Ints(spies.autoRepair), QList<int>{0});
        QCOMPARE(Bools(spies.updateButton), QList<bool>{true});
        // State 2 comes once, at the very end; a report after the first stage would show success
        // with the mouse still to do.
        QCOMPARE(ProgressStates(spies.states), QList<int>{2});
        QCOMPARE(Record(), QString());
        QCOMPARE(Firmware("rx25"), int(newReceiverVersion));
        QCOMPARE(Firmware("mouse25"), int(newMouseVersion));
        QVERIFY(!InBootMode("rx25"));
        QVERIFY(!InBootMode("mouse25"));
        QCOMPARE(Status(*scene.dialog), Update("DialogUpgradeSuccess"));
        QCOMPARE(Bar(*scene.dialog)->value(), 100);
        scene.VerifyUsable();
        // Both starts came from the GUI thread, never from the library's.
        const QList<HidSimCall> starts = SimCallLog::Calls("UsbUpgrade_Start");
        QCOMPARE(starts.size(), 2);
        for (const HidSimCall &call : starts)
            QCOMPARE(call.threadId, HidSim_ThreadId());

        // Closing at 100 asks for the new versions.
        Button(*scene.dialog, "NewHong")->click();
        QCOMPARE(newVersion.size(), 1);
    }

    void aFailedMouseStageLeavesAMouseRecord()
    {
        Scene scene;
        scene.FailedReceiver();
        QVERIFY(HidSim_FailUpgradeAt("mouse25", 30));
        Spies spies;
        QVERIFY(scene.dialog->CheckRepairState());
        scene.dialog->StartFirmwareUpgrade();
        scene.Settle();

        // The record began with 211 for the receiver. That part is now done, so the record has to
        // name the mouse instead, or a later repair would look for the wrong part.
        QCOMPARE(Record(), QString("210,4,7,25"));
        QCOMPARE(Ints(spies.autoRepair), QList<int>{1});
        QCOMPARE(Bools(spies.updateButton), QList<bool>{false});
        QCOMPARE(ProgressStates(spies.states), QList<int>{6});
        // The last step before the failure at 30 is 20, so the last percentage sent is 50 + 20 / 2
        // = 60.
        QCOMPARE(Ints(spies.progress).last(), 50 + 20 / 2);
        QCOMPARE(Firmware("rx25"), int(newReceiverVersion));
        QVERIFY(InBootMode("mouse25"));
        QCOMPARE(Status(*scene.dialog), Update("DialogUpgradeFail"));
        scene.VerifyUsable();
    }

    void deadEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QList<bool>>("updateButton");
        QTest::addColumn<QString>("status");
        QTest::newRow("receiver start refused")
            << "refuse rx25" << "211,4,7,25" << QList<bool>{false} << Update("DialogUpgradeFail");
        // The receiver is done by then and this scene never put the mouse in boot mode, so no
        // record is left although the status reports a failure.
        QTest::newRow("mouse start refused")
            << "refuse mouse25" << QString() << QList<bool>{true} << Update("DialogUpgradeFail");
        QTest::newRow("end before the start returns")
            << "at once" << QString() << QList<bool>{true} << Update("DialogUpgradeSuccess");
        QTest::newRow("the images vanished") << "no image" << "211,4,7,25" << QList<bool>{false}
                                             << Home("ErrorFile");
    }

    void deadEnds()
    {
        QFETCH(QString, how);
        QFETCH(QString, record);
        QFETCH(QList<bool>, updateButton);
        QFETCH(QString, status);
        Scene scene;
        scene.FailedReceiver();
        QVERIFY(scene.dialog->CheckRepairState());
        // The word refuse and its blank take seven characters, so mid(7) leaves the device id:
        // "refuse mouse25" gives mouse25. The image folder is removed after the check has passed,
        // which puts the loss between check and start.
        if (how.startsWith("refuse"))
            QVERIFY(HidSim_RefuseUpgrade(how.mid(7).toUtf8().constData(), 1));
        else if (how == "at once")
            HidSim_SetUpgradeFinishAtOnce(true);
        else
            QVERIFY(scene.folder.RemoveBin());
        Spies spies;
        scene.dialog->StartFirmwareUpgrade();
        scene.Settle();

        QCOMPARE(Record(), record);
        QCOMPARE(Bools(spies.updateButton), updateButton);
        QCOMPARE(Status(*scene.dialog), status);
        scene.VerifyUsable();
        // Closing works and does not count as a success at 100.
        Button(*scene.dialog, "NewHong")->click();
        QVERIFY(scene.dialog->isHidden());
    }

    void unpluggedMidFlashThenRepairedInBootMode()
    {
        Scene scene;
        scene.FailedReceiver();
        // Breaks the first stage at 40. The receiver's record stays as it was, since that part
        // still needs the repair.
        QVERIFY(HidSim_UnplugDuringUpgrade("rx25", 40));
        QVERIFY(scene.dialog->CheckRepairState());
        scene.dialog->StartFirmwareUpgrade();
        scene.Settle();
        QCOMPARE(Record(), QString("211,4,7,25"));
        QCOMPARE(Status(*scene.dialog), Update("DialogUpgradeFail"));
        scene.VerifyUsable();

        // Plugged back, it is still in its boot loader: the next check finds
        // it and the repair succeeds.
        QVERIFY(HidSim_SetPlugged("rx25", true));
        QVERIFY(InBootMode("rx25"));
        scene.Scan();
        // Clears the failure text and the bar first, so the ready text that follows can come from
        // the new check alone.
        scene.dialog->ResetView();
        PostMsg::GetInstance()->EmitSigRepairCheckUpdate();
        QCOMPARE(Status(*scene.dialog), Home("ReadyUpdate"));
        Button(*scene.dialog, "NewHong_2")->click();
        scene.Settle();
        QCOMPARE(Record(), QString());
        QCOMPARE(Firmware("rx25"), int(newReceiverVersion));
        QCOMPARE(Status(*scene.dialog), Update("DialogUpgradeSuccess"));
    }

    // The main window's road: no check, the image its caller queued.
    void startUpgradeFlashesTheQueuedImage_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("record");
        QTest::newRow("success") << false << QString();
        QTest::newRow("failure") << true << "211,4,7,25";
    }

    void startUpgradeFlashesTheQueuedImage()
    {
        QFETCH(bool, fail);
        QFETCH(QString, record);
        // A receiver without a mouse, so the upgrade has a single image to flash and one result to
        // report.
        Scene scene(R"({"receivers": [{"id": "rx25", "kind": 1, "vid": "3A1F", "pid": "0F14",
                        "cid": 7, "mid": 25}], "mice": []})");
        scene.Scan();
        if (fail)
            QVERIFY(HidSim_FailUpgradeAt("rx25", 60));
        // Puts the image in the queue that StartUpgrade works from; the name, cid and mid are
        // those of the file WriteImages made.
        QVERIFY(ScanFirmwareImages(FirmwareScanForm::Repair, 211, "v1.00", "V25_RX4K", 7, 25));
        Spies spies;
        scene.dialog->StartUpgrade(1);
        scene.Settle();
        QCOMPARE(Firmware("rx25"), fail ? 0x0100 : int(newReceiverVersion));
        // No record was written beforehand, so the one expected on failure comes from the failed
        // flash itself.
        QCOMPARE(Record(), record);
        QCOMPARE(Ints(spies.autoRepair), QList<int>{fail ? 1 : 0});
        scene.VerifyUsable();
    }

    void startUpgradeWithoutAQueuedImage()
    {
        Scene scene;
        // The queue is program-wide, so it is emptied here instead of being taken as empty.
        UpgradeState::ClearRepairImages();
        scene.dialog->StartUpgrade(1);
        QCOMPARE(Status(*scene.dialog), Home("ErrorFile"));
        // Checked without Settle: the refusal happens inside StartUpgrade, before the library is
        // asked to flash anything.
        QVERIFY(SimCallLog::Calls("UsbUpgrade_Start").isEmpty());
        scene.VerifyUsable();
    }

    void closeAndStartRules_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("bar"); // -1: hidden
        QTest::addColumn<bool>("devicePage");
        QTest::addColumn<bool>("progressSeen");
        QTest::addColumn<QString>("emitted");
        QTest::addColumn<bool>("closes");
        // A bar at 100 stands for a finished upgrade, and closing then asks for the new versions;
        // at 60 an open device page brings the main page signal instead, and without that page
        // nothing is sent.
        QTest::newRow("close at 100") << "CloseButton" << 100 << false << false << "SetNewVer" << true;
        QTest::newRow("close at 60, device page") << "NewHong" << 60 << true << false << "ChangeMain" << true;
        QTest::newRow("close at 60, no page") << "NewHong" << 60 << false << false << "" << true;
        QTest::newRow("close, bar hidden") << "CloseButton" << -1 << true << false << "" << true;
        // With progress seen, the click neither closes the dialog nor sends a signal, so a running
        // flash keeps its window.
        QTest::newRow("close while packets come") << "CloseButton" << 60 << true << true << "" << false;
        QTest::newRow("start at 100") << "NewHong_2" << 100 << false << false << "SetNewVer" << true;
        // Start at 100 acts like close; here, with a device page open, it hands the work on by
        // signal and the dialog stays.
        QTest::newRow("start, device page") << "NewHong_2" << -1 << true << false << "UpdateStart" << false;
    }

    void closeAndStartRules()
    {
        QFETCH(QString, button);
        QFETCH(int, bar);
        QFETCH(bool, devicePage);
        QFETCH(bool, progressSeen);
        QFETCH(QString, emitted);
        QFETCH(bool, closes);
        Scene scene;
        UpDateRepair &dialog = *scene.dialog;
        dialog.ShowReadyView();
        dialog.show();
        if (bar >= 0) {
            Bar(dialog)->show();
            Bar(dialog)->setValue(bar);
        }
        DeviceLinkState::MarkDevicePageOpen(devicePage);
        UpgradeState::MarkRepairProgressSeen(progressSeen);
        PostMsg *hub = PostMsg::GetInstance();
        QSignalSpy newVersion(hub, &PostMsg::SigSetNewVer);
        QSignalSpy mainPage(hub, &PostMsg::SigChangeMainDialog);
        QSignalSpy start(hub, &PostMsg::SigUpdateStart);
        // Builds the slot's name from the button's, such as on_NewHong_clicked, and calls it
        // directly, so the rule is tested whether or not the button is enabled.
        QMetaObject::invokeMethod(&dialog, ("on_" + button + "_clicked").toUtf8().constData());

        QCOMPARE(newVersion.size(), emitted == "SetNewVer" ? 1 : 0);
        QCOMPARE(mainPage.size(), emitted == "ChangeMain" ? 1 : 0);
        if (emitted == "ChangeMain")
            QCOMPARE(mainPage.first().first().toInt(), 0);
        QCOMPARE(start.size(), emitted == "UpdateStart" ? 1 : 0);
        QCOMPARE(dialog.isHidden(), closes);
        // Handing the start to the settings page flashes nothing here.
        QVERIFY(SimCallLog::Calls("UsbUpgrade_Start").isEmpty());
    }

    void theProgramWideDialog()
    {
        UpDateRepair *dialog = updateRepairDialog();
        QVERIFY(dialog);
        QCOMPARE(updateRepairDialog(), dialog);
        QVERIFY(dialog->isHidden());
        QVERIFY(!dialog->parent());
        QVERIFY(!UiState::Instance().IsRepairDialogVisible());
        dialog->show();
        QVERIFY(UiState::Instance().IsRepairDialogVisible());
        Button(*dialog, "CloseButton")->click();
        QVERIFY(!UiState::Instance().IsRepairDialogVisible());

        // A short-lived one says nothing about its visibility.
        UpDateRepair other;
        other.show();
        QVERIFY(!UiState::Instance().IsRepairDialogVisible());
    }

    // The whole road: the device list offers the repair, the program-wide
    // dialog repairs both parts while hot-plug reports come in, and the
    // offer goes.
    void fromTheDeviceListOffer()
    {
        // Made first so that it outlives the scene and the list; it notes modal dialogs, and the
        // test ends by checking that none appeared.
        ModalAnswerer answerer;
        Scene scene;
        scene.FailedReceiver();
        DialogChange list;
        list.show();
        auto *offer = list.findChild<QAbstractButton *>("Repair");
        QVERIFY(!offer->isHidden());
        QTest::mouseClick(offer, Qt::LeftButton);

        // Not scene.dialog: the offer opens the program-wide dialog, so the checks follow that
        // one.
        UpDateRepair &repair = *updateRepairDialog();
        QVERIFY(repair.isVisible());
        QVERIFY(UiState::Instance().IsRepairDialogVisible());
        QCOMPARE(Status(repair), Home("ReadyUpdate"));
        // Made once the dialog is open, so a check signal sent while opening it is not counted.
        QSignalSpy lookAgain(PostMsg::GetInstance(), &PostMsg::SigRepairCheckUpdate);
        QTest::mouseClick(Button(repair, "NewHong_2"), Qt::LeftButton);
        QVERIFY(UiState::Instance().IsRepairRunning());
        scene.Settle();
        // Settle returns once the repair flag is down; events posted at that moment still need a
        // turn before the list is checked.
        QCoreApplication::processEvents();
        // The devices left and came back meanwhile; the list let the running
        // repair be.
        QVERIFY(SimCallLog::Calls("UsbChangedCallback").size() >= 3);
        QCOMPARE(lookAgain.size(), 0);

        QCOMPARE(Status(repair), Update("DialogUpgradeSuccess"));
        QVERIFY(offer->isHidden());
        QCOMPARE(Record(), QString());
        QCOMPARE(Firmware("rx25"), int(newReceiverVersion));
        QCOMPARE(Firmware("mouse25"), int(newMouseVersion));
        // The list sees both devices again: the receiver as the mouse's twin.
        QCOMPARE(scannedDevices.size(), 2);
        QCOMPARE(cardDevices.size(), 1);
        QTest::mouseClick(Button(repair, "NewHong"), Qt::LeftButton);
        QVERIFY(!repair.isVisible());
        QVERIFY(!UiState::Instance().IsRepairDialogVisible());
        QVERIFY(answerer.Records().isEmpty());
    }

    void textsFollowTheLanguage()
    {
        LanguageState::Use(2);
        UpDateRepair dialog;
        QCOMPARE(dialog.findChild<QLabel *>("ToolText")->text(), LanguageText(homeTexts, 2, "WarnUpdate"));
        dialog.ResetView();
        QCOMPARE(Button(dialog, "NewHong")->text(), LanguageText(commonTexts, 2, "Cancel"));
        // No call of Use(1) comes with it: the signal alone must change the texts on screen and
        // those a later view sets.
        PostMsg::GetInstance()->EmitSigAllLanguage(1);
        QCOMPARE(dialog.findChild<QLabel *>("ToolText")->text(), LanguageText(homeTexts, 1, "WarnUpdate"));
        dialog.ShowReadyView();
        QCOMPARE(Status(dialog), LanguageText(homeTexts, 1, "ReadyUpdate"));
        QCOMPARE(Button(dialog, "NewHong_2")->text(), LanguageText(updateTexts, 1, "DialogUpgradeStart"));
        // Home, Update and Common look up language 0, so both the program-wide language and the
        // listening dialogs go back to it.
        LanguageState::Use(0);
        PostMsg::GetInstance()->EmitSigAllLanguage(0);
    }

};

QTEST_MAIN(TestUpDateRepair)
#include "tst_updaterepair.moc"
