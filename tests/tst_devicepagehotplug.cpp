// The device page's hot-plug callback against the simulated library: the
// opened device's path, the switch to the mouse on its cable, the return to
// the device list, the filtering and classification, the update marks.

#include <QTest>

#include <algorithm>

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FirmwareImageBytes.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ScopedFlag.h"
#include "ScratchProgramFolder.h"
#include "SimWorldScope.h"
#include "core/device/DeviceGlobals.h"
#include "core/link/DevicePageHotPlug.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/upgrade/UiState.h"
#include "core/device/WorkerStart.h"

namespace {

// What the callback tells the rest of the program, in emission order.
class HubLog : public QObject
{
public:
    // Each connection has this log as its context object, so it ends when the log is destroyed,
    // while the shared PostMsg instance lives on. A log hears nothing emitted before it was built,
    // so tests create it before the notification.
    HubLog()
    {
        PostMsg *hub = PostMsg::GetInstance();
        connect(hub, &PostMsg::SigSetver, this, [this](int mode) { Add(QStringLiteral("SigSetver(%1)").arg(mode)); });
        connect(hub, &PostMsg::SigChangeMainDialog, this,
                [this](int page) { Add(QStringLiteral("SigChangeMainDialog(%1)").arg(page)); });
        connect(hub, &PostMsg::SigLabelTextB, this, [this](const QString &version, const QString &mark) {
            // Both texts are replaced in one arg() call, so a percent sign in the version could
            // not be taken for a placeholder. An empty mark leaves the comma in place, as in
            // SigLabelTextB(v1.03,).
            Add(QStringLiteral("SigLabelTextB(%1,%2)").arg(version, mark));
        });
        connect(hub, &PostMsg::SigCheckUpdate, this, [this] { Add(QStringLiteral("SigCheckUpdate()")); });
    }

    // Kept in the order of arrival; Notify and the repair dialog test rely on positions, not just
    // on presence.
    QStringList entries;

    // The prefix decides how narrow the count is: SigChangeMainDialog counts a change to any page,
    // SigChangeMainDialog(0) a change to page 0.
    int Count(const QString &prefix) const
    {
        return int(std::count_if(entries.begin(), entries.end(), [&](const QString &e) { return e.startsWith(prefix); }));
    }
    // Returns the full entries in order, so a test can check arguments and number together by
    // comparing lists.
    QStringList Matching(const QString &prefix) const
    {
        QStringList found;
        for (const QString &entry : entries) {
            if (entry.startsWith(prefix))
                found.append(entry);
        }
        return found;
    }

private:
    void Add(const QString &entry) { entries.append(entry); }
};

// Stands in for the Worker: counts the handshakes started and the path each
// would open.
QList<QByteArray> handshakePaths;

// Reads the path at the moment the worker would start. A switch that started the handshake before
// setting the new path would therefore record the old one.
void RecordHandshake()
{
    handshakePaths.append(CurrentDevicePath());
}

QByteArray PathOf(const char *deviceId)
{
    // QByteArray copies the characters, so the result stays readable even if the simulator's own
    // buffer goes away, and comparisons go by content.
    return QByteArray(SimWorldScope::Path(deviceId));
}

// A row's drive index: unrecognised stands for one past the last model.
constexpr int unrecognised = -1;
int DriveIndexOf(int row)
{
    // Asked for during the check and not in the data rows, because a _data function runs before
    // the test has set up its program folder.
    return row == unrecognised ? ProductModels::ModelTotal() : row;
}

// One model-25 mouse on its 4K receiver, its cable out; optionally a second
// such pair, a foreign receiver (another customer), the mouse on its cable.
QByteArray World(const QStringList &extras = {}, const QByteArray &receiverKind = "1",
                 const QByteArray &receiverPid = "0F14")
{
    // The kind is pasted in as a bare JSON number and the PID between quotes, so callers pass "5"
    // and "0F18" without adding quotes of their own.
    QByteArray receivers = R"({"id": "rx", "kind": )" + receiverKind + R"(, "vid": "3A1F", "pid": ")" + receiverPid
        + R"(", "firmware": "0x0103", "address": "5A1C3E"})";
    // The mouse object is left open here; the next step closes it, with or without the cabled key.
    // Its receiver key ties it to rx, whose address 5A1C3E is what a cable is later matched
    // against.
    QByteArray mice = R"({"id": "mouse", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rx",
        "firmware": "0x0107")";
    mice += extras.contains("cabled") ? R"(, "cabled": true})" : "}";
    // The second pair has the same model but another address, 0B0C0D, so it can stay in the
    // enumeration without being mistaken for the opened pair.
    if (extras.contains("second pair")) {
        receivers += R"(, {"id": "rx2", "kind": 1, "vid": "3A1F", "pid": "0F14", "address": "0B0C0D"})";
        mice += R"(, {"id": "mouse2", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rx2"})";
    }
    // cid 9 makes this receiver unrecognised, yet it is still listed, which raises the number of
    // found devices by one.
    if (extras.contains("foreign"))
        receivers += R"(, {"id": "foreign", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 9, "mid": 3})";
    return "{\"receivers\": [" + receivers + "], \"mice\": [" + mice + "]}";
}

