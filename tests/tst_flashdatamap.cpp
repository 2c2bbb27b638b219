/*
 * Pins the byte layout of FlashDataMap, so that a moved, resized or reordered member is noticed.
 * Two tables of expected offsets and sizes feed one data-driven test, which marks each field
 * through its member and compares the whole image with bytes built from the table alone. A second
 * test adds up the top-level table to show that it has no gap or overlap. The remaining tests
 * cover zeroed construction, byte-exact copying and the shared device image, which starts at zero
 * and is set back to zero after use.
 */
#include <QTest>

#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "core/protocol/FlashDataMap.h"
#include "core/device/ImageLock.h"

namespace {

using FieldMark = std::function<void(FlashDataMap &)>;

struct FieldRow
{
    const char *name;
    // Counted from the start of the whole image, also for a member of an inner record.
    int offset;
    int size;
    FieldMark mark; // sets every byte of the field to 0xFF through its member
};

// The offset and size are typed by hand while the lambda uses sizeof on the real member, so a
// wrong table entry and a changed struct both show up as a mismatch. The stringized member becomes
// the row's name, as in "dpiLevels[7].blue".
#define FIELD(member, offset, size)                                                                \
    FieldRow { #member, offset, size, [](FlashDataMap &m) { std::memset(static_cast<void *>(&m.member), 0xFF, sizeof m.member); } }

// Every top-level field in order; together they must tile the whole image.
const std::vector<FieldRow> &TopLevelFields()
{
    static const std::vector<FieldRow> rows = {
        FIELD(reportRate, 0x00, 1),
        FIELD(dpiLevelCount, 0x01, 1),
        FIELD(currentDpiLevel, 0x02, 1),
        FIELD(reserved03, 0x03, 1),
        FIELD(fastClickFlags, 0x04, 1),
        FIELD(liftOffDistance, 0x05, 1),
        FIELD(debounceTime, 0x06, 1),
        FIELD(motionSync, 0x07, 1),
        FIELD(lightOffTime, 0x08, 1),
        FIELD(straightLine, 0x09, 1),
        FIELD(rippleControl, 0x0A, 1),
        FIELD(lightsOffWhileMoving, 0x0B, 1),
        FIELD(performanceMode, 0x0C, 1),
        FIELD(performanceTime, 0x0D, 1),
        FIELD(sensorMode, 0x0E, 1),
        FIELD(angleAdjust, 0x0F, 1),
        FIELD(angleAdjustEnabled, 0x10, 1),
        FIELD(reserved11, 0x11, 25),
        FIELD(kfps20Mode, 0x2A, 1),
        FIELD(wheelDebounce, 0x2B, 1),
        FIELD(releaseDebounce, 0x2C, 1),
        FIELD(reserved2D, 0x2D, 3),
        FIELD(dpiLevels, 0x30, 48),
        FIELD(dpiLedMode, 0x60, 1),
        FIELD(dpiLedBrightness, 0x61, 1),
        FIELD(dpiLedSpeed, 0x62, 1),
        FIELD(dpiLedOn, 0x63, 1),
        FIELD(lightMode, 0x64, 1),
        FIELD(lightRed, 0x65, 1),
        FIELD(lightGreen, 0x66, 1),
        FIELD(lightBlue, 0x67, 1),
        FIELD(lightSpeed, 0x68, 1),
        FIELD(lightBrightness, 0x69, 1),
        FIELD(lightOn, 0x6A, 1),
        FIELD(buttonBindings, 0x6B, 48),
        FIELD(reserved9B, 0x9B, 1),
        FIELD(keySequences, 0x9C, 832),
        FIELD(macroRecords, 0x3DC, 9472),
    };
    return rows;
}

// Inner records at the first and last index of each array.
std::vector<FieldRow> InnerFields()
{
    // The last index proves the stride as well as the start: dpiLevels[7].blue is at 48 + 6 * 7 +
    // 5 = 95 (0x5F), the byte just before dpiLedMode at 0x60.
    return {
        FIELD(dpiLevels[0].xCode, 0x30, 1),
        FIELD(dpiLevels[0].yCode, 0x31, 1),
        FIELD(dpiLevels[0].rangeBits, 0x32, 1),
        FIELD(dpiLevels[0].red, 0x33, 1),
        FIELD(dpiLevels[0].green, 0x34, 1),
        FIELD(dpiLevels[0].blue, 0x35, 1),
        FIELD(dpiLevels[7].xCode, 0x30 + 6 * 7, 1),
        FIELD(dpiLevels[7].blue, 0x30 + 6 * 7 + 5, 1),
        FIELD(buttonBindings[0].kind, 0x6B, 1),
        FIELD(buttonBindings[0].value, 0x6C, 1),
        FIELD(buttonBindings[0].extra, 0x6D, 1),
        FIELD(buttonBindings[15].kind, 0x6B + 3 * 15, 1),
        FIELD(buttonBindings[15].extra, 0x9A, 1),
        FIELD(keySequences[0], 0x9C, 52),
        FIELD(keySequences[15], 0x9C + 52 * 15, 52),
        FIELD(macroRecords[0], 0x3DC, 592),
        FIELD(macroRecords[15], 0x3DC + 592 * 15, 592),
    };
}

#undef FIELD

// Copies the object's raw bytes, so comparisons include the reserved ones and the result outlives
// a temporary argument.
QByteArray Bytes(const FlashDataMap &image)
{
    return QByteArray(reinterpret_cast<const char *>(&image), sizeof image);
}

} // namespace

// Lets the std::function travel as a test data column; without it addColumn<FieldMark> does not
// compile.
Q_DECLARE_METATYPE(FieldMark)

class TestFlashDataMap : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing in this process has touched the image yet.
    void programImageStartsZero()
    {
        // Qt Test runs the slots in declaration order, so this one has to stay above those that
        // write to the image.
        QCOMPARE(Bytes(DeviceImageCopy()), QByteArray(FlashDataMapSize, '\0'));
    }

