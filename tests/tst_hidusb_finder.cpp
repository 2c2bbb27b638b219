// Finding devices: paths per vendor and product id, identities, online
// state, pairing addresses and versions of the simulated world.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "SimWorldScope.h"

#include <QTest>

#include <cstring>

namespace {

// The count goes in as the room the caller offers and comes back as the number of paths found. The
// texts are copied out at once, and with a count of 0 the returned array is never read.
QStringList Found(const char *vid, const char *pid, int preset)
{
    int count = preset;
    const char *const *paths = UsbFinderC_FindHidDevicesByDefaultDeviceId(vid, pid, &count);
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::fromLatin1(paths[i]);
    return texts;
}

} // namespace

class TestHidUsbFinder : public QObject
{
    Q_OBJECT

private slots:
    // Rows name devices by their id in the world file; the test turns them into path texts. The
    // lists are ordered, so rx4k must come before rx4kb.
    void pathsPerId_data()
    {
        QTest::addColumn<QByteArray>("vid");
        QTest::addColumn<QByteArray>("pid");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QStringList>("devices");

        QTest::newRow("two 4K receivers") << QByteArray("3A1F") << QByteArray("0F14") << 5
                                          << QStringList{"rx4k", "rx4kb"};
        QTest::newRow("case and 0x ignored") << QByteArray("0x3a1f") << QByteArray("0f14") << 5
                                             << QStringList{"rx4k", "rx4kb"};
        // Two receivers match but there is room for one, so only the first in order, rx4k, is
        // returned.
        QTest::newRow("preset count honoured") << QByteArray("3A1F") << QByteArray("0F14") << 1
                                               << QStringList{"rx4k"};
        QTest::newRow("preset 0") << QByteArray("3A1F") << QByteArray("0F14") << 0 << QStringList{};
        QTest::newRow("receiver without mouse listed") << QByteArray("3A1F") << QByteArray("0F12") << 5
                                                       << QStringList{"rx2k"};
        QTest::newRow("only the cabled mouse") << QByteArray("3A1F") << QByteArray("0F10") << 5
                                               << QStringList{"m8k"};
        QTest::newRow("unknown product") << QByteArray("3A1F") << QByteArray("0F99") << 5 << QStringList{};
        QTest::newRow("empty vendor") << QByteArray("") << QByteArray("0F14") << 5 << QStringList{};
        QTest::newRow("not hexadecimal") << QByteArray("3A1G") << QByteArray("0F14") << 5 << QStringList{};
        // The number is the same as 3A1F, yet nothing is found: the length of the text counts, not
        // only its value.
        QTest::newRow("five digits") << QByteArray("03A1F") << QByteArray("0F14") << 5 << QStringList{};
    }

    void pathsPerId()
    {
        QFETCH(QByteArray, vid);
        QFETCH(QByteArray, pid);
        QFETCH(int, preset);
        QFETCH(QStringList, devices);
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        QVERIFY(world.Loaded());

        QStringList expected;
        for (const QString &id : devices)
            expected << SimWorldScope::PathText(id.toLatin1().constData());
        QCOMPARE(Found(vid.constData(), pid.constData(), preset), expected);
    }