// A model-25 device of the world as the selection holds it.
DeviceAllInfo Model25Device(const char *deviceId, const char *pid, quint8 kind)
{
    DeviceAllInfo device;
    device.path = QString::fromLatin1(PathOf(deviceId));
    device.vid = QStringLiteral("3A1F");
    device.pid = QString::fromLatin1(pid);
    device.cid = 7;
    device.mid = 25;
    device.deviceKind = kind;
    // Drive index 1 is the one the simulated model-25 devices are recognised with, so the callback
    // sees this record and a found device as the same model.
    device.driveIndex = 1;
    device.online = true;
    // Derived from the kind so that the two cannot disagree: kind 2 gives a wired record, kind 1 a
    // wireless one.
    device.wired = IsWiredKind(kind);
    return device;
}

// The record the device list hands over when the receiver's card is opened:
// no pairing address yet.
DeviceAllInfo OpenedReceiver()
{
    DeviceAllInfo device = Model25Device("rx", "0F14", 1);
    // The same version the simulated receiver reports, 0x0103. Tests that need to tell the two
    // sources apart overwrite it.
    device.usbVersion = QStringLiteral("v1.03");
    return device;
}

// The mouse on its cable, as the selection is after the switch and a
// handshake that read its version.
DeviceAllInfo OpenedCable(const QString &firmwareVersion)
{
    DeviceAllInfo device = Model25Device("mouse", "0F10", 2);
    // Later compared with the mouse image in the bin folder: v1.07 is current against an image of
    // 0x0107 and differs from one of 0x0108.
    device.firmwareVersion = firmwareVersion;
    return device;
}

// Keeps the order of FoundDevices, so comparing the result with a list also checks the order of
// enumeration.
QStringList FoundPaths()
{
    QStringList paths;
    for (const DeviceAllInfo &device : FoundDevices())
        paths.append(device.path);
    return paths;
}

// Counts what is in the log since the last HidSim_ClearCalls, and for one path, so requests to
// other devices in the world do not blur the number.
int IdentityRequests(const QByteArray &path)
{
    int requests = 0;
    for (int i = 0; i < HidSim_CallCount(); ++i) {
        HidSimCall call;
        if (HidSim_GetCall(i, &call) && qstrcmp(call.function, "UsbFinderC_GetDeviceInfo") == 0 && path == call.path)
            ++requests;
    }
    return requests;
}

// Runs one notification and checks that it began with SigSetver(4).
void Notify(HubLog &log)
{
    // The position is taken first so that the helper also works on a log that already has entries,
    // as when a test notifies twice.
    const int before = log.entries.size();
    DevicePageUsbChanged();
    // Guards the access to the entry below. A failed check in a helper returns from the helper
    // alone: the test is marked as failed, but its body carries on.
    QVERIFY(log.entries.size() > before);
    QCOMPARE(log.entries.at(before), QStringLiteral("SigSetver(4)"));
}

} // namespace

// Some tests register the callback with StartUsbChanged and wait for plug events; the others call
// it directly through Notify. Both kinds prepare the simulated world and the selection first, then
// read the signal log, the globals and handshakePaths.
class TestDevicePageHotPlug : public QObject
{
    Q_OBJECT

private slots:
    // Installed once for the whole class, so a handshake the callback asks for is recorded instead
    // of opening a device.
    void initTestCase() { SetWorkerStarter(RecordHandshake); }
    void cleanupTestCase() { SetWorkerStarter(nullptr); }