    void fieldAtItsOffset_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("size");
        QTest::addColumn<FieldMark>("mark");
        for (const FieldRow &row : TopLevelFields())
            QTest::newRow(row.name) << row.offset << row.size << row.mark;
        for (const FieldRow &row : InnerFields())
            QTest::newRow(row.name) << row.offset << row.size << row.mark;
    }

    // Writing the field through its member changes exactly its own bytes.
    void fieldAtItsOffset()
    {
        QFETCH(int, offset);
        QFETCH(int, size);
        QFETCH(FieldMark, mark);

        // Relies on construction leaving zeros, since every byte outside the marked field is
        // expected to be 0.
        FlashDataMap image;
        mark(image);
        QByteArray expected(FlashDataMapSize, '\0');
        expected.replace(offset, size, QByteArray(size, '\xFF'));
        QCOMPARE(Bytes(image), expected);
    }

    void fieldsTileTheWholeRecord()
    {
        QCOMPARE(int(sizeof(FlashDataMap)), 10460);
        int next = 0;
        for (const FieldRow &row : TopLevelFields()) {
            // For example, reserved11 starts at 17 and takes 25 bytes, so the next row must start
            // at 42 (0x2A).
            QVERIFY2(row.offset == next, row.name);
            next += row.size;
        }
        QCOMPARE(next, 10460);
    }

    void newRecordIsAllZero()
    {
        // Default construction zeroes even storage that held other bytes.
        alignas(FlashDataMap) unsigned char storage[sizeof(FlashDataMap)];
        std::memset(storage, 0xA5, sizeof storage);
        // No parentheses after the type: value-initialization could zero the storage by itself and
        // hide a member that lacks its own initializer.
        FlashDataMap *placed = new (storage) FlashDataMap;
        QCOMPARE(Bytes(*placed), QByteArray(FlashDataMapSize, '\0'));
        placed->~FlashDataMap();

        QScopedPointer<FlashDataMap> allocated(new FlashDataMap);
        QCOMPARE(Bytes(*allocated), QByteArray(FlashDataMapSize, '\0'));
    }

    // Reserved bytes travel with every copy, as the library left them.
    void copyIsByteCopy()
    {
        FlashDataMap source;
        auto *raw = reinterpret_cast<unsigned char *>(&source);
        // Neighbouring bytes differ and the pattern repeats only after 256 bytes: byte 0 is 3,
        // byte 36 is 255, byte 37 wraps to 6.
        for (int i = 0; i < FlashDataMapSize; ++i)
            raw[i] = static_cast<unsigned char>(i * 7 + 3);

        const FlashDataMap constructed(source);
        FlashDataMap assigned;
        assigned = source;
        QCOMPARE(Bytes(constructed), Bytes(source));
        QCOMPARE(Bytes(assigned), Bytes(source));

        {
            ImageLock lock;
            lock.Image() = source;
        }
        FlashDataMap copy = DeviceImageCopy();
        QCOMPARE(Bytes(copy), Bytes(source));
        // Flipping every bit is sure to change the byte, so the next comparison fails if the copy
        // shares storage with the device image.
        copy.reserved11[3] ^= 0xFF;
        QCOMPARE(Bytes(DeviceImageCopy()), Bytes(source));
        // The temporary lock lives until the end of the full statement, so it covers the
        // assignment.
        ImageLock().Image() = FlashDataMap();
    }
};

QTEST_GUILESS_MAIN(TestFlashDataMap)
#include "tst_flashdatamap.moc"