    // Two receivers match. Room 5 with limit 1 gives 1, and room 1 with limit 8 gives 1 too, so
    // neither bound can widen the other. Without a count the call still has to return an array.
    void searchWithLimitTakesTheSmallerBound()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        int count = 5;
        UsbFinderC_FindHidDevicesByDeviceId("3A1F", "0F14", 1, 1, &count);
        QCOMPARE(count, 1);
        count = 1;
        UsbFinderC_FindHidDevicesByDeviceId("3A1F", "0F14", 1, 8, &count);
        QCOMPARE(count, 1);
        QVERIFY(UsbFinderC_FindHidDevicesByDeviceId("3A1F", "0F14", 1, 5, nullptr) != nullptr);
    }

    // The program keeps a returned path as its device path for as long as it runs.
    void pathsStayValid()
    {
        // Declared outside the inner scope, so the pointer outlives the world it came from.
        const char *kept = nullptr;
        QByteArray text;
        {
            SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
            int count = 5;
            kept = UsbFinderC_FindHidDevicesByDefaultDeviceId("3A1F", "0F18", &count)[0];
            // A deep copy of the text, so that the last comparison is with what the path said at
            // first and not with the same memory.
            text = QByteArray(kept);
            QVERIFY(HidSim_SetPlugged("rx8k", false));
            // The first search has overwritten the count, so the room is set again; otherwise the
            // 0 expected below could come from the preset.
            count = 5;
            UsbFinderC_FindHidDevicesByDefaultDeviceId("3A1F", "0F18", &count);
            QCOMPARE(count, 0);
        }
        // By now the device is unplugged, its world has ended and the library is reset; the old
        // pointer must still read the same characters.
        HidSim_Reset();
        QCOMPARE(QByteArray(kept), text);
    }

    // The receiver rx2k has no mouse and still reports 7 and 21, so an identity does not depend on
    // a paired mouse being there. The kind belongs to the device asked: rx8k gives 5 and m8k gives
    // 3 under the same cid and mid.
    void identity_data()
    {
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<int>("cid");
        QTest::addColumn<int>("mid");
        QTest::addColumn<int>("kind");
        QTest::newRow("1K receiver takes its mouse's identity") << QByteArray("rx1k") << 7 << 21 << 0;
        QTest::newRow("2K receiver, own identity") << QByteArray("rx2k") << 7 << 21 << 4;
        QTest::newRow("4K receiver") << QByteArray("rx4k") << 7 << 25 << 1;
        QTest::newRow("other customer") << QByteArray("rx4kb") << 9 << 3 << 1;
        QTest::newRow("8K receiver") << QByteArray("rx8k") << 7 << 30 << 5;
        QTest::newRow("mouse on its cable") << QByteArray("m8k") << 7 << 30 << 3;
    }

    void identity()
    {
        QFETCH(QByteArray, device);
        QFETCH(int, cid);
        QFETCH(int, mid);
        QFETCH(int, kind);
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        const DeviceIdentity identity = UsbFinderC_GetDeviceInfo(world.Path(device.constData()), 0);
        QCOMPARE(int(identity.cid), cid);
        QCOMPARE(int(identity.mid), mid);
        QCOMPARE(int(identity.kind), kind);
    }

    // The delay counts questions, not time: nine calls return zeros and the tenth the real
    // identity. A caller therefore has to ask again after an empty answer and not take it as
    // final.
    void identityAfterEmptyAnswers()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        QVERIFY(HidSim_SetIdentityDelay("rx4k", 9));
        for (int i = 0; i < 9; ++i) {
            const DeviceIdentity empty = UsbFinderC_GetDeviceInfo(world.Path("rx4k"), 0);
            QCOMPARE(empty.cid + empty.mid + empty.kind, 0);
        }
        const DeviceIdentity identity = UsbFinderC_GetDeviceInfo(world.Path("rx4k"), 0);
        QCOMPARE(int(identity.cid), 7);
        QCOMPARE(int(identity.mid), 25);
        // Other devices answer at once.
        QCOMPARE(int(UsbFinderC_GetDeviceInfo(world.Path("rx8k"), 0).mid), 30);
    }

    // The last row has the right form and the ids of a real product, but no device of that name,
    // so matching ids alone are not enough.
    void noIdentityForNoDevice_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("placeholder") << QByteArray("a");
        QTest::newRow("unknown") << QByteArray("sim-hid/3A1F/0F14/nothing");
    }

    void noIdentityForNoDevice()
    {
        QFETCH(QByteArray, path);
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        const DeviceIdentity identity = UsbFinderC_GetDeviceInfo(path.constData(), 0);
        QCOMPARE(identity.cid + identity.mid + identity.kind, 0);
        QVERIFY(!UsbFinderC_GetDeviceOnLine(path.constData()));
        HIDD_ATTRIBUTES attributes{};
        QVERIFY(!UsbFinderC_GetUsbDeviceAttribute(path.constData(), &attributes));
        QCOMPARE(UsbFinderC_GetVersion(path.constData()), 0);
    }

    // The rows for rx8k and m8k show one pair from both ends: while the mouse is on its cable it
    // is online by its own path and offline by its receiver's.
    void online_data()
    {
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<bool>("online");
        QTest::newRow("receiver, mouse on") << QByteArray("rx4k") << true;
        QTest::newRow("receiver, mouse off") << QByteArray("rx1k") << false;
        QTest::newRow("receiver without mouse") << QByteArray("rx2k") << false;
        QTest::newRow("receiver, mouse on its cable") << QByteArray("rx8k") << false;
        QTest::newRow("mouse on its cable") << QByteArray("m8k") << true;
    }

    void online()
    {
        QFETCH(QByteArray, device);
        QFETCH(bool, online);
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        QCOMPARE(UsbFinderC_GetDeviceOnLine(world.Path(device.constData())), online);
        QVERIFY(!UsbFinderC_GetDeviceOnLine(nullptr));
    }

    // The steps build on each other in one world, and the receiver's path is fetched once and used
    // throughout. Online means that the mouse answers by this path: with its mouse switched off,
    // the receiver is offline although still plugged in.
    void onlineFollowsTheWorld()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        const char *receiver = world.Path("rx4k");
        QVERIFY(HidSim_SetMousePower("m4k", false));
        QVERIFY(!UsbFinderC_GetDeviceOnLine(receiver));
        QVERIFY(HidSim_SetMousePower("m4k", true));
        QVERIFY(UsbFinderC_GetDeviceOnLine(receiver));
        QVERIFY(HidSim_SetPlugged("m4k", true)); // its cable: it stops talking by radio
        QVERIFY(!UsbFinderC_GetDeviceOnLine(receiver));
        QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("m4k")));
        QVERIFY(HidSim_SetPlugged("rx4k", false));
        QVERIFY(!UsbFinderC_GetDeviceOnLine(receiver));
    }

    // The addresses are built from C strings, which end at the first zero byte, so an address
    // containing 00 would need an explicit length here.
    void pairingAddress_data()
    {
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("online");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("receiver with its mouse") << QByteArray("rx4k") << 1 << 1 << QByteArray("\x44\x44\x44");
        QTest::newRow("receiver, mouse off") << QByteArray("rx1k") << 0 << 0 << QByteArray("\x11\x11\x11");
        QTest::newRow("receiver, mouse on cable") << QByteArray("rx8k") << 5 << 0 << QByteArray("\x88\x88\x88");
        QTest::newRow("cabled mouse gives its receiver's") << QByteArray("m8k") << 3 << 1
                                                           << QByteArray("\x88\x88\x88");
    }

    // The report holds the kind in byte 1, the online flag in byte 6 and the address in bytes 7 to
    // 9. The call returns true even when the flag is 0, so the result says that the device
    // answered, not that the mouse is online.
    void pairingAddress()
    {
        QFETCH(QByteArray, device);
        QFETCH(int, kind);
        QFETCH(int, online);
        QFETCH(QByteArray, address);
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        OnlineAddressReport report;
        // The filler makes untouched bytes visible; with zeros, a stray write of 0 past the tenth
        // byte would go unnoticed.
        std::memset(&report, 0xEE, sizeof report);
        QVERIFY(UsbFinderC_GetDeviceOnLineWithUsbAddress(world.Path(device.constData()), &report));
        QCOMPARE(int(report.bytes[1]), kind);
        QCOMPARE(int(report.bytes[6]), online);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(report.bytes + 7), 3), address);
        // Only bytes 0..9 are the library's: a 10-byte buffer is enough.
        for (std::size_t i = HidOnlineAddressReportLength; i < sizeof report; ++i)
            QCOMPARE(int(report.bytes[i]), 0xEE);
    }

    // On failure the whole report must keep its filler, so a caller must look at the result before
    // reading the buffer.
    void addressOfNoDeviceLeavesBuffer()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        OnlineAddressReport report;
        std::memset(&report, 0xEE, sizeof report);
        QVERIFY(!UsbFinderC_GetDeviceOnLineWithUsbAddress("a", &report));
        QVERIFY(!UsbFinderC_GetDeviceOnLineWithUsbAddress(world.Path("m4k"), &report)); // not on its cable
        for (uint8_t byte : report.bytes)
            QCOMPARE(int(byte), 0xEE);
    }

    void attributes_data()
    {
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<int>("productId");
        QTest::addColumn<int>("version");
        QTest::newRow("receiver's own version") << QByteArray("rx4kb") << 0x0F14 << 0x0A1F;
        QTest::newRow("cabled mouse's version") << QByteArray("m8k") << 0x0F10 << 0x0208;
    }

    void attributes()
    {
        QFETCH(QByteArray, device);
        QFETCH(int, productId);
        QFETCH(int, version);
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        // Plain bytes stand in for the structure so that the offsets themselves are checked, not
        // just fields both sides compile alike. The buffer must hold all 12 bytes the library
        // fills.
        unsigned char raw[12];
        std::memset(raw, 0xEE, sizeof raw);
        QVERIFY(UsbFinderC_GetUsbDeviceAttribute(world.Path(device.constData()),
                                                 reinterpret_cast<HIDD_ATTRIBUTES *>(raw)));
        // The program reads the 16-bit version at byte 8, low byte first.
        QCOMPARE(raw[8] | (raw[9] << 8), version);
        // The structure begins with its own size, 12, followed by vendor, product and version as
        // 16-bit values. For rx4kb the version bytes are 1F and 0A, which give 0x0A1F.
        QCOMPARE(raw[0] | (raw[1] << 8), 12);
        QCOMPARE(raw[4] | (raw[5] << 8), 0x3A1F);
        QCOMPARE(raw[6] | (raw[7] << 8), productId);
        // The two bytes after the version are padding. They held 0xEE before the call, so a zero
        // here proves that the library cleared them.
        QCOMPARE(raw[10] | raw[11], 0);
    }

    // One receiver path leads to two versions: GetVersion gives the mouse's, 0x0204, and
    // GetSlaveVersion the receiver's own, 0x0104.
    void versions()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        const char *receiver = world.Path("rx4k");
        QCOMPARE(UsbFinderC_GetVersion(receiver), 0x0204); // the mouse's, through its receiver
        int version = -1;
        QVERIFY(UsbFinderC_GetSlaveVersion(receiver, &version));
        QCOMPARE(version, 0x0104);
        // The value -1 is put back so that the failing call on a mouse's path can be seen to leave
        // the output alone.
        version = -1;
        QVERIFY(!UsbFinderC_GetSlaveVersion(world.Path("m8k"), &version));
        QCOMPARE(version, -1);

        // Gone quiet, the mouse's last version is still known; never seen: 0.
        QVERIFY(HidSim_SetMousePower("m4k", false));
        QCOMPARE(UsbFinderC_GetVersion(receiver), 0x0204);
        // The mouse of rx1k is off from the moment the world loads, so there is no earlier version
        // to fall back on, unlike m4k above.
        QCOMPARE(UsbFinderC_GetVersion(world.Path("rx1k")), 0);
    }
};

// Runs the slots on a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestHidUsbFinder)
#include "tst_hidusb_finder.moc"