    void init()
    {
        // handshakePaths is a global of this program and not part of the core globals, so it has
        // to be emptied separately.
        handshakePaths.clear();
        CoreGlobalsScope::Reset();
    }

    void cleanup()
    {
        // Notifications are stopped before the globals are reset, so that no late callback writes
        // into the state the next test starts from. It stands here because a failed check leaves
        // the test body early.
        StopUsbChanged();
        CoreGlobalsScope::Reset();
    }

    void firstCallGivesTheOpenedDeviceItsPath()
    {
        ScratchProgramFolder folder;
        SimWorldScope world(World());
        QVERIFY(world.Loaded());
        HubLog log;
        DeviceLinkState::Select(OpenedReceiver());

        // The test needs no event loop, since the first call is made before StartUsbChanged
        // returns.
        QVERIFY(StartUsbChanged(DevicePageUsbChanged, 600)); // calls once at once
        QCOMPARE(CurrentDevicePath(), PathOf("rx"));
        // Comparing the whole log shows that finding the opened device again neither changes the
        // page nor sends a version label.
        QCOMPARE(log.entries, QStringList{"SigSetver(4)"});
        QCOMPARE(FoundPaths(), QStringList{QString::fromLatin1(PathOf("rx"))});
        const DeviceAllInfo selected = SelectedDevice();
        // The selection started without an address; the callback took it from the receiver's
        // report. Matching a cable to this receiver later depends on it.
        QCOMPARE(selected.pairedAddress, QByteArray::fromHex("5A1C3E"));
        QVERIFY(selected.online);
        QVERIFY(handshakePaths.isEmpty());

        // The path is the program's own copy, whatever becomes of the library's.
        const QByteArray path = CurrentDevicePath();
        // Compares the pointers, not the text: equal pointers would mean the current path still
        // lay in the library's memory.
        QVERIFY(path.constData() != SimWorldScope::Path("rx"));
    }

    void cableInSwitchesToTheMouseAndCableOutLeaves()
    {
        ScratchProgramFolder folder;
        SimWorldScope world(World());
        HubLog log;
        DeviceLinkState::Select(OpenedReceiver());
        QVERIFY(StartUsbChanged(DevicePageUsbChanged, 600));

        // The mouse belongs to rx, so its address equals the one the first call stored in the
        // selection, and that makes the cable count as the same mouse.
        QVERIFY(HidSim_SetPlugged("mouse", true));
        // The notification arrives while this macro runs the event loop, so the size is polled up
        // to a limit instead of being read at once.
        QTRY_COMPARE_WITH_TIMEOUT(handshakePaths.size(), 1, eventWaitLimitMs);
        QCOMPARE(handshakePaths.first(), PathOf("mouse"));
        QVERIFY(workerRunRequested);
        QCOMPARE(CurrentDevicePath(), PathOf("mouse"));
        const DeviceAllInfo selected = SelectedDevice();
        QCOMPARE(selected.path, QString::fromLatin1(PathOf("mouse")));
        QVERIFY(selected.wired);
        QCOMPARE(selected.deviceKind, quint8(2));
        QCOMPARE(log.Count("SigChangeMainDialog"), 0);

        // The receiver is still plugged in, but the selection now stands for the cable, so losing
        // the cable leaves the page instead of switching back.
        QVERIFY(HidSim_SetPlugged("mouse", false));
        QTRY_COMPARE_WITH_TIMEOUT(log.Count("SigChangeMainDialog"), 1, eventWaitLimitMs);
        QCOMPARE(log.Matching("SigChangeMainDialog"), QStringList{"SigChangeMainDialog(0)"});
        // Still the one handshake from plugging in: leaving the page starts none.
        QCOMPARE(handshakePaths.size(), 1);
    }

    void openedDeviceGone_data()
    {
        // The two flags are crossed in full because they act on different results: the upgrade
        // flag alone decides about the page change, both together about the selection.
        QTest::addColumn<bool>("otherPairStays");
        QTest::addColumn<bool>("upgradeRunning");
        QTest::newRow("nothing left") << false << false;
        QTest::newRow("nothing left, upgrade running") << false << true;
        QTest::newRow("another device stays") << true << false;
        QTest::newRow("another device stays, upgrade running") << true << true;
    }

