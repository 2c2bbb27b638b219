// The firmware upgrade's decisions without a page, against the simulated
// devices: the stage progress rule, the boot-device count, the settings
// check in every case it refuses, whole runs of the settings page's parts
// (which image goes to the library, the bar, how the run ends), and the
// repair's check.

#include <QTest>

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FirmwareImageBytes.h"
#include "ProgramFolder.h"
#include "ScratchProgramFolder.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"
#include "UpgradeWorld.h"
#include "core/device/DeviceGlobals.h"
#include "core/protocol/DeviceKinds.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DeviceListScan.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "core/upgrade/FirmwareImageList.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/upgrade/UiState.h"
#include "core/upgrade/UpgradePlan.h"
#include "core/upgrade/UpgradeRecords.h"
#include "core/files/UserFolderTree.h"
#include "core/files/UserRegistry.h"
#include "platform/hidusb/HIDUsbControl.h"

#include <QSignalSpy>

#include <memory>

namespace {

using namespace UpgradeWorld;

// The two types name the part of a plan that a call is about: versions are stored, parts begun and
// steps taken by image type.
constexpr int mouseType = FirmwareImageHeader::mouseImageType;
constexpr int receiverType = FirmwareImageHeader::receiverImageType;

QString Text(int version)
{
    return VersionText(version);
}

// The bar's values while a stage runs from one mark to another: the
// simulated library reports every ten percent.
QList<int> Bar(int from, int to)
{
    // Both ends are included, which makes eleven values: Bar(0, 50) is 0, 5, 10 and so on to 50.
    // Joining it to Bar(50, 100) therefore holds 50 twice, once as the end of the receiver's half
    // and once as the start of the mouse's.
    QList<int> values;
    for (int tenth = 0; tenth <= 10; ++tenth)
        values << from + tenth * (to - from) / 10;
    return values;
}

// The built program folder again once a scratch one (declared after this)
// has gone.
struct BuiltFolderAfterwards
{
    // Working in the destructor also covers a test that a failed QVERIFY leaves early, so the next
    // row finds the built folder again.
    ~BuiltFolderAfterwards() { ProgramFolder::UseBuilt(); }
};

// One plan on an opened device: the world, the records as the device page's
// enumeration leaves them, every other program-wide value at its start.
struct PlanScene
{
    // The members are built before this body runs, so the simulated world already exists when the
    // devices are selected. The selected device is passed apart from the found ones because the
    // found list may be empty.
    PlanScene(const QByteArray &world, const QList<DeviceAllInfo> &found, const DeviceAllInfo &selected)
        : sim(world)
    {
        UserFolderTree::Create();
        DeviceLinkState::Select(selected);
        DeviceLinkState::UseFoundDevices(found);
        DeviceLinkState::UsePath(selected.path.toLocal8Bit());
    }

    ~PlanScene()
    {
        // The result is kept and checked last: QVERIFY returns on failure, and checking here would
        // skip the reset of the simulated library and leave its events to the next test.
        const bool recordRemoved = UpgradeRecords::RemoveUpdateFailInfo();
        HidSim_Reset();
        QCoreApplication::processEvents();
        QVERIFY(recordRemoved);
    }

