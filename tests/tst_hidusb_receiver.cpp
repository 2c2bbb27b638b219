// The receiver's own records (light records, long-range mode), the raw
// device calls, and the upgrade entry points that refuse for now.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "EventWait.h"
#include "SimWorldScope.h"

#include <QTest>

#include <atomic>
#include <cstring>

namespace {

// Returns the raw bytes of the light record. The 0xEE fill makes bytes that the call did not write
// show up in a comparison.
QByteArray LightBar(const char *device)
{
    DongleLightBar record;
    std::memset(&record, 0xEE, sizeof record);
    UsbFinderC_GetDongleRGBBarMode(SimWorldScope::Path(device), &record);
    return QByteArray(reinterpret_cast<const char *>(&record), sizeof record);
}

// Works like LightBar(): if the device refuses the query, the 0xEE fill comes back unchanged,
// which indicatorLeds() relies on for the mouse.
QByteArray IndicatorLeds(const char *device)
{
    unsigned char record[3] = {0xEE, 0xEE, 0xEE};
    UsbFinderC_GetDongleIndicatorLed(SimWorldScope::Path(device), record);
    return QByteArray(reinterpret_cast<const char *>(record), 3);
}

// Atomic, so the count stays sound if packets are reported on a thread other than the test's.
std::atomic<int> upgradePackets{0};

void CountPacket(const UpgradePacket *)
{
    ++upgradePackets;
}

} // namespace

class TestHidUsbReceiver : public QObject
{
    Q_OBJECT

private slots:
    void fourKLightRecord()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        const char *receiver = world.Path("rx4k");
        DongleRGB record{};
        QVERIFY(UsbFinderC_Get4KDongleRGBValue(receiver, &record));
        // The fixture's mode is 1, so the mode 2 read back later can only come from the record
        // written below.
        QCOMPARE(int(record.ledMode), 1);

        DongleRGB wanted{2, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
        QVERIFY(UsbFinderC_Set4KDongleRGB(receiver, &wanted));
        QVERIFY(UsbFinderC_Get4KDongleRGBValue(receiver, &record));
        // Ten bytes: the mode and the nine values after it.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&record), 10),
                 QByteArray(reinterpret_cast<const char *>(&wanted), 10));

        // Values just outside the accepted range. The read after the loop must still give mode 2,
        // so a refused record changes nothing.
        for (uint8_t mode : {uint8_t(0), uint8_t(4)}) {
            DongleRGB refused{mode, {}};
            QVERIFY(!UsbFinderC_Set4KDongleRGB(receiver, &refused));
        }
        QVERIFY(UsbFinderC_Get4KDongleRGBValue(receiver, &record));
        QCOMPARE(int(record.ledMode), 2);