    void openedDeviceGone()
    {
        QFETCH(bool, otherPairStays);
        QFETCH(bool, upgradeRunning);
        ScratchProgramFolder folder;
        SimWorldScope world(World(otherPairStays ? QStringList{"second pair"} : QStringList()));
        HubLog log;
        DeviceLinkState::Select(OpenedReceiver());
        QVERIFY(StartUsbChanged(DevicePageUsbChanged, 600));
        // A running upgrade is represented by switching onlineCheckEnabled off. It is set after
        // the start, so the first call has already run when the flag changes.
        const ScopedFlag checks(onlineCheckEnabled, !upgradeRunning);

        QVERIFY(HidSim_SetPlugged("rx", false));
        // The first SigSetver(4) came from the call made at the start, so the second marks the
        // notification for the unplugged receiver.
        QTRY_COMPARE_WITH_TIMEOUT(log.Count("SigSetver(4)"), 2, eventWaitLimitMs);
        QCOMPARE(log.Count("SigChangeMainDialog(0)"), upgradeRunning ? 0 : 1);
        // mouse2 has no cable in, so its receiver rx2 is the one device that can remain.
        QCOMPARE(FoundDevices().size(), otherPairStays ? 1 : 0);
        // Only an empty enumeration forgets the selection, and only without
        // an upgrade.
        const bool forgotten = !otherPairStays && !upgradeRunning;
        QCOMPARE(SelectedDevice().path.isEmpty(), forgotten);
        QVERIFY(handshakePaths.isEmpty());
    }

    void identityCountsOnlyWithinNineRequests_data()
    {
        // The requests follow silentRequests + 1 up to a cap of ten: 8 silent ones give 9, while 9
        // and 50 both give 10. The tenth answer is fetched but no longer names the device.
        QTest::addColumn<int>("silentRequests");
        QTest::addColumn<bool>("recognised");
        QTest::addColumn<int>("requests");
        QTest::newRow("named on the first") << 0 << true << 1;
        QTest::newRow("named on the ninth") << 8 << true << 9;
        QTest::newRow("named on the tenth") << 9 << false << 10;
        QTest::newRow("never named") << 50 << false << 10;
    }

    void identityCountsOnlyWithinNineRequests()
    {
        QFETCH(int, silentRequests);
        QFETCH(bool, recognised);
        QFETCH(int, requests);
        ScratchProgramFolder folder;
        SimWorldScope world(World());
        HubLog log;
        DeviceLinkState::Select(OpenedReceiver());
        // The delay goes in before the log is cleared and the callback runs, so the count covers
        // exactly this one identification.
        QVERIFY(HidSim_SetIdentityDelay("rx", silentRequests));
        HidSim_ClearCalls();

        Notify(log);
        QCOMPARE(IdentityRequests(PathOf("rx")), requests);
        const QList<DeviceAllInfo> found = FoundDevices();
        QCOMPARE(found.size(), 1); // unrecognised devices stay listed
        QCOMPARE(found.first().driveIndex, recognised ? 1 : DriveIndexOf(unrecognised));
        QVERIFY(!found.first().wired);
        // A matching path text is not enough: a device that was not recognised leaves the current
        // path empty, even though it stays in the found list.
        QCOMPARE(CurrentDevicePath(), recognised ? PathOf("rx") : QByteArray());
    }

    void classification_data()
    {
        // A record that is not recognised keeps cid and mid 0 and an empty address; the answer
        // code is what tells the three cases apart.
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<bool>("deviceOpen");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<int>("cid");
        QTest::addColumn<int>("mid");
        QTest::addColumn<bool>("wired");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QByteArray>("address");

        QTest::newRow("receiver of a model") << QByteArray("rx25") << true << int(RecognisedDevice) << 1 << 7 << 25
                                             << false << true << QByteArray::fromHex("252525");
        // Without an open device the address stays empty, while the online state is still filled
        // in.
        QTest::newRow("receiver, no device open") << QByteArray("rx25") << false << int(RecognisedDevice) << 1 << 7
                                                  << 25 << false << true << QByteArray();
        // For a mouse on its cable the expected address is three zero bytes, which is not the same
        // as an empty array. Its model differs from the opened one, so classification itself does
        // not filter by model.
        QTest::newRow("mouse on its cable") << QByteArray("m21") << true << int(RecognisedDevice) << 0 << 7 << 21
                                            << true << true << QByteArray::fromHex("000000");
        QTest::newRow("our customer, unknown model") << QByteArray("rx99") << true << int(UnknownModelDevice)
                                                     << unrecognised << 0 << 0 << false << false << QByteArray();
        QTest::newRow("another customer") << QByteArray("rx9") << true << int(ForeignDevice) << unrecognised << 0 << 0
                                          << false << false << QByteArray();
        QTest::newRow("no identity") << QByteArray("silent") << true << int(DeviceWithoutIdentity) << unrecognised
                                     << 0 << 0 << false << false << QByteArray();
    }

