// The 6,912-byte dump: images round-trip through the mouse, the fit rule
// refuses what the dump cannot hold, and the decoders write only their bytes.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "SimWorldScope.h"

#include <QTest>

#include <cstring>
#include <vector>

namespace {

// Offsets and sizes in bytes within the image. Sixteen key sequences of 52 bytes follow the first
// 0x9C bytes and end at 0x3DC, where the macros start. A key sequence is 4 bytes plus six 8-byte
// events; a macro is 32 bytes plus seventy.
constexpr int keySequences = 0x9C;
constexpr int macroRecords = 0x3DC;
constexpr int keySequenceSize = 52;
constexpr int macroRecordSize = 592;

QByteArray EmptyImage()
{
    return QByteArray(FlashDataMapSize, '\0');
}

// A view, not a copy: the array must hold FlashDataMapSize bytes and outlive the pointer. A
// temporary passed within a single call expression is still alive during that call.
const FlashDataMap *AsImage(const QByteArray &bytes)
{
    return reinterpret_cast<const FlashDataMap *>(bytes.constData());
}

// Writes one 8-byte event with the code in two bytes and the delay in four, low byte first: a
// delay of 300 becomes 2C 01 00 00.
void PutEvent(char *image, int at, int action, int kind, int code, quint32 delay)
{
    image[at] = char(action);
    image[at + 1] = char(kind);
    image[at + 2] = char(code & 0xFF);
    image[at + 3] = char(code >> 8);
    for (int i = 0; i < 4; ++i)
        image[at + 4 + i] = char((delay >> (8 * i)) & 0xFF);
}

// Presses fill the slots from the front and releases from the back, so the key pressed last is
// released first. With two keys, the presses take slots 0 and 1 and the releases slots 3 and 2.
// More than three keys would run into the next record.
void PutKeySequence(char *image, int button, int keys)
{
    const int at = keySequences + button * keySequenceSize;
    image[at] = char(2 * keys);
    for (int i = 0; i < keys; ++i) {
        PutEvent(image, at + 4 + 8 * i, 0, 1, 0x04 + i + button, 10);
        PutEvent(image, at + 4 + 8 * (2 * keys - 1 - i), 1, 1, 0x04 + i + button, 10);
    }
}

// n events, the last with a delay, so the record has no trailing zero bytes.
void PutMacro(char *image, int button, int events, bool lastEventEmpty = false)
{
    const int at = macroRecords + button * macroRecordSize;
    const QByteArray name = "Macro " + QByteArray::number(button);
    image[at] = char(name.size());
    std::memcpy(image + at + 1, name.constData(), std::size_t(name.size()));
    image[at + 31] = char(events);
    // The count byte still includes the empty event. Its eight zero bytes end the record's events,
    // so a round trip has to bring them back although the count is their only trace.
    const int filled = lastEventEmpty ? events - 1 : events;
    for (int i = 0; i < filled; ++i)
        PutEvent(image, at + 32 + 8 * i, i % 2, i % 3 == 0 ? 4 : 1, 0x10 + i, quint32(20 + 7 * i + button));
}

// The builders below fill a plain buffer: writes into a QByteArray at fixed
// offsets make g++ -O2 warn about Qt's empty shared array.
QByteArray AsBytes(const std::vector<char> &image)
{
    return QByteArray(image.data(), int(image.size()));
}

// Every region filled, the bytes the program does not interpret too.
QByteArray RepresentativeImage()
{
    std::vector<char> image(FlashDataMapSize, '\0');
    // 37 is odd, so these 156 bytes all differ and a value taken from the wrong offset shows up in
    // a comparison.
    for (int i = 0; i < keySequences; ++i)
        image[i] = char((i * 37 + 11) & 0xFF);
    for (int button = 0; button < 16; ++button) {
        PutKeySequence(image.data(), button, button % 3 + 1);
        // Macros of 20 to 35 events, 440 in all, keep the records at 4,928 bytes or less, below
        // the 6,656 that fitRule finds to be the limit.
        PutMacro(image.data(), button, 20 + button, button == 5);
    }
    image[keySequences + 1] = char(0x5C); // a reserved byte of a key sequence
    return AsBytes(image);
}

// Sixteen key sequences and sixteen macros that use every byte of their
// events, so each takes exactly 2 + 52 or 2 + 32 + 8 n bytes.
QByteArray FullImage(int events, int longerMacroEvents = -1)
{
    // With 41 events the records take 16 * 54 + 16 * 362 = 6,656 bytes. Giving button 0 one event
    // more adds 8 bytes. Seventy events is the most a macro record can hold without overrunning
    // its 592 bytes.
    std::vector<char> image(FlashDataMapSize, '\0');
    for (int button = 0; button < 16; ++button) {
        PutKeySequence(image.data(), button, 3);
        image[keySequences + button * keySequenceSize + 51] = char(0xFF); // no trailing zero
        const int count = button == 0 && longerMacroEvents > 0 ? longerMacroEvents : events;
        PutMacro(image.data(), button, count);
        // This is the highest byte of the last event's delay, which PutMacro leaves zero. Without
        // it the record would end in zeros and the exact sizes in fitRule would not hold.
        image[macroRecords + button * macroRecordSize + 32 + 8 * count - 1] = 1; // a long last delay
    }
    return AsBytes(image);
}

// Returns the image even when the parser refuses the dump, so a test can check what was written
// before the refusal. The parser is given no length, so the dump must be complete.
QByteArray Parse(const QByteArray &dump, bool *ok = nullptr)
{
    // Prefilled with a nonzero byte so that anything the parser leaves unwritten differs from an
    // expected zero.
    QByteArray image(FlashDataMapSize, char(0x77));
    const bool parsed = ProtocolDataParser(reinterpret_cast<const unsigned char *>(dump.constData()),
                                           reinterpret_cast<FlashDataMap *>(image.data()));
    if (ok)
        *ok = parsed;
    return image;
}

} // namespace

