// Firmware flashing in the device library: the target an image picks, the
// packets and their thread, boot mode and re-enumeration, and the test
// controls for failures, refusals and timing.

#include "EventWait.h"
#include "FirmwareImageBytes.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "SimWorldScope.h"

#include <QTest>

#include <mutex>
#include <vector>

namespace {

// The type byte of an image, which decides whether a mouse or a receiver is its target.
constexpr quint8 mouseType = 210;
constexpr quint8 receiverType = 211;

// What a callback was given, plus two facts that can be learned only while it runs: its thread and
// whether rx25 was enumerated at that moment.
struct Packet {
    int kind;
    int value;
    uint64_t thread;
    bool rx25Enumerated; // the receiver of model 25 was found by the enumeration then
};

// Guards packets, which the callbacks fill from a library thread while the test thread reads or
// clears it.
std::mutex packetMutex;
std::vector<Packet> packets;
// Set by a test: the image to start from inside the first end callback.
QByteArray chainedImage;
// Set inside the callback and read by the test after HidSim_WaitIdle(), when the flashing is over.
bool chainedStarted = false;

bool Rx25Enumerated()
{
    // Goes in as a preset and comes back as the number of paths found, which bounds the loop. The
    // paths are compared as text, not as pointers.
    int count = 8;
    const char *const *paths = UsbFinderC_FindHidDevicesByDefaultDeviceId("3A1F", "0F14", &count);
    for (int i = 0; i < count; ++i) {
        if (QByteArray(paths[i]) == QByteArray(HidSim_DevicePath("rx25")))
            return true;
    }
    return false;
}

void Record(const UpgradePacket *packet)
{
    // Asked before the lock is taken, so that packetMutex is not held during a call into the
    // library.
    const bool enumerated = Rx25Enumerated();
    std::lock_guard<std::mutex> lock(packetMutex);
    packets.push_back({packet->kind, packet->value, HidSim_ThreadId(), enumerated});
}

void RecordAndChain(const UpgradePacket *packet)
{
    Record(packet);
    if (packet->kind == 2 && !chainedImage.isEmpty()) {
        // The exchange empties chainedImage, so one image is started once. The chained flashing
        // reports to plain Record and cannot start a third.
        const QByteArray image = std::exchange(chainedImage, QByteArray());
        chainedStarted = UsbUpgrade_Start(reinterpret_cast<const unsigned char *>(image.constData()), image.size(),
                                          Record, 10000);
    }
}

// Tries a second flashing while the first one reports its progress.
int startsWhileRunning = 0;
// init() does not reset these two counters, so the exact numbers checked in oneFlashingAtATime()
// hold as long as no other test uses RecordAndTryAnother.
int startsTakenWhileRunning = 0;
void RecordAndTryAnother(const UpgradePacket *packet)
{
    Record(packet);
    // Progress packets only: at the end packet a new start is accepted, as
    // aStartInsideTheEndCallbackIsTaken() shows.
    if (packet->kind != 1)
        return;
    // The image is for the mouse while the receiver is being flashed, so a refusal comes from the
    // running flashing and not from a busy target.
    const QByteArray image = FirmwareImageBytes::Make(0x0205, 210, 7, 25, "IMAGE");
    ++startsWhileRunning;
    if (UsbUpgrade_Start(reinterpret_cast<const unsigned char *>(image.constData()), image.size(), Record, 10000))
        ++startsTakenWhileRunning;
}

// Gives a copy made under the lock, so a test can walk through it while callbacks may still add
// packets.
std::vector<Packet> Packets()
{
    std::lock_guard<std::mutex> lock(packetMutex);
    return packets;
}

void ClearPackets()
{
    std::lock_guard<std::mutex> lock(packetMutex);
    packets.clear();
}

// Type and model choose the target, and the version is what Firmware() must report after a
// flashing that succeeded.
QByteArray Image(quint8 type, quint8 mid, quint32 version = 0x0205)
{
    return FirmwareImageBytes::Make(version, type, 7, mid, "IMAGE");
}

// Many callers pass a temporary image that is gone once this returns, so the tests rely on
// UsbUpgrade_Start() not needing the caller's bytes afterwards.
bool Start(const QByteArray &image, UpgradeCallback callback = Record)
{
    return UsbUpgrade_Start(reinterpret_cast<const unsigned char *>(image.constData()), image.size(), callback,
                            10000);
}

// The preset is not zero, so a result of 0 proves that the library wrote the count and did not
// just leave it alone.
int BootCount(const QByteArray &image, int preset = 5)
{
    int count = preset;
    UsbUpgradeC_FindBootDevices(reinterpret_cast<const unsigned char *>(image.constData()), image.size(), &count);
    return count;
}

constexpr auto Firmware = &SimWorldScope::Firmware;
constexpr auto InBootMode = &SimWorldScope::InBootMode;

// The progress values 0, 10, ... below limit, then one end packet.
std::vector<std::pair<int, int>> Expected(int limit, int endValue)
{
    std::vector<std::pair<int, int>> expected;
    // The limit itself is not reported. Expected(40, 0) gives 0, 10, 20, 30 and the end packet;
    // Expected(0, 0) gives the end packet alone. A full run needs 101, since 100 would stop at 90;
    // it has 11 progress values and 12 packets.
    for (int percent = 0; percent < limit && percent <= 100; percent += 10)
        expected.emplace_back(1, percent);
    expected.emplace_back(2, endValue);
    return expected;
}

// Drops the thread and the enumeration flag, so that a recorded run can be compared with
// Expected().
std::vector<std::pair<int, int>> KindsAndValues(const std::vector<Packet> &recorded)
{
    std::vector<std::pair<int, int>> values;
    for (const Packet &packet : recorded)
        values.emplace_back(packet.kind, packet.value);
    return values;
}

} // namespace