    void classification()
    {
        QFETCH(QByteArray, device);
        QFETCH(bool, deviceOpen);
        QFETCH(int, answer);
        QFETCH(int, driveIndex);
        QFETCH(int, cid);
        QFETCH(int, mid);
        QFETCH(bool, wired);
        QFETCH(bool, online);
        QFETCH(QByteArray, address);
        ScratchProgramFolder folder;
        // Customer 7 is ours here: rx99 has that cid with a model number nobody lists, rx9 a known
        // model number under cid 9. The mouse m25 is there so that rx25 has something to be online
        // with.
        SimWorldScope world(R"({
            "receivers": [
                {"id": "rx25", "kind": 1, "vid": "3A1F", "pid": "0F14", "address": "252525"},
                {"id": "rx99", "kind": 4, "vid": "3A1F", "pid": "0F12", "cid": 7, "mid": 99},
                {"id": "rx9", "kind": 5, "vid": "3A1F", "pid": "0F18", "cid": 9, "mid": 25},
                {"id": "silent", "kind": 0, "vid": "3A1F", "pid": "0F11", "cid": 7, "mid": 25}],
            "mice": [
                {"id": "m25", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rx25"},
                {"id": "m21", "cid": 7, "mid": 21, "cableKind": 3, "vid": "3A1F", "pid": "0F10", "cabled": true}]})");
        QVERIFY(world.Loaded());
        // Fifty silent answers are far beyond the ten requests made, so this device never names
        // itself.
        QVERIFY(HidSim_SetIdentityDelay("silent", 50));
        // A selection holding nothing but a path is enough to count as an open device; the path is
        // that of m25, which is not the device being classified.
        if (deviceOpen) {
            DeviceAllInfo opened;
            opened.path = QString::fromLatin1(PathOf("m25"));
            DeviceLinkState::Select(opened);
        }

        DeviceAllInfo record;
        QCOMPARE(ClassifyDevice(record, PathOf(device.constData())), answer);
        QCOMPARE(record.driveIndex, DriveIndexOf(driveIndex));
        QCOMPARE(int(record.cid), cid);
        QCOMPARE(int(record.mid), mid);
        QCOMPARE(record.wired, wired);
        QCOMPARE(record.online, online);
        QCOMPARE(record.pairedAddress, address);
    }

    void onlyTheOpenedModelAndUnrecognisedDevicesAreKept()
    {
        ScratchProgramFolder folder;
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        QVERIFY(world.Loaded());
        HubLog log;
        DeviceAllInfo opened = OpenedReceiver();
        // The helper's path is for the id rx of World(); this fixture names its receivers
        // differently, so the path is replaced before the selection is made.
        opened.path = QString::fromLatin1(PathOf("rx4k"));
        DeviceLinkState::Select(opened);

        Notify(log);
        // The second entry is unrecognised, as the next check shows. It is kept beside the opened
        // model, so code reading FoundDevices has to expect drive indexes one past the last model.
        QCOMPARE(FoundPaths(), (QStringList{QString::fromLatin1(PathOf("rx4k")), QString::fromLatin1(PathOf("rx4kb"))}));
        QCOMPARE(FoundDevices().at(1).driveIndex, DriveIndexOf(unrecognised));
        QCOMPARE(CurrentDevicePath(), PathOf("rx4k"));
        QCOMPARE(log.Count("SigChangeMainDialog"), 0);
    }

    void classificationKeepsTheSelectionsVersionTexts_data()
    {
        QTest::addColumn<QString>("usbVersion");
        QTest::addColumn<QString>("firmwareVersion");
        QTest::addColumn<QString>("usbAfter");
        QTest::addColumn<QString>("firmwareAfter");
        // The simulated receiver reports v1.03, so v9.99 can survive only if a text already in the
        // selection wins over the device's.
        QTest::newRow("both kept") << "v9.99" << "v1.07" << "v9.99" << "v1.07";
        // The USB version is filled in from the device, but the firmware version stays empty,
        // because classifying the receiver does not supply one.
        QTest::newRow("empty texts take the device's") << "" << "" << "v1.03" << "";
    }