// The tests that write to the mouse open the receiver first, because ProtocolDataUpdate takes no
// path. They read the flash as soon as the call returns, so the write must be finished by then.
class TestHidUsbCodec : public QObject
{
    Q_OBJECT

private slots:
    void representativeImageRoundTrips()
    {
        SimWorldScope world;
        QVERIFY(UsbServerC_Start(world.Path("receiver4k"), world.Path("receiver4k"), nullptr));
        const QByteArray image = RepresentativeImage();
        QVERIFY(ProtocolDataUpdate(AsImage(image)));
        bool ok = false;
        QCOMPARE(Parse(SimWorldScope::Flash("mouse25"), &ok), image);
        QVERIFY(ok);
    }

    void fitRule_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<int>("recordBytes");
        QTest::addColumn<bool>("fits");
        // An empty record still costs its two length bytes: 32 * 2 = 64.
        QTest::newRow("empty records") << EmptyImage() << 64 << true;
        QTest::newRow("sixteen 41-event macros fill it exactly") << FullImage(41) << 6656 << true;
        QTest::newRow("one 42-event macro too many") << FullImage(41, 42) << 6664 << false;
        QTest::newRow("sixteen 70-event macros") << FullImage(70) << 16 * 54 + 16 * (2 + 32 + 560) << false;
    }

    void fitRule()
    {
        QFETCH(QByteArray, image);
        QFETCH(int, recordBytes);
        QFETCH(bool, fits);
        SimWorldScope world;
        QVERIFY(UsbServerC_Start(world.Path("receiver4k"), world.Path("receiver4k"), nullptr));
        QCOMPARE(HidSim_RecordAreaBytes(AsImage(image)), recordBytes);

        // Taken before the update so that a refusal can be shown to leave the flash untouched, not
        // partly written.
        const QByteArray before = SimWorldScope::Flash("mouse25");
        QCOMPARE(ProtocolDataUpdate(AsImage(image)), fits);
        if (fits) {
            QCOMPARE(Parse(SimWorldScope::Flash("mouse25")), image);
        } else {
            QCOMPARE(SimWorldScope::Flash("mouse25"), before);
        }
    }

    // A dump with untrimmed records, set reserved bytes and trailing junk:
    // what the parser makes of it survives update and parse unchanged.
    void parseUpdateParseIsFixedPoint()
    {
        SimWorldScope world;
        QVERIFY(UsbServerC_Start(world.Path("receiver4k"), world.Path("receiver4k"), nullptr));
        QByteArray dump(HidDumpSize, '\0');
        for (int i = 0; i < HidDumpRecordAreaOffset; ++i)
            dump.data()[i] = char((i * 13 + 5) & 0xFF);
        int at = HidDumpRecordAreaOffset;
        // Sixteen key sequences, then sixteen macros of 40 bytes, room for one event each. Each
        // record has a two-byte length, low byte first, and here only its first content byte is
        // nonzero.
        for (int record = 0; record < 32; ++record) {
            const int length = record < 16 ? 52 : 40; // trailing zeros included
            dump.data()[at] = char(length);
            dump.data()[at + 1] = 0;
            dump.data()[at + 2] = char(record + 1);
            at += 2 + length;
        }
        dump.data()[at + 10] = char(0x99); // after the last record

        bool ok = false;
        const QByteArray first = Parse(dump, &ok);
        QVERIFY(ok);
        QVERIFY(ProtocolDataUpdate(AsImage(first)));
        // Compared with the first parse and not with the dump, whose padding and junk need not
        // survive.
        QCOMPARE(Parse(SimWorldScope::Flash("mouse25")), first);
    }

    void damagedRecordAreaIsRefusedFromThere()
    {
        QByteArray image = RepresentativeImage();
        SimWorldScope world;
        QVERIFY(UsbServerC_Start(world.Path("receiver4k"), world.Path("receiver4k"), nullptr));
        QVERIFY(ProtocolDataUpdate(AsImage(image)));
        QByteArray dump = SimWorldScope::Flash("mouse25");
        // Key sequence 3's length claims more than a key sequence holds.
        int at = HidDumpRecordAreaOffset;
        // Records vary in length, so the fourth is found only by stepping over the three before
        // it. The quint8 casts keep length bytes above 127 from turning negative.
        for (int record = 0; record < 3; ++record)
            at += 2 + (quint8(dump[at]) | quint8(dump[at + 1]) << 8);
        dump.data()[at] = char(53);
        dump.data()[at + 1] = 0;

        bool ok = true;
        const QByteArray parsed = Parse(dump, &ok);
        QVERIFY(!ok);
        // 156 + 3 * 52 = 312. The key sequences before this point keep their values; everything
        // after it is zero, including later records that were undamaged, as their start can't be
        // found without a valid length.
        const int damagedFrom = keySequences + 3 * keySequenceSize;
        QCOMPARE(parsed.left(damagedFrom), image.left(damagedFrom));
        QCOMPARE(parsed.mid(damagedFrom), QByteArray(FlashDataMapSize - damagedFrom, '\0'));
    }

    // The short reads and the dump agree, so the program's single-field
    // updates match what a full read shows.
    void readBlocksAgreeWithTheImage()
    {
        SimWorldScope world;
        QVERIFY(UsbServerC_Start(world.Path("receiver4k"), world.Path("receiver4k"), nullptr));
        QVERIFY(ProtocolDataUpdate(AsImage(RepresentativeImage())));
        const QByteArray flash = SimWorldScope::Flash("mouse25");
        const QByteArray image = Parse(flash);
        // The same setting has different offsets in the flash and in the image, so each side is
        // indexed by its own.
        QCOMPARE(flash[HidAddressReportRate], image[0x00]);
        QCOMPARE(flash[HidAddressCurrentDpi], image[0x02]);
        QByteArray dpiLed(4, '\0');
        BufferToDPILed(reinterpret_cast<const unsigned char *>(flash.constData()) + HidAddressDpiLed,
                       reinterpret_cast<unsigned char *>(dpiLed.data()));
        QCOMPARE(dpiLed, image.mid(0x60, 4));
        QByteArray light(7, '\0');
        BufferToLedBar(reinterpret_cast<const unsigned char *>(flash.constData()) + HidAddressMouseLight,
                       reinterpret_cast<unsigned char *>(light.data()));
        QCOMPARE(light, image.mid(0x64, 7));
    }

    void decodersWriteOnlyTheirBytes_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("written");
        // The first input byte comes out last, and the 09 bytes are filler that must not reach the
        // output.
        QTest::newRow("DPI light") << "dpiLed" << QByteArray::fromHex("0102800509090909")
                                   << QByteArray::fromHex("02800501");
        // Again the first byte moves to the end, and the sixth and seventh change places: 07 04
        // becomes 04 07.
        QTest::newRow("mouse light") << "ledBar" << QByteArray::fromHex("01030a141e07040909")
                                     << QByteArray::fromHex("030a141e040701");
        QTest::newRow("battery charging") << "battery" << QByteArray::fromHex("5501") << QByteArray::fromHex("5501");
        // A second byte of 2 comes out as 0, while the 1 in the row above stays 1.
        QTest::newRow("battery full") << "battery" << QByteArray::fromHex("6402") << QByteArray::fromHex("6400");
        // 0x45 is binary 01000101, and each of bits 0 to 6 becomes a byte of its own.
        QTest::newRow("status flags 0, 2, 6") << "status" << QByteArray::fromHex("45")
                                              << QByteArray::fromHex("01000100000001");
        QTest::newRow("status bit 7 is no flag") << "status" << QByteArray::fromHex("80")
                                                 << QByteArray::fromHex("00000000000000");
    }

    void decodersWriteOnlyTheirBytes()
    {
        QFETCH(QString, decoder);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, written);
        constexpr int at = 8;
        // The output starts 8 bytes into a buffer of 0xA5, so a write before or after the expected
        // bytes changes a guard byte. The longest result, 7 bytes, leaves 17 behind it.
        QByteArray target(32, char(0xA5));
        const auto *in = reinterpret_cast<const unsigned char *>(data.constData());
        unsigned char *out = reinterpret_cast<unsigned char *>(target.data()) + at;
        if (decoder == QLatin1String("dpiLed"))
            BufferToDPILed(in, out);
        else if (decoder == QLatin1String("ledBar"))
            BufferToLedBar(in, out);
        else if (decoder == QLatin1String("battery"))
            GetDeviceBatteryStatus(in, reinterpret_cast<BatteryStatus *>(out));
        else
            GetDeviceStatusChanged(in, reinterpret_cast<DeviceStatusChange *>(out));

        // Comparing all 32 bytes checks the decoded values and the guard bytes together.
        QByteArray expected(32, char(0xA5));
        expected.replace(at, written.size(), written);
        QCOMPARE(target.toHex(), expected.toHex());
    }
};

QTEST_GUILESS_MAIN(TestHidUsbCodec)
#include "tst_hidusb_codec.moc"