        // Only the 4K receiver has it; the record stays as it was.
        DongleRGB untouched{0xEE, {}};
        QVERIFY(!UsbFinderC_Get4KDongleRGBValue(world.Path("rx2k"), &untouched));
        // A mouse path is refused even though the record itself was accepted by the 4K receiver
        // above.
        QVERIFY(!UsbFinderC_Set4KDongleRGB(world.Path("m8k"), &wanted));
        QCOMPARE(int(untouched.ledMode), 0xEE);
    }

    void lightBar_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("accepted");
        // Byte order, as the rows show: mode, three colour bytes, speed, brightness, on. Here that
        // is mode 3, colour 0000ff, speed 9, brightness 5, on 1. Each refused row below changes a
        // single byte of this record, so the refusal can be blamed on that field.
        QTest::newRow("breathing blue") << QByteArray::fromHex("030000ff090501") << true;
        QTest::newRow("off") << QByteArray::fromHex("00102030000000") << true;
        QTest::newRow("mode 7") << QByteArray::fromHex("070000ff090501") << false;
        QTest::newRow("speed 10") << QByteArray::fromHex("030000ff0a0501") << false;
        QTest::newRow("brightness 10") << QByteArray::fromHex("030000ff090a01") << false;
        QTest::newRow("on 2") << QByteArray::fromHex("030000ff090502") << false;
    }

    void lightBar()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, accepted);
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        // Kept to compare with afterwards: a refused record must leave the whole old one in place,
        // not just the bad field.
        const QByteArray before = LightBar("rx2k");
        QCOMPARE(before.toHex(), QByteArray("01ff0000040901"));
        // The cast requires DongleLightBar to have exactly the seven-byte layout of the hex rows,
        // without padding.
        QCOMPARE(UsbFinderC_SetDongleRGBBarMode(world.Path("rx2k"),
                                                reinterpret_cast<const DongleLightBar *>(record.constData())),
                 accepted);
        QCOMPARE(LightBar("rx2k"), accepted ? record : before);
        QCOMPARE(LightBar("rx4k"), before); // every receiver has its own
    }

    void indicatorLeds_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("all functions") << QByteArray::fromHex("030002") << true;
        // Two LEDs may share a function, so a range check on each code is enough; a check for
        // duplicates would break this row.
        QTest::newRow("same function twice") << QByteArray::fromHex("010100") << true;
        // The bad code is in the last position, so checking the first byte alone would not catch
        // it.
        QTest::newRow("code 4") << QByteArray::fromHex("000004") << false;
    }

    void indicatorLeds()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, accepted);
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        const QByteArray before = IndicatorLeds("rx8k");
        QCOMPARE(before.toHex(), QByteArray("010203"));
        QCOMPARE(UsbFinderC_SetDongleIndicatorLed(world.Path("rx8k"),
                                                  reinterpret_cast<const unsigned char *>(record.constData())),
                 accepted);
        QCOMPARE(IndicatorLeds("rx8k"), accepted ? record : before);
        QCOMPARE(IndicatorLeds("m8k").toHex(), QByteArray("eeeeee")); // a mouse has none
    }

    void refusedWhenTheTestSaysSo()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        // Arms one failure for the next call of that name; the call after it works normally again.
        QVERIFY(HidSim_FailNext("UsbFinderC_SetDongleRGBBarMode", 1));
        const QByteArray record = QByteArray::fromHex("030000ff090501");
        // Points into the buffer of record, which therefore has to stay alive and unmodified
        // through both calls.
        const auto *lightBar = reinterpret_cast<const DongleLightBar *>(record.constData());
        QVERIFY(!UsbFinderC_SetDongleRGBBarMode(world.Path("rx2k"), lightBar));
        QCOMPARE(LightBar("rx2k").toHex(), QByteArray("01ff0000040901"));
        // The same record is accepted the second time, which shows that the first refusal came
        // from the armed failure and not from the values.
        QVERIFY(UsbFinderC_SetDongleRGBBarMode(world.Path("rx2k"), lightBar));
        QVERIFY(!HidSim_FailNext("UsbFinderC_GetDeviceOnLine", 1)); // not a call that can fail
    }

    void longRangeMode()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        // A marker that is neither 0 nor 1, so a call that reports success without writing the
        // mode is noticed.
        unsigned char mode = 0x73;
        QVERIFY(UsbFinderC_GetLongRangeMode(world.Path("rx2k"), &mode));
        QCOMPARE(int(mode), 1);
        QVERIFY(UsbFinderC_SetLongRangeMode(world.Path("rx2k"), 0));
        QVERIFY(UsbFinderC_GetLongRangeMode(world.Path("rx2k"), &mode));
        QCOMPARE(int(mode), 0);

        // Without the feature the caller's byte stays as it is.
        for (const char *path : {world.Path("rx8k"), world.Path("m8k"), "a"}) {
            // Set again on each pass, so that a write for one path cannot affect the check for the
            // next.
            mode = 0x73;
            QVERIFY(!UsbFinderC_GetLongRangeMode(path, &mode));
            QCOMPARE(int(mode), 0x73);
            QVERIFY(!UsbFinderC_SetLongRangeMode(path, 1));
        }
    }

    void rawExchangeEchoesWithChecksum()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        // The bytes not listed are zero. Bytes 0 to 38 are the content; byte 39 is the checksum
        // place, filled in by the reply.
        unsigned char report[40] = {0x0A, 0x00, 0x10, 0x07, 0xEA, 1, 1, 0, 0, 5, 4};
        unsigned char reply[40] = {};
        QVERIFY(!UsbFinderC_ReadWriteDeviceData(report, reply, 40)); // nothing opened
        // A failed open does not count as an open device; the exchange below needs the successful
        // open that follows.
        QVERIFY(!UsbFinderC_OpenDevice("a"));
        QVERIFY(UsbFinderC_OpenDevice(world.Path("rx4k")));
        QVERIFY(UsbFinderC_ReadWriteDeviceData(report, reply, 40));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(reply), 39), QByteArray(reinterpret_cast<char *>(report), 39));
        unsigned sum = 0;
        for (int i = 0; i < 39; ++i)
            sum += reply[i];
        // The checksum is 0x55 minus the sum of the first 39 bytes, cut to 8 bits. These bytes add
        // up to 278 (0x116), and 0x55 - 0x116 leaves 0x3F after masking. The unsigned subtraction
        // wraps, which the mask makes harmless.
        QCOMPARE(int(reply[39]), int((0x55 - sum) & 0xFF));
    }

    // A script answers the next exchanges that get through, entry by entry;
    // a refused exchange takes no entry, and after the script the echo is
    // true again.
    void rawExchangeScriptedReplies()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        QVERIFY(UsbFinderC_OpenDevice(world.Path("rx4k")));
        const int script[] = {HidSimRawReplyWrongByte2, HidSimRawReplyTrue, HidSimRawReplyWrongChecksum};
        QVERIFY(HidSim_ScriptRawReplies(script, 3));
        // Armed together with the script to show that the refused first exchange leaves the script
        // at its first entry.
        QVERIFY(HidSim_FailNext("UsbFinderC_ReadWriteDeviceData", 1));
        unsigned char report[40] = {0x0A, 0x00, 0x10, 0x07, 0xEA, 1, 1, 0, 0, 5, 4};
        const auto checksumOf = [](const unsigned char *bytes) {
            unsigned sum = 0;
            for (int i = 0; i < 39; ++i)
                sum += bytes[i];
            return int((0x55 - sum) & 0xFF);
        };
        struct Reply { int byte2; bool validChecksum; };
        unsigned char reply[40] = {};
        QVERIFY(!UsbFinderC_ReadWriteDeviceData(report, reply, 40));
        // Byte 2 of the request is 0x10. The first entry returns it inverted as 0xEF with a
        // checksum that fits the altered bytes; the second is a true echo; the third spoils the
        // checksum alone. The fourth expectation lies past the three script entries and is a true
        // echo again.
        for (const Reply expected : {Reply{0xEF, true}, Reply{0x10, true}, Reply{0x10, false}, Reply{0x10, true}}) {
            // Clears the last reply, so old bytes cannot pass for a new answer.
            std::fill(std::begin(reply), std::end(reply), 0);
            QVERIFY(UsbFinderC_ReadWriteDeviceData(report, reply, 40));
            QCOMPARE(int(reply[2]), expected.byte2);
            // Covers bytes 3 to 38 and leaves out byte 2 and the checksum, the two places a script
            // entry may alter.
            QCOMPARE(QByteArray(reinterpret_cast<char *>(reply) + 3, 36), QByteArray(reinterpret_cast<char *>(report) + 3, 36));
            QCOMPARE(int(reply[39]) == checksumOf(reply), expected.validChecksum);
        }
        // A value that is no known reply kind makes the call refuse the script.
        const int unknown[] = {3};
        QVERIFY(!HidSim_ScriptRawReplies(unknown, 1));
    }

    void addressGivenToACabledMouse()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        const unsigned char address[3] = {0x44, 0x44, 0x44}; // rx4k's
        // A receiver is no valid target: the address can be given to a mouse on its cable, not to
        // the receiver that owns it.
        QVERIFY(!UsbFinderC_SetDongleIDToMouse(world.Path("rx4k"), address));
        QVERIFY(UsbFinderC_SetDongleIDToMouse(world.Path("m8k"), address));
        OnlineAddressReport report{};
        QVERIFY(UsbFinderC_GetDeviceOnLineWithUsbAddress(world.Path("m8k"), &report));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(report.bytes + 7), 3).toHex(), QByteArray("444444"));
        // Paired with rx4k now, it answers there once off its cable; m4k lost the pairing.
        QVERIFY(HidSim_SetPlugged("m8k", false));
        // The model number tells which mouse answers, which a plain online check could not do.
        QCOMPARE(UsbFinderC_GetDeviceInfo(world.Path("rx4k"), 0).mid, uint8_t(25));
        QVERIFY(UsbFinderC_GetDeviceOnLine(world.Path("rx4k")));
        // rx8k must report no mouse while m8k carries the address of rx4k.
        QVERIFY(!UsbFinderC_GetDeviceOnLine(world.Path("rx8k")));
    }

    // Byte 0x14 of this image names neither a mouse nor a receiver image.
    void anImageOfNoKnownTypeIsRefused()
    {
        SimWorldScope world;
        upgradePackets = 0;
        // Every byte is 0x5A, so the type byte at 0x14 is too.
        const QByteArray image(4096, char(0x5A));
        const auto *bytes = reinterpret_cast<const unsigned char *>(image.constData());
        // Starts non-zero, so the 0 checked below must have been written by the call. Finding no
        // boot device is a success with count 0, not a failure.
        int count = 5;
        QVERIFY(UsbUpgradeC_FindBootDevices(bytes, image.size(), &count));
        QCOMPARE(count, 0);
        QVERIFY(!UsbUpgrade_Start(bytes, image.size(), CountPacket, 10000));
        // Waits out background work and then runs queued events, so a packet delivered by either
        // route would be counted before the check for zero.
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCoreApplication::processEvents();
        QCOMPARE(upgradePackets.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHidUsbReceiver)
#include "tst_hidusb_receiver.moc"