    void classificationKeepsTheSelectionsVersionTexts()
    {
        QFETCH(QString, usbVersion);
        QFETCH(QString, firmwareVersion);
        QFETCH(QString, usbAfter);
        QFETCH(QString, firmwareAfter);
        ScratchProgramFolder folder;
        SimWorldScope world(World());
        HubLog log;
        DeviceAllInfo opened = OpenedReceiver();
        opened.usbVersion = usbVersion;
        opened.firmwareVersion = firmwareVersion;
        // Starts offline, so the true expected at the end shows that the online state is taken
        // from the device while the texts are kept.
        opened.online = false;
        DeviceLinkState::Select(opened);

        Notify(log);
        const DeviceAllInfo selected = SelectedDevice();
        QCOMPARE(selected.usbVersion, usbAfter);
        QCOMPARE(selected.firmwareVersion, firmwareAfter);
        QVERIFY(selected.online);
    }

    void selectionChangesOnlyForAnAnsweringDevice_data()
    {
        QTest::addColumn<bool>("mouseOn");
        QTest::newRow("mouse answers") << true;
        QTest::newRow("mouse off") << false;
    }

    void selectionChangesOnlyForAnAnsweringDevice()
    {
        QFETCH(bool, mouseOn);
        ScratchProgramFolder folder;
        SimWorldScope world(World({"cabled"}));
        // The cable stays in and the path stays valid; only the answer to the handshake
        // preparation differs between the rows.
        QVERIFY(HidSim_SetMousePower("mouse", mouseOn));
        DeviceLinkState::Select(OpenedReceiver());
        // Gives the current path a known starting value, so an unchanged path can be told from one
        // that was never set.
        DeviceLinkState::UsePath(PathOf("rx"));

        SelectDeviceAndStart(OpenedCable(QString()));
        QCOMPARE(SelectedDevice().path, QString::fromLatin1(PathOf(mouseOn ? "mouse" : "rx")));
        QCOMPARE(CurrentDevicePath(), PathOf(mouseOn ? "mouse" : "rx"));
        // The worker is requested in both rows. With the mouse off it would open the old path,
        // since neither the selection nor the current path moved.
        QVERIFY(workerRunRequested);
        QCOMPARE(handshakePaths.size(), 1);
    }

    // A selection without a complete pairing address matches no cable.
    void cableSwitchNeedsACompleteAddress_data()
    {
        // The cabled mouse reports 5A1C3E. 5A1C3F differs in the last byte, and 5A1C is a mere
        // prefix: an address needs all three bytes before it is compared.
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("switched");
        QTest::newRow("complete, same") << QByteArray::fromHex("5A1C3E") << true;
        QTest::newRow("complete, other") << QByteArray::fromHex("5A1C3F") << false;
        QTest::newRow("two bytes") << QByteArray::fromHex("5A1C") << false;
        QTest::newRow("none") << QByteArray() << false;
    }