    void Settle()
    {
        // The library has to be idle first; only then are the events it posted complete, and
        // delivering them lets the next step see the results of the last one.
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A started part stepped as its timer would, the library's packets
    // delivered between steps, up to its end step; the part's end taken as
    // the page takes it. The warning reason of a part without one device.
    UpgradeReason RunPart(int imageType)
    {
        UpgradeReason warning = UpgradeReason::None;
        // The limit turns a part that never reaches its end step into a failure instead of an
        // endless loop.
        for (int tick = 0; tick < 60; ++tick) {
            Settle();
            // The plan itself says which step is due, and the version is read anew on each tick.
            const UpgradePlan::StepOutcome outcome = plan.Step(plan.StepDue(), imageType, plan.Version(imageType));
            if (outcome == UpgradePlan::StepOutcome::EndOfPart) {
                // The end step is the one outcome that also needs EndPart, and it comes before
                // FinishPart.
                plan.EndPart(imageType);
                plan.FinishPart(imageType);
                return warning;
            }
            // Other outcomes that did something are passed to FinishPart as well, but the loop
            // goes on: the part is over only at its end step.
            if (outcome != UpgradePlan::StepOutcome::Nothing)
                plan.FinishPart(imageType);
            // The reason is read after FinishPart and kept, since the ticks that follow until the
            // end step bring other outcomes.
            if (outcome == UpgradePlan::StepOutcome::NoSingleDevice)
                warning = plan.PartWarning();
        }
        // QVERIFY and QFAIL contain a plain return and do not compile in a function that returns a
        // value, so the failure is recorded directly.
        QTest::qFail("the part did not end", __FILE__, __LINE__);
        return warning;
    }

    // Every value core keeps at its start, again once the scene is gone.
    CoreGlobalsScope globals;
    // Members are destroyed in reverse order: the plan goes first, while its simulated world still
    // stands, and the globals are put back last.
    SimWorldScope sim;
    UpgradePlan plan;
};

} // namespace

// The data tables store their cells through Qt's meta-type system, so these types are declared to
// it, outside the unnamed namespace and before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(DeviceAllInfo)
Q_DECLARE_METATYPE(QList<DeviceAllInfo>)
Q_DECLARE_METATYPE(UpgradeReason)

class TestUpgradePlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuilt(); }

    void stageProgress_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("stageCount");
        QTest::addColumn<int>("stage");
        QTest::addColumn<int>("bar");
        // With a single stage the percentage is the bar's value whichever stage runs; this row and
        // the next differ in the stage alone.
        QTest::newRow("one stage, receiver") << 40 << 1 << 0 << 40;
        QTest::newRow("one stage, mouse") << 40 << 1 << 1 << 40;
        QTest::newRow("one stage, full") << 100 << 1 << 1 << 100;
        QTest::newRow("two, receiver") << 40 << 2 << 0 << 20;
        // Halving drops the fraction, 99 / 2 = 49, so the receiver's half reaches 50 only when the
        // receiver is done.
        QTest::newRow("two, receiver halves down") << 99 << 2 << 0 << 49;
        QTest::newRow("two, receiver done") << 100 << 2 << 0 << 50;
        QTest::newRow("two, mouse starts at half") << 0 << 2 << 1 << 50;
        // The mouse's half starts at 50 and adds half its own percentage: 50 + 40 / 2 = 70.
        QTest::newRow("two, mouse") << 40 << 2 << 1 << 70;
        QTest::newRow("two, mouse done") << 100 << 2 << 1 << 100;
    }

    void stageProgress()
    {
        QFETCH(int, percent);
        QFETCH(int, stageCount);
        QFETCH(int, stage);
        QFETCH(int, bar);
        QCOMPARE(UpgradeRules::StageProgress(percent, stageCount, stage), bar);
    }

    // The library is only ever asked about a queued image.
    void bootDeviceCount()
    {
        SimWorldScope sim(World(shippedMouse, 0x0102));
        FirmwareImageList images;
        // With an empty list the count is 0 without a library call, and StartFlashing below
        // likewise returns false before it starts anything.
        QCOMPARE(UpgradeRules::CountBootDevices(images, 5), 0);
        QVERIFY(SimCallLog::Calls("UsbUpgradeC_FindBootDevices").isEmpty());
        QByteArray kept;
        QVERIFY(!UpgradeRules::StartFlashing(images, &DongleUpgradeCallback, &kept));
        QVERIFY(SimCallLog::Calls("UsbUpgrade_Start").isEmpty());

        QVERIFY(images.Queue(FirmwareImageBytes::Make(shippedReceiver, receiverType, 7, 25, "V25_RX4K")));
        // Again 0, but for another reason: the library is now asked and finds no device in boot
        // mode. The call count at the end tells the two zeros apart.
        QCOMPARE(UpgradeRules::CountBootDevices(images, 5), 0);
        QVERIFY(HidSim_SetBootMode("rx25", true));
        QCOMPARE(UpgradeRules::CountBootDevices(images, 5), 1);
        // One call for each count made after the image was queued; the count on the empty list
        // added none.
        QCOMPARE(SimCallLog::Calls("UsbUpgradeC_FindBootDevices").size(), 2);
    }

    void check_data()
    {
        QTest::addColumn<QByteArray>("world");
        QTest::addColumn<QList<DeviceAllInfo>>("found");
        // Four fields: image type, rate class, CID and model. In "211,4,7,25" the failed part is a
        // receiver of rate class 4, and rows that vary one field show which of them Check
        // compares.
        QTest::addColumn<QString>("record");   // UpdateFailInfo; empty: none
        QTest::addColumn<QStringList>("boot"); // devices put in boot mode
        QTest::addColumn<bool>("bin");
        QTest::addColumn<UpgradeReason>("reason");
        QTest::addColumn<int>("bootCalls");
        QTest::addColumn<int>("stages"); // when ready

        // The found entries below carry the same versions as this world, v1.07 for 0x0107 and
        // v1.02 for 0x0102, so what the plan is told agrees with the simulated devices.
        const QByteArray older = World(0x0107, 0x0102);
        const QByteArray current = World(shippedMouse, shippedReceiver);
        const QByteArray twoReceivers = World(0x0107, 0x0102, {"second receiver"});
        const DeviceAllInfo cable = Cable("v1.07");
        const DeviceAllInfo receiver = Receiver("v1.02");
        // The same simulated mouse, but listed as model 21, which does not match the model 25 of
        // the failure records.
        const DeviceAllInfo otherCable = Cable("v2.00", "mouse25", 21);
        const QStringList none;
        using R = UpgradeReason;

        QTest::newRow("none") << older << QList<DeviceAllInfo>{} << "" << none << true << R::Error << 0 << 0;
        QTest::newRow("one wired, no record") << older << QList<DeviceAllInfo>{cable} << "" << none << true
                                              << R::NoReceiver << 0 << 0;
        // Without a failure record both devices are needed, and the reason names the missing one:
        // a receiver alone gives NoUsb, a cabled mouse alone gives NoReceiver.
        QTest::newRow("one receiver, no record") << older << QList<DeviceAllInfo>{receiver} << "" << none << true
                                                 << R::NoUsb << 0 << 0;
        // Repairing a receiver needs the cabled mouse in the list. A listed receiver does not
        // stand in for it, so the answer is NoUsb and the library is not asked.
        QTest::newRow("failed receiver, a receiver present") << older << QList<DeviceAllInfo>{receiver}
                                                             << "211,4,7,25" << none << true << R::NoUsb << 0 << 0;
        QTest::newRow("failed receiver, other model") << older << QList<DeviceAllInfo>{otherCable} << "211,4,7,25"
                                                      << none << true << R::NoUsb << 0 << 0;
        QTest::newRow("failed mouse, a mouse present") << older << QList<DeviceAllInfo>{cable} << "210,4,7,25"
                                                       << none << true << R::NoReceiver << 0 << 0;
        QTest::newRow("failed unknown part") << older << QList<DeviceAllInfo>{cable} << "212,4,7,25" << none << true
                                             << R::Error << 0 << 0;
        QTest::newRow("record of another CID") << older << QList<DeviceAllInfo>{cable} << "211,4,9,25" << none
                                               << true << R::Error << 0 << 0;
        // The receiver is in boot mode, yet without an image the library is not asked. The next
        // row gives the same reason after one call, so only bootCalls separates the two.
        QTest::newRow("failed receiver, no image") << older << QList<DeviceAllInfo>{cable} << "211,4,7,25"
                                                   << QStringList{"rx25"} << false << R::NoDevice << 0 << 0;
        QTest::newRow("failed receiver, boot count 0") << older << QList<DeviceAllInfo>{cable} << "211,4,7,25"
                                                       << none << true << R::NoDevice << 1 << 0;
        // Exactly one boot device lets the repair start, with two stages; none gives NoDevice and
        // two give SameDevice.
        QTest::newRow("failed receiver, boot count 1") << older << QList<DeviceAllInfo>{cable} << "211,4,7,25"
                                                       << QStringList{"rx25"} << true << R::None << 1 << 2;
        QTest::newRow("failed receiver, boot count 2") << twoReceivers << QList<DeviceAllInfo>{cable} << "211,4,7,25"
                                                       << QStringList{"rx25", "rx25b"} << true << R::SameDevice << 1
                                                       << 0;
        QTest::newRow("failed mouse, boot count 1") << older << QList<DeviceAllInfo>{receiver} << "210,4,7,25"
                                                    << QStringList{"mouse25"} << true << R::None << 1 << 2;
        QTest::newRow("two receivers") << twoReceivers << QList<DeviceAllInfo>{receiver, Receiver("v1.02", "rx25b")}
                                       << "" << none << true << R::NoUsb << 0 << 0;
        QTest::newRow("two of other models") << older << QList<DeviceAllInfo>{otherCable, receiver} << "" << none
                                             << true << R::NoReceiver << 0 << 0;
        // The last argument takes away the receiver's partner, and such a receiver counts as
        // missing even beside a cabled mouse.
        QTest::newRow("receiver without partner") << older
                                                  << QList<DeviceAllInfo>{cable, Receiver("v1.02", "rx25", false)}
                                                  << "" << none << true << R::NoReceiver << 0 << 0;
        QTest::newRow("both current") << current
                                      << QList<DeviceAllInfo>{Cable(Text(shippedMouse)), Receiver(Text(shippedReceiver))}
                                      << "" << none << true << R::NewestVersion << 0 << 0;
        QTest::newRow("both older") << older << QList<DeviceAllInfo>{cable, receiver} << "" << none << true
                                    << R::None << 0 << 2;
        // The stage count follows the parts that are older: two when both are, one when either is
        // current.
        QTest::newRow("only the receiver older")
            << World(shippedMouse, 0x0102) << QList<DeviceAllInfo>{Cable(Text(shippedMouse)), receiver} << "" << none
            << true << R::None << 0 << 1;
        QTest::newRow("only the mouse older")
            << World(0x0107, shippedReceiver) << QList<DeviceAllInfo>{cable, Receiver(Text(shippedReceiver))} << ""
            << none << true << R::None << 0 << 1;
        QTest::newRow("two receivers and a mouse")
            << twoReceivers << QList<DeviceAllInfo>{cable, receiver, Receiver("v1.02", "rx25b")} << "" << none << true
            << R::MultiDongle << 0 << 0;
        // The same entry listed twice counts as two mice; nothing merges duplicates in the found
        // list.
        QTest::newRow("two mice and a receiver") << older << QList<DeviceAllInfo>{cable, cable, receiver} << ""
                                                 << none << true << R::MultiMouse << 0 << 0;
    }

    // Each answer: for a refusal the reason, for a start the stages; the
    // library is asked about boot-mode devices only on the repair road.
    void check()
    {
        QFETCH(QByteArray, world);
        QFETCH(QList<DeviceAllInfo>, found);
        QFETCH(QString, record);
        QFETCH(QStringList, boot);
        QFETCH(bool, bin);
        QFETCH(UpgradeReason, reason);
        QFETCH(int, bootCalls);
        QFETCH(int, stages);
        BuiltFolderAfterwards builtAfterwards;
        std::unique_ptr<ScratchProgramFolder> scratch;
        // No image is written to this folder, so the plan finds none. It is declared before the
        // scene and therefore outlives it.
        if (!bin)
            scratch = std::make_unique<ScratchProgramFolder>();
        // Check needs a selected device even when none is found, and first() must not be called on
        // an empty list.
        PlanScene s(world, found, found.isEmpty() ? Cable("v1.07") : found.first());
        if (!record.isEmpty())
            QVERIFY(UpgradeRecords::WriteUpdateFailInfo(record.section(',', 0, 0).toInt(),
                                                        record.section(',', 1, 1).toInt(),
                                                        record.section(',', 2, 2).toInt(),
                                                        record.section(',', 3, 3).toInt()));
        for (const QString &id : boot)
            QVERIFY(HidSim_SetBootMode(qPrintable(id), true));
        // The versions the device page read of the devices present.
        for (const DeviceAllInfo &device : found)
            s.plan.SetVersion(device.wired ? mouseType : receiverType,
                              device.wired ? device.firmwareVersion : device.usbVersion);
        // Calls made while the world was set up are dropped, so bootCalls counts those of Check
        // alone.
        HidSim_ClearCalls();

        QCOMPARE(s.plan.Check(), reason);
        QCOMPARE(SimCallLog::Calls("UsbUpgradeC_FindBootDevices").size(), bootCalls);
        if (reason == UpgradeReason::None)
            QCOMPARE(upgradeStageCount, stages);
        // Going by the table, this is true only when nothing at all is due. In the row "only the
        // mouse older" the receiver is current, yet false is expected, because Check answers None
        // there.
        QCOMPARE(s.plan.ReceiverUpToDate(), reason == UpgradeReason::NewestVersion);
    }

    void runs_data()
    {
        QTest::addColumn<int>("mouseFirmware");
        QTest::addColumn<int>("receiverFirmware");
        QTest::addColumn<QString>("shownReceiver"); // empty: the receiver's own
        QTest::addColumn<QString>("between");       // what changes before the mouse's turn
        QTest::addColumn<QStringList>("flashed");
        QTest::addColumn<QList<int>>("bar");
        QTest::addColumn<UpgradeReason>("warning");
        QTest::addColumn<UpgradeReason>("end"); // what the dialog is left to show

        const QList<int> whole = Bar(0, 100);
        const QList<int> receiverHalf = Bar(0, 50);
        const QList<int> bothHalves = Bar(0, 50) + Bar(50, 100);
        using R = UpgradeReason;
        QTest::newRow("receiver only") << shippedMouse << 0x0102 << "" << "" << QStringList{"rx25"} << whole
                                       << R::None << R::None;
        QTest::newRow("mouse only") << 0x0107 << shippedReceiver << "" << "" << QStringList{"mouse25"} << whole
                                    << R::None << R::None;
        QTest::newRow("both") << 0x0107 << 0x0102 << "" << "" << QStringList{"rx25", "mouse25"} << bothHalves
                              << R::None << R::None;
        // The page shows v1.02 while the device already holds the shipped version, so Check counts
        // two stages. Once the receiver turns out to be current, the mouse gets the whole bar, 0
        // to 100, instead of its upper half.
        QTest::newRow("both due, the receiver current after all")
            << 0x0107 << shippedReceiver << "v1.02" << "" << QStringList{"mouse25"} << whole << R::None << R::None;
        // The receiver was flashed as the first of two stages, so the bar's last value is 50. The
        // run still ends with a success.
        QTest::newRow("both due, the mouse read anew as current")
            << 0x0107 << 0x0102 << "" << "mouse read anew" << QStringList{"rx25"} << receiverHalf << R::None
            << R::None;
        // The mouse part starts but finds no single device. Its warning is shown, while the end
        // reason stays None because the receiver was flashed.
        QTest::newRow("both due, two mice at the mouse's turn")
            << 0x0107 << 0x0102 << "" << "two mice" << QStringList{"rx25"} << receiverHalf << R::SameDevice
            << R::None;
        // Nothing is flashed, so there are no bar values and no success, and EndRun returns the
        // reason instead.
        QTest::newRow("the receiver current after all") << shippedMouse << shippedReceiver << "v1.02" << ""
                                                        << QStringList{} << QList<int>{} << R::None
                                                        << R::NewestVersion;
    }

    // A whole run as the settings page chains it: the receiver part, then
    // the mouse part when it is due. Only what needs flashing reaches the
    // library; the bar runs from 0 to 100 once over what is flashed (the
    // receiver's half first of two); a run that flashed anything ends with
    // one success, however its last part ended; one that flashed nothing
    // leaves the reason to show.
    void runs()
    {
        QFETCH(int, mouseFirmware);
        QFETCH(int, receiverFirmware);
        QFETCH(QString, shownReceiver);
        QFETCH(QString, between);
        QFETCH(QStringList, flashed);
        QFETCH(QList<int>, bar);
        QFETCH(UpgradeReason, warning);
        QFETCH(UpgradeReason, end);
        const DeviceAllInfo cable = Cable(Text(mouseFirmware));
        // This entry is what the page believes and the world below is what the device holds; a row
        // with shownReceiver makes the two differ.
        const DeviceAllInfo receiver = Receiver(shownReceiver.isEmpty() ? Text(receiverFirmware) : shownReceiver);
        PlanScene s(World(mouseFirmware, receiverFirmware), {cable, receiver}, cable);
        // The receiver's version comes first here, the mouse's second.
        s.plan.SetVersions({receiver.usbVersion, cable.firmwareVersion});
        QCOMPARE(s.plan.Check(), UpgradeReason::None);
        // The spy has to listen before BeginRun, or the run's first progress values would be lost.
        QSignalSpy progress(PostMsg::GetInstance(), &PostMsg::SigProgress);

        // A run begins with the receiver even when only the mouse is older; the receiver part then
        // ends without flashing.
        QCOMPARE(s.plan.BeginRun(), UpgradePlan::RunStart::Receiver);
        s.plan.BeginPart(receiverType);
        QCOMPARE(s.RunPart(receiverType), UpgradeReason::None);
        // The change comes after Check has passed, so the mouse's turn has to decide from the new
        // state and not from the earlier answer.
        if (between == "mouse read anew")
            s.plan.SetVersion(mouseType, Text(shippedMouse));
        else if (between == "two mice")
            DeviceLinkState::UseFoundDevices({cable, cable, receiver});
        UpgradeReason shownWarning = UpgradeReason::None;
        // MayStartMouse is asked only when the mouse is due. If the part does not start,
        // shownWarning stays None.
        if (s.plan.MouseDue() && s.plan.MayStartMouse() == UpgradePlan::MouseStart::Start) {
            s.plan.BeginPart(mouseType);
            shownWarning = s.RunPart(mouseType);
        }
        QCOMPARE(s.plan.EndRun(), end);

        QCOMPARE(shownWarning, warning);
        QCOMPARE(SimCallLog::Calls("UsbUpgrade_Start").size(), flashed.size());
        // The devices' own firmware proves the outcome: a flashed one holds the shipped version,
        // any other the version it started with.
        QCOMPARE(SimWorldScope::Firmware("rx25"), flashed.contains("rx25") ? shippedReceiver : receiverFirmware);
        QCOMPARE(SimWorldScope::Firmware("mouse25"), flashed.contains("mouse25") ? shippedMouse : mouseFirmware);
        QCOMPARE(ProgressValues(progress), bar);
        QCOMPARE(EndStates(progress), flashed.isEmpty() ? QList<int>{} : QList<int>{2});
        // Both are expected in every row, so a run that flashed nothing must also release the busy
        // state and leave the online check enabled.
        QVERIFY(!UiState::Instance().IsUpgradeBusy());
        QVERIFY(onlineCheckEnabled.load());
        // The run has ended: asking again shows nothing more.
        QCOMPARE(s.plan.EndRun(), UpgradeReason::None);
        // The second EndRun must not send another success, so the number of end states stays the
        // same.
        QCOMPARE(EndStates(progress).size(), flashed.isEmpty() ? 0 : 1);
    }

    void everyReceiverKindTakesItsClassImage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("bootLoader");
        // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would never
        // end.
        for (int kind = 0; kind <= 0xFF; ++kind) {
            if (!IsReceiverKind(quint8(kind)))
                continue;
            // Each receiver kind gets two rows, one opened normally and one in its boot loader.
            for (const bool bootLoader : {false, true})
                QTest::addRow("kind %d, rate class %d%s", kind, RateClassOfKind(quint8(kind)),
                              bootLoader ? ", boot loader" : "")
                    << kind << bootLoader;
        }
    }

    // The receiver part of every receiver kind flashes the image of its own
    // rate class: the receiver opened and asked for its version, and the
    // receiver left in its boot loader by a failed upgrade beside the cabled
    // mouse. Each class's image carries a version of its own, so the
    // receiver's firmware afterwards tells which image it took.
    void everyReceiverKindTakesItsClassImage()
    {
        QFETCH(int, kind);
        QFETCH(bool, bootLoader);
        // Class 4, for example, becomes 0x0204. These versions lie above the receiver's starting
        // 0x0102, so the image is newer and the part has something to flash.
        const auto classVersion = [](int imageClass) { return 0x0200 + imageClass; };
        BuiltFolderAfterwards builtAfterwards;
        ScratchProgramFolder folder;
        const ProductModel model = ProductModel::InGroup(QStringLiteral("Drive2"));
        for (const int imageClass : receiverRateClasses) {
            const QByteArray name = model.ReceiverImageName(imageClass).toLatin1();
            // An empty name would write a file called just ".bin", and the test would fail later
            // with a less telling message.
            QVERIFY2(!name.isEmpty(), "model 25 names an image for every rate class");
            // The name goes into the image itself as well as into the file name below.
            const QByteArray image = FirmwareImageBytes::Make(classVersion(imageClass), receiverType, 7, 25, name);
            QVERIFY(folder.WriteBinFile(name + ".bin", image));
        }
        const int receiverClass = RateClassOfKind(quint8(kind));
        const DeviceAllInfo cable = Cable(Text(shippedMouse));
        const DeviceAllInfo receiver = Receiver("v1.02", "rx25", true, quint8(kind));
        // A receiver in its boot loader is not in the found list, so the cabled mouse is the one
        // device listed and selected in that case.
        PlanScene s(World(shippedMouse, 0x0102, {}, kind), bootLoader ? QList<DeviceAllInfo>{cable}
                                                                       : QList<DeviceAllInfo>{receiver},
                    bootLoader ? cable : receiver);
        if (bootLoader) {
            // The boot mode is set after the scene is built, because the scene creates the world
            // that holds rx25.
            QVERIFY(HidSim_SetBootMode("rx25", true));
            // The record carries the receiver's rate class as its second field, and this is the
            // class whose image is expected on the device afterwards.
            QVERIFY(UpgradeRecords::WriteUpdateFailInfo(receiverType, receiverClass, 7, 25));
            s.plan.SetVersion(mouseType, cable.firmwareVersion);
            QCOMPARE(s.plan.Check(), UpgradeReason::None);
            QCOMPARE(s.plan.BeginRun(), UpgradePlan::RunStart::Receiver);
        } else {
            // This road has no failure record and skips Check and BeginRun: with the receiver's
            // version known, the plan is asked directly whether the receiver may start.
            s.plan.SetVersion(receiverType, receiver.usbVersion);
            QVERIFY(s.plan.MayStartReceiver());
        }
        HidSim_ClearCalls();

        s.plan.BeginPart(receiverType);
        QCOMPARE(s.RunPart(receiverType), UpgradeReason::None);

        QCOMPARE(SimCallLog::Calls("UsbUpgrade_Start").size(), 1);
        QCOMPARE(dongleUpgradeState, int(PartSucceeded));
        QCOMPARE(SimWorldScope::Firmware("rx25"), classVersion(receiverClass));
        // A successful flash also has to bring the receiver out of its boot loader, which matters
        // in the rows that began there.
        QVERIFY(!SimWorldScope::InBootMode("rx25"));
    }

    void repairCheck_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("world");
        QTest::addColumn<QStringList>("bootMode");
        QTest::addColumn<QStringList>("unplugged");
        QTest::addColumn<bool>("images");
        QTest::addColumn<UpgradeReason>("reason");
        QTest::addColumn<bool>("bootAsked");
        const QStringList none;
        const QStringList rx = {"rx25"};
        using R = UpgradeReason;
        QTest::newRow("receiver in boot mode") << "211,4,7,25" << none << rx << none << true << R::None << true;
        QTest::newRow("two in boot mode") << "211,4,7,25" << QStringList{"second receiver"}
                                          << QStringList{"rx25", "rx25b"} << none << true << R::SameDevice << true;
        // The library is asked and finds nothing, and the receiver is not plugged in either. The
        // next row differs only in the plug: a receiver present in normal mode is enough for None.
        QTest::newRow("none in boot mode, none plugged") << "211,4,7,25" << none << none << rx << true
                                                         << R::NotDevice << true;
        QTest::newRow("the receiver in normal mode") << "211,4,7,25" << none << none << none << true << R::None
                                                     << true;
        // The missing image is noticed before the library is asked, so the receiver waiting in
        // boot mode makes no difference.
        QTest::newRow("no image") << "211,4,7,25" << none << rx << none << false << R::ErrorFile << false;
        QTest::newRow("no image, no device") << "211,4,7,25" << none << none << rx << false << R::ErrorFile
                                             << false;
        // With both devices in boot mode the list is empty, and the record's type picks the
        // reason: 211 gives NoUsb, 210 in the next row gives NoReceiver.
        QTest::newRow("nothing listed, receiver record")
            << "211,4,7,25" << none << QStringList{"rx25", "mouse25"} << none << true << R::NoUsb << false;
        QTest::newRow("nothing listed, mouse record")
            << "210,4,7,25" << none << QStringList{"rx25", "mouse25"} << none << true << R::NoReceiver << false;
        QTest::newRow("mouse in boot mode beside its receiver")
            << "210,4,7,25" << none << QStringList{"mouse25"} << none << true << R::None << true;
        // Two cabled mice are refused from the list alone, although one receiver in boot mode
        // would otherwise allow the repair.
        QTest::newRow("two wired mice") << "211,4,7,25" << QStringList{"second mouse"} << rx << none << true
                                        << R::MultiMouse << false;
        // The model is missing from the record, so it counts as no record even though the image
        // and the boot device are there.
        QTest::newRow("three fields") << "211,4,7" << none << rx << none << true << R::NoRecord << false;
    }

    // The repair's answer for the record and the devices the list holds;
    // the library is only ever asked about a queued image.
    void repairCheck()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, world);
        QFETCH(QStringList, bootMode);
        QFETCH(QStringList, unplugged);
        QFETCH(bool, images);
        QFETCH(UpgradeReason, reason);
        QFETCH(bool, bootAsked);
        BuiltFolderAfterwards builtAfterwards;
        SimWorldScope sim(World(0x0107, 0x0102, world));
        ScratchProgramFolder folder;
        if (images) {
            QVERIFY(folder.WriteBinFile("V25_RX4K.bin", FirmwareImageBytes::Make(0x0312, 211, 7, 25, "V25_RX4K")));
            QVERIFY(folder.WriteBinFile("V25_MOUSE.bin", FirmwareImageBytes::Make(0x0407, 210, 7, 25, "V25_MOUSE")));
        }
        // The text is written straight to the registry because WriteUpdateFailInfo takes four
        // numbers and could not produce the record with three fields.
        QVERIFY(UserRegistry::Instance().WriteValue(QLatin1String(Registry::driveTestKey),
                                                    QLatin1String(Registry::updateFailInfoValue), record));
        for (const QString &id : bootMode)
            QVERIFY(HidSim_SetBootMode(qPrintable(id), true));
        for (const QString &id : unplugged)
            QVERIFY(HidSim_SetPlugged(qPrintable(id), false));
        // The scan comes after the boot modes and unplugging are set, since the list has to show
        // the devices as they are then. The calls it makes are cleared before Check is measured.
        ScanConfiguredDevices();
        HidSim_ClearCalls();
        // The repair is marked running beforehand so that the test can see which answers of Check
        // end it.
        UpgradeState::MarkRepairRunning();

        RepairPlan plan;
        QCOMPARE(plan.Check(), reason);
        QCOMPARE(!SimCallLog::Calls("UsbUpgradeC_FindBootDevices").isEmpty(), bootAsked);
        // The image is queued only once the record and the device list have passed, so the four
        // reasons named here leave none ready. NotDevice and SameDevice come later, with the image
        // already queued.
        QCOMPARE(plan.ImageReady(), images && reason != UpgradeReason::NoUsb && reason != UpgradeReason::NoReceiver
                                        && reason != UpgradeReason::MultiMouse && reason != UpgradeReason::NoRecord);
        // A check that finds the wrong number of devices for a queued image
        // also ends a repair marked running.
        QCOMPARE(UiState::Instance().IsRepairRunning(),
                 reason != UpgradeReason::NotDevice && reason != UpgradeReason::SameDevice);
        if (reason == UpgradeReason::None) {
            QCOMPARE(repairStageCount, 2);
            // The failed part follows the record's type: 210, the mouse, gives 1 and 211, the
            // receiver, gives 0.
            QCOMPARE(repairFailedPart, record.startsWith("210") ? 1 : 0);
        }
        // The running mark and the record both outlive the plan. No PlanScene removes the record
        // here, so the test clears both for the next row.
        UpgradeState::MarkRepairRunning(false);
        QVERIFY(UpgradeRecords::RemoveUpdateFailInfo());
    }
};

// No widget is created, so a QCoreApplication is enough; it also delivers the posted events that
// Settle depends on.
QTEST_GUILESS_MAIN(TestUpgradePlan)
#include "tst_upgradeplan.moc"