class TestHidUsbUpgrade : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so the packet counts below
    // start from zero.
    void init()
    {
        ClearPackets();
        chainedImage.clear();
        chainedStarted = false;
    }

    void packetsFromALibraryThreadAndTheNewVersion()
    {
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        QVERIFY(Start(Image(receiverType, 25, 0x0312)));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));

        const std::vector<Packet> recorded = Packets();
        QCOMPARE(KindsAndValues(recorded), Expected(101, 1));
        for (const Packet &packet : recorded) {
            QVERIFY(packet.thread != HidSim_ThreadId());
            // Its boot loader runs from the start: gone from the enumeration
            // while it flashes, back with the new version before the end.
            QCOMPARE(packet.rx25Enumerated, packet.kind == 2);
        }
        QCOMPARE(Firmware("rx25"), 0x0312);
        QVERIFY(!InBootMode("rx25"));
        // The version is also read the way a program would, through the receiver's path, which
        // needs the device to be back from its boot loader.
        int version = 0;
        QVERIFY(UsbFinderC_GetSlaveVersion(HidSim_DevicePath("rx25"), &version));
        QCOMPARE(version, 0x0312);
        // The other receiver keeps its old version, so the image went to one device only.
        QCOMPARE(Firmware("rx21"), 0x0100);
    }

    void aStartInsideTheEndCallbackIsTaken()
    {
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        // Has to be set before the start, because the end callback takes it from there on the
        // library's thread.
        chainedImage = Image(mouseType, 25, 0x0401);
        QVERIFY(Start(Image(receiverType, 25), RecordAndChain));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QVERIFY(chainedStarted);
        // Two complete runs of 12 packets each, the receiver's and then the mouse's.
        QCOMPARE(Packets().size(), std::size_t(24));
        QCOMPARE(Firmware("mouse25"), 0x0401);
        QVERIFY(!InBootMode("mouse25"));
        QVERIFY(UsbFinderC_GetDeviceOnLine(HidSim_DevicePath("mouse25")));
    }

    void bootCount_data()
    {
        QTest::addColumn<QStringList>("bootDevices");
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<int>("count");
        // A boot-mode device counts when both its type and its model fit the image. The rows
        // change one of these at a time, then add images too short or of a type that fits neither.
        QTest::newRow("none in boot mode") << QStringList() << Image(receiverType, 25) << 0;
        QTest::newRow("its receiver") << QStringList{"rx25"} << Image(receiverType, 25) << 1;
        QTest::newRow("another model's") << QStringList{"rx21"} << Image(receiverType, 25) << 0;
        QTest::newRow("a mouse for a receiver image") << QStringList{"mouse25"} << Image(receiverType, 25) << 0;
        QTest::newRow("the mouse") << QStringList{"mouse25"} << Image(mouseType, 25) << 1;
        QTest::newRow("two in boot mode, one of its model")
            << QStringList{"rx25", "rx21"} << Image(receiverType, 25) << 1;
        QTest::newRow("shorter than its header")
            << QStringList{"rx25"} << Image(receiverType, 25).left(727) << 0;
        QTest::newRow("neither image type") << QStringList{"rx25"} << FirmwareImageBytes::Make(1, 5, 7, 25, "X") << 0;
    }

    void bootCount()
    {
        QFETCH(QStringList, bootDevices);
        QFETCH(QByteArray, image);
        QFETCH(int, count);
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        for (const QString &id : bootDevices)
            QVERIFY(HidSim_SetBootMode(id.toUtf8().constData(), true));
        // Written whatever the answer, over the caller's preset.
        QCOMPARE(BootCount(image, 5), count);
        // Without a place for the count the call gives null, also in the rows where a device would
        // be found.
        QVERIFY(!UsbUpgradeC_FindBootDevices(reinterpret_cast<const unsigned char *>(image.constData()),
                                             image.size(), nullptr));
    }

    void bootModeDevicesAreNotEnumerated()
    {
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        QVERIFY(HidSim_SetBootMode("rx25", true));
        QVERIFY(HidSim_SetBootMode("mouse25", true));
        QVERIFY(!Rx25Enumerated());
        int count = 8;
        UsbFinderC_FindHidDevicesByDefaultDeviceId("3A1F", "0F10", &count);
        QCOMPARE(count, 0);
        // A path that is already known does not help either: in boot mode its device info comes
        // back with kind 0.
        QCOMPARE(int(UsbFinderC_GetDeviceInfo(HidSim_DevicePath("rx25"), 0).kind), 0);
        QVERIFY(HidSim_SetBootMode("rx25", false));
        QVERIFY(Rx25Enumerated());
    }

    // Several boot-mode devices, or none and several normal ones: no target.
    void theTargetMustBeOne()
    {
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        const QByteArray anyModel = FirmwareImageBytes::Make(0x0200, receiverType, 7, 0, "IMAGE");
        // Refused, as is the image for model 30 on the next line: the first fits more than one
        // normal receiver, the second none.
        QVERIFY(!Start(anyModel));
        QVERIFY(!Start(Image(receiverType, 30)));

        // A boot-mode receiver goes before the normal one of its model.
        const char *twin = R"({"receivers": [
            {"id": "a", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 7, "mid": 25},
            {"id": "b", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 7, "mid": 25}], "mice": []})";
        QVERIFY(world.Load(twin));
        QVERIFY(!Start(Image(receiverType, 25)));
        // One boot-mode device settles the choice between the twins. The flashing takes b out of
        // boot mode again, which is why it is set anew further down.
        QVERIFY(HidSim_SetBootMode("b", true));
        QVERIFY(Start(Image(receiverType, 25, 0x0333)));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(Firmware("b"), 0x0333);
        QCOMPARE(Firmware("a"), 0x0100);
        QVERIFY(HidSim_SetBootMode("a", true));
        QVERIFY(HidSim_SetBootMode("b", true));
        QVERIFY(!Start(Image(receiverType, 25)));
        // The 12 packets of the one accepted start; the four refused ones added none.
        QVERIFY(Packets().size() == 12);
    }

    void refusedStarts_data()
    {
        QTest::addColumn<int>("way");
        // The numbers are the branches of the if chain in refusedStarts(), where 3 is the final
        // else, so both places must change together.
        QTest::newRow("the device refuses") << 0;
        QTest::newRow("the next start fails") << 1;
        QTest::newRow("shorter than its header") << 2;
        QTest::newRow("no callback") << 3;
    }

    void refusedStarts()
    {
        QFETCH(int, way);
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        QByteArray image = Image(receiverType, 25);
        UpgradeCallback callback = Record;
        if (way == 0)
            QVERIFY(HidSim_RefuseUpgrade("rx25", 1));
        else if (way == 1)
            QVERIFY(HidSim_FailNext("UsbUpgrade_Start", 1));
        else if (way == 2)
            image.truncate(727);
        else
            callback = nullptr;
        QVERIFY(!Start(image, callback));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        // Runs whatever may have been queued for this thread, so that a late packet would be seen
        // before the check for none.
        QCoreApplication::processEvents();
        QVERIFY(Packets().empty());
        QVERIFY(!InBootMode("rx25"));
        QVERIFY(Rx25Enumerated());
        // The next one is taken.
        QVERIFY(Start(Image(receiverType, 25)));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(Packets().size(), std::size_t(12));
    }

    void aFailureLeavesTheDeviceInBootMode_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::addColumn<int>("percent");
        // The percent is the limit given to Expected(), so failing at 40 ends after 30 was
        // reported, and unplugging at 55 ends after 50.
        QTest::newRow("fails at 40") << false << 40;
        QTest::newRow("fails at once") << false << 0;
        QTest::newRow("unplugged at 55") << true << 55;
    }

    void aFailureLeavesTheDeviceInBootMode()
    {
        QFETCH(bool, unplug);
        QFETCH(int, percent);
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        const QByteArray image = Image(receiverType, 25, 0x0222);
        QVERIFY(unplug ? HidSim_UnplugDuringUpgrade("rx25", percent) : HidSim_FailUpgradeAt("rx25", percent));
        QVERIFY(Start(image));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        // An end packet with value 0 means failure and 1 success.
        QCOMPARE(KindsAndValues(Packets()), Expected(percent, 0));
        QVERIFY(InBootMode("rx25"));
        QCOMPARE(Firmware("rx25"), 0x0100);
        QVERIFY(!Rx25Enumerated());
        // An unplugged device is not found even though it is still in boot mode; a failed one that
        // stayed plugged is.
        QCOMPARE(BootCount(image), unplug ? 0 : 1);

        // Plugged back, it is found in boot mode and the next try succeeds.
        if (unplug)
            QVERIFY(HidSim_SetPlugged("rx25", true));
        QCOMPARE(BootCount(image), 1);
        // Drops the packets of the failed run, so the comparison below sees the second run alone.
        ClearPackets();
        QVERIFY(Start(image));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(KindsAndValues(Packets()), Expected(101, 1));
        QCOMPARE(Firmware("rx25"), 0x0222);
        QVERIFY(Rx25Enumerated());
    }

    void finishAtOnceEndsBeforeTheStartReturns()
    {
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        HidSim_SetUpgradeFinishAtOnce(true);
        QVERIFY(Start(Image(mouseType, 25, 0x0207)));
        // Read without waiting for idle, because the whole run must be over by the time Start()
        // returns.
        const std::vector<Packet> recorded = Packets();
        QCOMPARE(recorded.size(), std::size_t(12));
        QCOMPARE(recorded.back().kind, 2);
        QCOMPARE(Firmware("mouse25"), 0x0207);
    }

    void oneFlashingAtATime()
    {
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        QVERIFY(Start(Image(receiverType, 25), RecordAndTryAnother));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        // One attempt for each progress value from 0 to 100 in steps of ten.
        QCOMPARE(startsWhileRunning, 11);
        QCOMPARE(startsTakenWhileRunning, 0);
        QVERIFY(!InBootMode("mouse25"));
        QCOMPARE(Packets().size(), std::size_t(12));
    }

    void resetEndsAFlashingWithoutPackets()
    {
        SimWorldScope world(SimWorldScope::Fixture("Upgrade.json"));
        // Slows the flashing down, so that the reset comes while it is still running and fewer
        // than 12 packets have been seen.
        HidSim_SetUpgradeLatency(50);
        QVERIFY(Start(Image(receiverType, 25)));
        HidSim_Reset();
        const std::size_t seen = Packets().size();
        QVERIFY(seen < 12);
        // Gives a flashing that survived the reset time to send more packets, which the unchanged
        // count then rules out.
        QTest::qWait(120);
        QCOMPARE(Packets().size(), seen);
    }
};

QTEST_GUILESS_MAIN(TestHidUsbUpgrade)
#include "tst_hidusb_upgrade.moc"