    void cableSwitchNeedsACompleteAddress()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, switched);
        ScratchProgramFolder folder;
        SimWorldScope world(World({"cabled"}));
        QVERIFY(HidSim_SetPlugged("rx", false)); // the selection keeps its address
        HubLog log;
        DeviceAllInfo opened = OpenedReceiver();
        // With the receiver still plugged in, the callback would replace this with the receiver's
        // own address and the rows would no longer differ.
        opened.pairedAddress = address;
        DeviceLinkState::Select(opened);

        Notify(log);
        QCOMPARE(handshakePaths.size(), switched ? 1 : 0);
        // Without a match the opened receiver counts as gone and the page is left, but the path
        // stays selected, since the cabled mouse keeps the enumeration from being empty.
        QCOMPARE(SelectedDevice().path, QString::fromLatin1(PathOf(switched ? "mouse" : "rx")));
        QCOMPARE(log.Count("SigChangeMainDialog(0)"), switched ? 0 : 1);
    }

    // A device whose address request fails reads as offline without an
    // address, not as the device asked before it.
    void failedAddressRequestLeavesNothingBehind()
    {
        ScratchProgramFolder folder;
        SimWorldScope world(World());
        HubLog log;
        DeviceLinkState::Select(OpenedReceiver());
        // The first notification leaves an online report with address 5A1C3E behind, which is what
        // a failed request must not pass on.
        Notify(log);
        QVERIFY(FoundDevices().first().online);

        QVERIFY(HidSim_SetMousePower("mouse", false));
        // Fails a single call, so the address request of the next notification is the one hit; the
        // device itself is still found and listed.
        QVERIFY(HidSim_FailNext("UsbFinderC_GetDeviceOnLineWithUsbAddress", 1));
        Notify(log);
        const DeviceAllInfo receiver = FoundDevices().first();
        QVERIFY(!receiver.online);
        // The address is expected as three zero bytes, not as an empty array, so code testing for
        // a missing address has to handle both forms.
        QCOMPARE(receiver.pairedAddress, QByteArray(3, '\0'));
    }

    void updateMarks_data()
    {
        QTest::addColumn<QStringList>("extras");
        QTest::addColumn<int>("mouseImage");    // 0: none
        QTest::addColumn<int>("receiverImage"); // 0: none
        QTest::addColumn<bool>("binFolder");
        // The label carries the receiver's version and then true if either image differs, or
        // nothing. The two marks in the last columns say which of them it was.
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("mouseMark");
        QTest::addColumn<bool>("receiverMark");

        // The mouse runs v1.07, its 4K receiver v1.03.
        const QStringList two{"cabled"};
        // The numbers count found devices: the cabled mouse and its receiver make two, and the
        // foreign receiver, listed although unrecognised, makes three.
        const QStringList three{"cabled", "foreign"};
        QTest::newRow("two devices, other mouse image") << two << 0x0108 << 0x0103 << true << "SigLabelTextB(v1.03,true)"
                                                        << true << false;
        QTest::newRow("two devices, other receiver image") << two << 0x0107 << 0x0104 << true
                                                           << "SigLabelTextB(v1.03,true)" << false << true;
        QTest::newRow("two devices, both current") << two << 0x0107 << 0x0103 << true << "SigLabelTextB(v1.03,)"
                                                   << false << false;
        QTest::newRow("two devices, empty bin") << two << 0 << 0 << true << "SigLabelTextB(v1.03,)" << false << false;
        // The image 0x0104 differs from the receiver's 0x0103 and would set the mark with two
        // devices. With a third device no receiver version is determined, so nothing is compared.
        QTest::newRow("three devices: no receiver version") << three << 0x0107 << 0x0104 << true
                                                            << "SigLabelTextB(,)" << false << false;
        // The mouse's version comes from the selection, not from the number of devices found, so
        // its mark still works here.
        QTest::newRow("three devices, other mouse image") << three << 0x0108 << 0x0104 << true
                                                          << "SigLabelTextB(,true)" << true << false;
        // Without the folder the marks are not touched (both start set here).
        QTest::newRow("no bin folder") << two << 0 << 0 << false << "SigLabelTextB(v1.03,)" << true << true;
    }

    void updateMarks()
    {
        QFETCH(QStringList, extras);
        QFETCH(int, mouseImage);
        QFETCH(int, receiverImage);
        QFETCH(bool, binFolder);
        QFETCH(QString, label);
        QFETCH(bool, mouseMark);
        QFETCH(bool, receiverMark);
        ScratchProgramFolder folder;
        // A version of 0 writes no file, which leaves the bin folder in place but empty when both
        // are 0.
        if (mouseImage)
            QVERIFY(folder.WriteBinFile("mouse.bin", FirmwareImageBytes::Make(mouseImage, 210, 7, 25, "V25_MOUSE")));
        if (receiverImage)
            QVERIFY(folder.WriteBinFile("rx.bin", FirmwareImageBytes::Make(receiverImage, 211, 7, 25, "V25_RX4K")));
        if (!binFolder) {
            QVERIFY(folder.RemoveBin());
            // Both marks are set beforehand, because marks that were never touched could otherwise
            // not be told from marks that were cleared.
            UpgradeState::OfferUpdates(true, true);
        }
        SimWorldScope world(World(extras));
        HubLog log;
        // The marks are worked out with the cable opened: the mouse is the selected device and the
        // receiver is found beside it.
        DeviceLinkState::Select(OpenedCable("v1.07"));

        Notify(log);
        QCOMPARE(FoundDevices().size(), extras.contains("foreign") ? 3 : 2);
        // Comparing with a list of one also checks that a notification sends the label once.
        QCOMPARE(log.Matching("SigLabelTextB"), QStringList{label});
        QCOMPARE(UiState::Instance().IsMouseUpdateAvailable(), mouseMark);
        QCOMPARE(UiState::Instance().IsReceiverUpdateAvailable(), receiverMark);
    }

    void receiverImageFollowsTheReceiversRateClass_data()
    {
        // In these rows kind 5 goes with the 8K image and kind 0 with the 1K image. A newer image
        // for another rate class must not offer an update.
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("pid");
        QTest::addColumn<QByteArray>("imageName");
        QTest::addColumn<bool>("mark");
        QTest::newRow("8K receiver, 8K image") << QByteArray("5") << QByteArray("0F18") << QByteArray("V25_RX8K") << true;
        QTest::newRow("8K receiver, 4K image") << QByteArray("5") << QByteArray("0F18") << QByteArray("V25_RX4K") << false;
        QTest::newRow("1K receiver, 1K image") << QByteArray("0") << QByteArray("0F11") << QByteArray("V25_RX1K") << true;
    }

    void receiverImageFollowsTheReceiversRateClass()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, pid);
        QFETCH(QByteArray, imageName);
        QFETCH(bool, mark);
        ScratchProgramFolder folder;
        // The image version is 0x0104 in every row against the receiver's 0x0103, so the versions
        // always differ and the image name alone decides the mark.
        QVERIFY(folder.WriteBinFile("rx.bin", FirmwareImageBytes::Make(0x0104, 211, 7, 25, imageName)));
        SimWorldScope world(World({"cabled"}, kind, pid));
        HubLog log;
        DeviceLinkState::Select(OpenedCable("v1.07"));

        Notify(log);
        QCOMPARE(UiState::Instance().IsReceiverUpdateAvailable(), mark);
    }

    void noMarksWhileTheReceiverIsOpened()
    {
        ScratchProgramFolder folder;
        // The same receiver image sets the mark when the cable is opened; here the receiver itself
        // is selected, and neither label nor mark follows.
        QVERIFY(folder.WriteBinFile("rx.bin", FirmwareImageBytes::Make(0x0104, 211, 7, 25, "V25_RX4K")));
        SimWorldScope world(World());
        HubLog log;
        DeviceLinkState::Select(OpenedReceiver());
        Notify(log);
        QCOMPARE(log.Count("SigLabelTextB"), 0);
        QVERIFY(!UiState::Instance().IsReceiverUpdateAvailable());
    }

    void checkUpdateWhileTheRepairDialogIsUp_data()
    {
        // The expected answer is dialogVisible and not upgradeBusy. Whether a device was found
        // does not matter, as the second row shows.
        QTest::addColumn<bool>("dialogVisible");
        QTest::addColumn<bool>("upgradeBusy");
        QTest::addColumn<bool>("devicePresent");
        QTest::addColumn<bool>("asked");
        QTest::newRow("dialog up") << true << false << true << true;
        QTest::newRow("dialog up, nothing found") << true << false << false << true;
        QTest::newRow("dialog up, upgrade busy") << true << true << true << false;
        QTest::newRow("dialog hidden") << false << false << true << false;
    }

    void checkUpdateWhileTheRepairDialogIsUp()
    {
        QFETCH(bool, dialogVisible);
        QFETCH(bool, upgradeBusy);
        QFETCH(bool, devicePresent);
        QFETCH(bool, asked);
        ScratchProgramFolder folder;
        SimWorldScope world(World());
        if (!devicePresent)
            QVERIFY(HidSim_SetPlugged("rx", false));
        // Both states are set before the notification because the callback reads them while it
        // runs.
        UpgradeState::ShowRepairDialog(dialogVisible);
        UpgradeState::MarkUpgradeBusy(upgradeBusy);
        HubLog log;
        DeviceLinkState::Select(OpenedReceiver());

        Notify(log);
        QCOMPARE(log.Count("SigCheckUpdate()"), asked ? 1 : 0);
        // The request comes after whatever else the notification emitted, so a receiver of the
        // signal finds the device list and selection already updated.
        if (asked)
            QCOMPARE(log.entries.last(), QStringLiteral("SigCheckUpdate()"));
    }
};

// A QCoreApplication is enough: the tests that wait for plug events need its event loop but no
// window.
QTEST_GUILESS_MAIN(TestDevicePageHotPlug)
#include "tst_devicepagehotplug.moc"
