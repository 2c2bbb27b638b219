// The exported configuration file without a page: its bytes, the reading
// back of what was written, the values an import refuses field by field,
// every DPI each shipped model's ranges offer, and every image the simulated
// mice of the suite's worlds hold (the factory image of each shipped model
// among them) going out and back in.

#include "platform/hidusb/HIDUsbControl.h"
#include "ProgramFolder.h"
#include "SimWorldScope.h"
#include "TestBytes.h"

#include "core/config/ConfigExportFile.h"
#include "core/files/ConfigIniStore.h"
#include "core/product/DpiConversion.h"
#include "core/macros/MacroEncoding.h"
#include "core/product/ProductModels.h"
#include "core/product/SensorHeader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so callers notice
// it through the size, the comparison or the count they check afterwards.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies bytes over the image in place. The length is the smaller of the two sizes, so a longer
// input cannot write past the image and a shorter one sets only the leading bytes. The cast to
// void pointer marks the raw copy into a class type as intended.
FlashDataMap ImageOf(const QByteArray &bytes)
{
    FlashDataMap image;
    std::memcpy(static_cast<void *>(&image), bytes.constData(), qMin(size_t(bytes.size()), sizeof image));
    return image;
}

// A world of one mouse (and its receiver) of each model the product data
// names: each mouse starts from its model's factory image.
QByteArray ShippedModelsWorld()
{
    QJsonArray receivers;
    QJsonArray mice;
    for (int model = 0; model < ProductModels::ModelTotal(); ++model) {
        // ReadValue gives text, and toInt turns a missing or unreadable MID into 0 rather than
        // failing here.
        const int mid = ConfigIniStore::GetInstance()->ReadValue(ProductModels::GroupName(model), "MID").toInt();
        // Ids are built from the model's index, not from its MID, so they stay unique within the
        // world and everyDpiOfEachModel can find the mouse of drive 3 as "m3".
        const QString suffix = QString::number(model);
        receivers.append(QJsonObject{{"id", "rx" + suffix}, {"kind", 1}, {"vid", "3A1F"}, {"pid", "0F14"}});
        mice.append(QJsonObject{{"id", "m" + suffix}, {"cid", ProductModels::Cid()}, {"mid", mid},
                                {"vid", "3A1F"}, {"pid", "0F10"}, {"receiver", "rx" + suffix}});
    }
    return QJsonDocument(QJsonObject{{"receivers", receivers}, {"mice", mice}}).toJson();
}

} // namespace

// initTestCase fills the sensor table, the factory image and model25 once, and the tests after it
// only read them. Tests that change an image work on a copy. The two world-driven tests load their
// own worlds and ask for the model of each mouse instead of using model25.
class TestConfigExportFile : public QObject
{
    Q_OBJECT

private:
    // Holds the exported files of the run; the folder is deleted with the test object.
    QTemporaryDir files;
    // The factory image of model 25 (sensor 3950, range mode 0x22).
    FlashDataMap factory;
    // The limits that valuesOfEachField judges its rows by. The expected texts there hold for this
    // model only.
    ConfigExportFile::Model model25;

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
        QVERIFY(files.isValid());
        // The sensor table, as the sensor page reads it before any import.
        ClearSensorDefines();
        SensorSupportTexts supportTexts;
        ParseSensorHeader(supportTexts);
        // The sensor table is program-wide state. Checking it here makes a header that was not
        // parsed fail at once, instead of showing up later as odd DPI results.
        QVERIFY(!sensorDefineNames.isEmpty());
        SimWorldScope world;
        // The image is copied out of the simulated mouse, so it stays usable after the world goes
        // out of scope at the end of this method.
        factory = ImageOf(SimWorldScope::ParsedFlash("mouse25"));
        model25 = ConfigExportFile::ModelOfDrive(ProductModels::ModelIndexOf(7, 25));
        // The DPI rows are worked out by hand for exactly this sensor, level count and range mode.
        // If the product data changes, these checks fail first and point to the cause.
        QCOMPARE(model25.sensor, QString("3950"));
        QCOMPARE(model25.maxDpiLevels, 6);
        QCOMPARE(model25.dpiRanges.mode, 0x22);
    }

    void cleanupTestCase() { ClearSensorDefines(); }

    // Three blocks: tag, sensor, image; a second export replaces the first
    // whole; what was written reads back as it was.
    void writtenFileAndItsReading()
    {
        const QString path = files.filePath("layout.bin");
        {
            // The inner block closes the file before the export opens the same path. Its 20,000
            // bytes are longer than an export, so a writer that did not truncate would leave a
            // tail of x bytes and fail the size check below.
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            QCOMPARE(earlier.write(QByteArray(20000, 'x')), qint64(20000));
        }
        QVERIFY(ConfigExportFile::Write(path, "3950", factory));
        const QByteArray bytes = FileBytes(path);
        // The header takes 4 + 12 + 4 + 12 + 4 = 36 bytes and the image 10,460, which makes
        // 10,496.
        QCOMPARE(bytes.size(), 10496);
        // Each block is preceded by its length as four bytes, highest byte first: 0x0000000C is 12
        // and 0x000028DC is 10,460. Both texts are padded with zero bytes to 12, so the image
        // starts at offset 36 whatever the sensor name.
        QCOMPARE(bytes.left(36), QByteArray::fromHex("0000000C") + QByteArray("Revoz").leftJustified(12, '\0')
                                     + QByteArray::fromHex("0000000C") + QByteArray("3950").leftJustified(12, '\0')
                                     + QByteArray::fromHex("000028DC"));
        QCOMPARE(bytes.mid(36), Bytes(factory));

        FlashDataMap read;
        QCOMPARE(ConfigExportFile::Read(path, model25, &read), ConfigExportFile::ReadResult::Accepted);
        QCOMPARE(Bytes(read), Bytes(factory));
    }

    // Each field the program reads, at the edges of the values it gives it;
    // bytes it does not read pass whatever they hold.
    void valuesOfEachField_data()
    {
        // The image travels through the test table as plain bytes and is turned back by ImageOf,
        // so FlashDataMap need not be registered as a Qt metatype.
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("problem"); // empty: accepted

        // Builds one row from a fresh copy of the factory image, so changes never add up from row
        // to row and a refusal can only come from the change the row makes.
        auto row = [this](const char *name, const char *problem, const std::function<void(FlashDataMap &)> &change) {
            FlashDataMap image = factory;
            change(image);
            QTest::newRow(name) << Bytes(image) << QString::fromLatin1(problem);
        };
        // Gives a button a macro that passes: function 6, the button's own index as value, and a
        // record whose length byte, name and event count agree. Rows then break a single thing in
        // it. Button indices start at 0 while the messages count from 1, so index 3 is reported as
        // "button 4".
        const auto macroOn = [](FlashDataMap &image, int button) {
            image.buttonBindings[button] = ButtonBinding{6, uint8_t(button), 255};
            MacroRecord &record = image.macroRecords[button];
            // The record is cleared first because leftover bytes behind the name or behind the
            // last counted event are refused, as rows further down show.
            record = MacroRecord();
            record.nameLength = 4;
            std::memcpy(record.name, "Fire", 4);
            record.eventCount = 3;
            record.events[0] = MacroEvent{0, 0, 0x02, 20};  // LShift down
            record.events[1] = MacroEvent{0, 4, 0x10, 30};  // forward button down
            record.events[2] = MacroEvent{0, 0, 0x00, 0};   // the end after a last delay
        };
        // Gives a button a key sequence that passes: one consumer code pressed and released, both
        // with a delay of 10. As with macroOn, the record is cleared first so that nothing is left
        // behind the second event.
        const auto consumerOn = [](FlashDataMap &image, int button) {
            image.buttonBindings[button] = ButtonBinding{5, 0, 0};
            KeySequence &sequence = image.keySequences[button];
            sequence = KeySequence();
            sequence.eventCount = 2;
            sequence.events[0] = MacroEvent{0, 2, 0x00CD, 10};
            sequence.events[1] = MacroEvent{1, 2, 0x00CD, 10};
        };

        row("factory image", "", [](FlashDataMap &) {});
        row("bytes the program does not read", "", [](FlashDataMap &i) {
            i.reserved03 = 0xFF;
            std::memset(i.reserved11, 0xA5, sizeof i.reserved11);
            std::memset(i.reserved2D, 0xFF, sizeof i.reserved2D);
            i.reserved9B = 0x77;
        });
        row("8000 Hz", "", [](FlashDataMap &i) { i.reportRate = 64; });
        row("report rate 3", "report rate holds 3", [](FlashDataMap &i) { i.reportRate = 3; });
        // The current level is a zero-based index, so the last one that passes is the level count
        // minus one.
        row("current level the last", "", [](FlashDataMap &i) { i.currentDpiLevel = uint8_t(i.dpiLevelCount - 1); });
        row("current level past the count", "current DPI level holds 6",
            [](FlashDataMap &i) { i.currentDpiLevel = 6; });
        // Two flags share this byte, so 3 sets both and passes, while 0xFF also sets bits that
        // have no meaning here and is refused.
        row("both fast-click bits", "", [](FlashDataMap &i) { i.fastClickFlags = 3; });
        row("fast click 0xFF", "fast click holds 255", [](FlashDataMap &i) { i.fastClickFlags = 0xFF; });
        row("lift-off 0.7 mm", "", [](FlashDataMap &i) { i.liftOffDistance = 3; });
        row("lift-off 0", "lift-off distance holds 0", [](FlashDataMap &i) { i.liftOffDistance = 0; });
        row("debounce 30 ms", "", [](FlashDataMap &i) { i.debounceTime = 30; });
        row("debounce 31 ms", "button debounce holds 31", [](FlashDataMap &i) { i.debounceTime = 31; });
        row("release debounce 31 ms", "release debounce holds 31", [](FlashDataMap &i) { i.releaseDebounce = 31; });
        row("wheel debounce 100 ms", "", [](FlashDataMap &i) { i.wheelDebounce = 100; });
        row("wheel debounce 110 ms", "wheel debounce holds 110", [](FlashDataMap &i) { i.wheelDebounce = 110; });
        // 15 lies below the accepted 100 and is still refused, so comparing with an upper limit
        // alone would not be enough.
        row("wheel debounce 15 ms", "wheel debounce holds 15", [](FlashDataMap &i) { i.wheelDebounce = 15; });
        // Two pages write this one byte in units of 10 seconds: 12 is 2 minutes and 120 is 20
        // minutes. A value offered by either page has to pass, while 13, or 130 seconds, is
        // refused.
        row("sleep 2 min (advanced page)", "", [](FlashDataMap &i) { i.lightOffTime = 12; });
        row("light off 20 min (lighting page)", "", [](FlashDataMap &i) { i.lightOffTime = 120; });
        row("sleep code 13", "sleep time holds 13", [](FlashDataMap &i) { i.lightOffTime = 13; });
        // Also in units of 10 seconds: 90 is 15 minutes. 45 would be seven and a half minutes and
        // is refused although it is smaller.
        row("performance time 15 min", "", [](FlashDataMap &i) { i.performanceTime = 90; });
        row("performance time 45", "performance time holds 45", [](FlashDataMap &i) { i.performanceTime = 45; });
        // The angle is signed, so the check has to accept negative values as well as limit the
        // positive side.
        row("angle -30", "", [](FlashDataMap &i) { i.angleAdjust = -30; });
        row("angle 31", "angle holds 31", [](FlashDataMap &i) { i.angleAdjust = 31; });
        row("motion sync 2", "motion sync holds 2", [](FlashDataMap &i) { i.motionSync = 2; });
        row("sensor mode 2", "sensor mode holds 2", [](FlashDataMap &i) { i.sensorMode = 2; });
        row("DPI light breathing", "", [](FlashDataMap &i) { i.dpiLedMode = 2; });
        row("DPI light effect 3", "DPI light effect holds 3", [](FlashDataMap &i) { i.dpiLedMode = 3; });
        row("DPI light brightness 127", "DPI light brightness holds 127",
            [](FlashDataMap &i) { i.dpiLedBrightness = 127; });
        row("DPI light speed 0", "DPI light speed holds 0", [](FlashDataMap &i) { i.dpiLedSpeed = 0; });
        row("light effect 7", "light effect holds 7", [](FlashDataMap &i) { i.lightMode = 7; });
        row("light brightness 10", "light brightness holds 10", [](FlashDataMap &i) { i.lightBrightness = 10; });

        // DPI levels: codes as the conversion writes them for this model
        // (ranges 50-12,800 in 50-DPI units and 12,900-30,000 in 100-DPI units).
        const auto level = [](FlashDataMap &image, int index, int code, int range) {
            // Only the low eight bits of a code fit here. Bits 8-9 and the range go into
            // rangeBits, one half-byte for each axis, so a valid level has the same code on both
            // axes and two equal halves in rangeBits.
            image.dpiLevels[index].xCode = uint8_t(code);
            image.dpiLevels[index].yCode = uint8_t(code);
            image.dpiLevels[index].rangeBits = uint8_t(range);
        };
        // The DPI is the code plus one, times the unit: (199 + 1) * 100 = 20,000.
        row("level in 100-DPI units", "", [&](FlashDataMap &i) { level(i, 7, 199, 0x22); }); // 20,000
        // Only the range changes, so the factory code is now read in 100-DPI units and gives
        // 2,000. That lies in the 50-DPI range, where the editor would store it as code 39, so
        // this second spelling of the same DPI is refused.
        row("100-DPI units the editor never stores", "DPI level 8 DPI holds 2000",
            [](FlashDataMap &i) { i.dpiLevels[7].rangeBits = 0x22; });
        // 0x11 is 17 and names range 1 on both axes, while this model's levels use 0 and 2.
        row("level in a range the model has not", "DPI level 2 range holds 17",
            [](FlashDataMap &i) { i.dpiLevels[1].rangeBits = 0x11; });
        // Each half of 0x66 is binary 0110: the upper two bits, 01, are code bits 8-9 and the
        // lower two, 10, are the range. The code is 0x12B = 299, so the DPI is 300 * 100 = 30,000,
        // the top of the last range.
        row("code bits 8-9 of this sensor", "", [&](FlashDataMap &i) { level(i, 0, 0x2B, 0x66); }); // 30,000
        // Each half of 0xEE sets both high code bits, so the code is 0x3FF = 1023 and the DPI 1024
        // * 100 = 102,400.
        row("code bits 8-9 beyond the model's ranges", "DPI level 1 DPI holds 102400",
            [&](FlashDataMap &i) { level(i, 0, 0xFF, 0xEE); });
        // 0x44 means range 0 with code bit 8 set: code 256 gives 257 * 50 = 12,850, which falls in
        // the gap between 12,800 and 12,900.
        row("DPI between the model's ranges", "DPI level 1 DPI holds 12850",
            [&](FlashDataMap &i) { level(i, 0, 0x00, 0x44); });
        // 0x08 fills only one half of the byte, so the two axes disagree and the whole byte is
        // refused before any DPI is worked out from it.
        row("code bits 8-9 of x only", "DPI level 1 range holds 8",
            [](FlashDataMap &i) { i.dpiLevels[0].rangeBits = 0x08; });
        // Flipping the lowest bit makes y differ from x whatever the factory code is. The expected
        // text stops before the value for the same reason.
        row("x and y apart", "DPI level 3 y code", [](FlashDataMap &i) { i.dpiLevels[2].yCode ^= 0x01; });

        // Button functions and the records they use.
        row("fire key 10 ms, 3 shots", "", [](FlashDataMap &i) { i.buttonBindings[10] = ButtonBinding{4, 10, 3}; });
        // For function 4 the value is the interval in milliseconds and the extra is the number of
        // shots. 10 with 3 shots passes above; this row and the next each step just outside one of
        // the two.
        row("fire key 9 ms", "button 11 value holds 9",
            [](FlashDataMap &i) { i.buttonBindings[10] = ButtonBinding{4, 9, 0}; });
        row("fire key 4 shots", "button 11 extra holds 4",
            [](FlashDataMap &i) { i.buttonBindings[10] = ButtonBinding{4, 10, 4}; });
        row("function 12", "button 2 function holds 12",
            [](FlashDataMap &i) { i.buttonBindings[1] = ButtonBinding{12, 0, 0}; });
        row("mouse button 3", "button 1 value holds 3",
            [](FlashDataMap &i) { i.buttonBindings[0] = ButtonBinding{1, 3, 0}; });
        row("light toggle 2", "button 1 value holds 2",
            [](FlashDataMap &i) { i.buttonBindings[0] = ButtonBinding{8, 2, 0}; });
        // The value of this function is taken as it is, so a code that no other row uses has to
        // pass.
        row("DPI lock of any code", "", [](FlashDataMap &i) { i.buttonBindings[4] = ButtonBinding{10, 0xC7, 0}; });
        // A function that has no use for the extra byte must leave it at 0.
        row("report-rate switch with an extra", "button 9 extra holds 1",
            [](FlashDataMap &i) { i.buttonBindings[8] = ButtonBinding{7, 0, 1}; });
        row("consumer key", "", [&](FlashDataMap &i) { consumerOn(i, 2); });
        // The count is raised to 4 so that the added events belong to the sequence and are not
        // refused as bytes past its end. The message names event 1, the consumer key that may not
        // share a sequence.
        row("consumer key beside another key", "button 3 key event 1 code", [&](FlashDataMap &i) {
            consumerOn(i, 2);
            i.keySequences[2].eventCount = 4;
            i.keySequences[2].events[2] = MacroEvent{1, 1, 0x04, 10};
            i.keySequences[2].events[3] = MacroEvent{1, 1, 0x04, 10};
        });
        // Keys are stored as a press and a release, so three events cannot pair up. The count is
        // refused before the events are looked at.
        row("key sequence of 3 events", "button 3 key count holds 3", [&](FlashDataMap &i) {
            consumerOn(i, 2);
            i.keySequences[2].eventCount = 3;
        });
        row("key sequence with another delay", "button 3 key event 2 delay holds 11",
            [&](FlashDataMap &i) { consumerOn(i, 2); i.keySequences[2].events[1].delay = 11; });
        // What a code means depends on the event's kind: 0x10 passes as a mouse button in macroOn
        // but is refused here as a modifier.
        row("right Ctrl in a combination", "button 3 key event 1 code holds 16", [&](FlashDataMap &i) {
            consumerOn(i, 2);
            i.keySequences[2].events[0] = MacroEvent{0, 0, 0x10, 10};
            i.keySequences[2].events[1] = MacroEvent{1, 0, 0x10, 10};
        });
        row("macro", "", [&](FlashDataMap &i) { macroOn(i, 3); });
        // A macro binding must name the record of its own button, so index 3 needs value 3.
        row("macro played by another button", "button 4 value holds 5",
            [&](FlashDataMap &i) { macroOn(i, 3); i.buttonBindings[3].value = 5; });
        // macroOn uses 255 and passes, so 251 is not refused for being too large for the byte; it
        // lies between the accepted values.
        row("macro repeat 251", "button 4 extra holds 251",
            [&](FlashDataMap &i) { macroOn(i, 3); i.buttonBindings[3].extra = 251; });
        row("macro of 71 events", "button 4 macro event count holds 71",
            [&](FlashDataMap &i) { macroOn(i, 3); i.macroRecords[3].eventCount = 71; });
        row("macro event of kind 2", "button 4 macro event 2 kind holds 2",
            [&](FlashDataMap &i) { macroOn(i, 3); i.macroRecords[3].events[1].kind = 2; });
        row("macro event neither pressed nor released", "button 4 macro event 1 action holds 2",
            [&](FlashDataMap &i) { macroOn(i, 3); i.macroRecords[3].events[0].action = 2; });
        row("macro mouse button 0x20", "button 4 macro event 2 code holds 32",
            [&](FlashDataMap &i) { macroOn(i, 3); i.macroRecords[3].events[1].code = 0x20; });
        // The new name is as long as "Fire", so the length byte still agrees and only the
        // characters can be the reason for the refusal. The name becomes a file name, so it must
        // not carry a path.
        row("macro name that leaves the folder", "button 4 macro name", [&](FlashDataMap &i) {
            macroOn(i, 3);
            std::memcpy(i.macroRecords[3].name, "../x", 4);
        });
        // The fifth byte of the name is zero, so a length of 5 does not match the text. The next
        // row is the opposite case, a byte standing behind the four that count.
        row("macro name shorter than its length byte", "button 4 macro name",
            [&](FlashDataMap &i) { macroOn(i, 3); i.macroRecords[3].nameLength = 5; });
        row("macro name with a byte after its end", "button 4 macro name",
            [&](FlashDataMap &i) { macroOn(i, 3); i.macroRecords[3].name[20] = 'x'; });
        // Index 3 is the fourth event while the count is 3, so the byte would never be played but
        // would still reach the mouse.
        row("macro event past its count", "button 4 macro record holds bytes past its events",
            [&](FlashDataMap &i) { macroOn(i, 3); i.macroRecords[3].events[3].code = 0x04; });
        // The longest wait itself still passes; the limit is inclusive.
        row("macro wait of a day", "", [&](FlashDataMap &i) {
            macroOn(i, 3);
            i.macroRecords[3].events[0].delay = MacroEncoding::longestEventWaitMs;
        });
        row("macro wait of 0xFFFFFFFF ms", "button 4 macro event 1 delay holds 4294967295",
            [&](FlashDataMap &i) { macroOn(i, 3); i.macroRecords[3].events[0].delay = 0xFFFFFFFFu; });
        row("key sequence with a byte past its events", "button 3 key sequence holds bytes past its events",
            [&](FlashDataMap &i) { consumerOn(i, 2); i.keySequences[2].events[2].code = 0x01; });
        row("key sequence with a reserved byte", "button 3 key sequence holds bytes past its events",
            [&](FlashDataMap &i) { consumerOn(i, 2); i.keySequences[2].reserved[1] = 0x01; });

        // Records of buttons that do not use them go to the mouse too: all
        // zero, or what an earlier binding left.
        row("macro left by an earlier binding", "", [&](FlashDataMap &i) {
            // The binding is replaced after macroOn, which sets it. What remains is a complete,
            // valid record that no button plays.
            macroOn(i, 3);
            i.buttonBindings[3] = ButtonBinding{1, 8, 0};
        });
        row("key sequence left by an earlier binding", "", [&](FlashDataMap &i) {
            consumerOn(i, 2);
            i.buttonBindings[2] = ButtonBinding{1, 4, 0};
        });
        // Written through a byte pointer to reach an offset whichever field it falls in. One stray
        // byte is enough: the record is then no longer empty and has to pass as a complete macro,
        // which it fails at the name.
        row("one byte in an unused macro record", "button 7 unused macro name", [](FlashDataMap &i) {
            reinterpret_cast<uint8_t *>(&i.macroRecords[6])[424] = 0xFF;
        });
        // The stray byte lies outside the count, which stays 0. A record that is not empty is
        // checked as a sequence, and a count of 0 is then refused.
        row("one byte in an unused key sequence", "button 1 unused key count holds 0",
            [](FlashDataMap &i) { reinterpret_cast<uint8_t *>(&i.keySequences[0])[8] = 0xFF; });
        row("unused key sequence of 0xEE", "button 5 unused key count holds 238", [](FlashDataMap &i) {
            std::memset(static_cast<void *>(&i.keySequences[4]), 0xEE, sizeof(KeySequence));
        });
        row("unused macro record of 0xEE", "button 6 unused macro name", [](FlashDataMap &i) {
            std::memset(static_cast<void *>(&i.macroRecords[5]), 0xEE, sizeof(MacroRecord));
        });
        // The limit on waits also holds for a macro nobody plays; only the word "unused" in the
        // message differs.
        row("unused macro with an overlong wait", "button 4 unused macro event 1 delay", [&](FlashDataMap &i) {
            macroOn(i, 3);
            i.buttonBindings[3] = ButtonBinding{1, 8, 0};
            i.macroRecords[3].events[0].delay = 0xFFFFFFFFu;
        });

        // A macro's name is its file: the buttons playing it play one record.
        row("two buttons playing one macro", "", [&](FlashDataMap &i) { macroOn(i, 3); macroOn(i, 7); });
        // Both records are named "Fire", but the first wait is 20 in one and 99 in the other. One
        // file cannot hold both, so the import is refused and names both buttons.
        row("two buttons playing different macros of one name", "buttons 4 and 8 play different macros named \"Fire\"",
            [&](FlashDataMap &i) {
                macroOn(i, 3);
                macroOn(i, 7);
                i.macroRecords[7].events[0].delay = 99;
            });
        // The records differ as in the row above, but button 8 no longer plays its own, so only
        // one macro claims the name.
        row("a macro played, another of its name left unused", "", [&](FlashDataMap &i) {
            macroOn(i, 3);
            macroOn(i, 7);
            i.macroRecords[7].events[0].delay = 99;
            i.buttonBindings[7] = ButtonBinding{2, 3, 0};
        });
    }

    void valuesOfEachField()
    {
        QFETCH(QByteArray, image);
        QFETCH(QString, problem);
        const QString found = ConfigExportFile::ValueProblem(ImageOf(image), model25);
        // The empty case needs its own branch because every text starts with an empty one, so
        // startsWith would pass whatever was found. Matching only the start lets a row leave out
        // the part of a message it does not care about.
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.startsWith(problem), qPrintable(found));
    }

    // Every DPI a shipped model's ranges offer, step by step, stored as the
    // DPI editor stores it, is taken; one step past the last range is not.
    void everyDpiOfEachModel_data()
    {
        QTest::addColumn<int>("drive");
        for (int drive = 0; drive < ProductModels::ModelTotal(); ++drive)
            QTest::newRow(qPrintable(ProductModels::GroupName(drive))) << drive;
    }

    void everyDpiOfEachModel()
    {
        QFETCH(int, drive);
        SimWorldScope scope(ShippedModelsWorld());
        QVERIFY(scope.Loaded());
        const QByteArray mouseId = "m" + QByteArray::number(drive);
        const FlashDataMap image = ImageOf(SimWorldScope::ParsedFlash(mouseId.constData()));
        const ConfigExportFile::Model model = ConfigExportFile::ModelOfDrive(drive);
        const QStringList items = ProductModel(drive).DpiRanges();
        // Without a range the loops below would not run and the last check would test a DPI of 0.
        QVERIFY(model.dpiRanges.count >= 1);
        // Puts one DPI into level 1 of a copy of the factory image. The low eight bits of the code
        // go to both axes and rangeBits carries the rest, the same split that the level rows above
        // spell out by hand.
        const auto levelOf = [&](int dpi) {
            FlashDataMap changed = image;
            const DpiCode code = EncodeDpiCode(model.sensor, model.dpiRanges, dpi, 0);
            changed.dpiLevels[0].xCode = uint8_t(code.code & 0xFF);
            changed.dpiLevels[0].yCode = uint8_t(code.code & 0xFF);
            changed.dpiLevels[0].rangeBits = uint8_t(code.rangeBits);
            return changed;
        };
        // Declared outside the loops because the value left after the last one is the first DPI
        // past the last range, which the final check needs.
        int dpi = 0;
        int step = 0;
        for (int range = 0; range < model.dpiRanges.count; ++range) {
            // The product data lists three items for each range, and the third is the step.
            step = items.at(3 * range + 2).toInt();
            // Text that is not a number reads as 0, and with a step of 0 the loop below would
            // never end.
            QVERIFY(step > 0);
            for (dpi = model.dpiRanges.minima.at(range); dpi <= model.dpiRanges.maxima.at(range); dpi += step) {
                const QString problem = ConfigExportFile::ValueProblem(levelOf(dpi), model);
                QVERIFY2(problem.isEmpty(), qPrintable(QString::number(dpi) + ": " + problem));
            }
        }
        // For ranges ending at 30,000 with a step of 100 this is 30,100. It must be refused for
        // its DPI, not for another field.
        const QString beyond = ConfigExportFile::ValueProblem(levelOf(dpi), model);
        QVERIFY2(beyond.startsWith("DPI level 1 DPI holds"), qPrintable(QString::number(dpi) + ": " + beyond));
    }

    // Every mouse of every world the suite loads, and a mouse of each
    // shipped model at its factory values, exported as the program exports
    // it, reads back accepted and unchanged.
    void everyExportOfTheSuiteReadsBack_data()
    {
        QTest::addColumn<QByteArray>("world");
        QTest::newRow("built-in") << QByteArray(HidSim_BuiltInWorld());
        QTest::newRow("shipped SimWorld.json") << FileBytes(ProgramFolder::SourceData() + "/usersetting/SimWorld.json");
        const QDir fixtures(ProgramFolder::Fixtures() + "/hidusb");
        // Each world file in the folder becomes a row by itself, so a new fixture is covered
        // without a change here. Subfolders are not searched.
        for (const QString &name : fixtures.entryList({"*.json"}, QDir::Files))
            QTest::newRow(qPrintable(name)) << FileBytes(fixtures.filePath(name));
        QTest::newRow("a mouse of each shipped model") << ShippedModelsWorld();
    }

    void everyExportOfTheSuiteReadsBack()
    {
        QFETCH(QByteArray, world);
        SimWorldScope scope(world);
        QVERIFY(scope.Loaded());
        int exported = 0;
        // The mice are taken from the same JSON the simulation was loaded from, so the ids asked
        // for below are the ones it knows. Text without a "mice" list gives an empty array and the
        // loop does not run.
        for (const QJsonValue &value : QJsonDocument::fromJson(world).object().value("mice").toArray()) {
            const QJsonObject mouse = value.toObject();
            const int driveIndex = ProductModels::ModelIndexOf(mouse.value("cid").toInt(), mouse.value("mid").toInt());
            if (driveIndex < 0)
                continue; // a model the program does not open
            const QByteArray id = mouse.value("id").toString().toLatin1();
            const FlashDataMap image = ImageOf(SimWorldScope::ParsedFlash(id.constData()));
            const ConfigExportFile::Model model = ConfigExportFile::ModelOfDrive(driveIndex);
            // Files are named after the mouse id, so a later world with the same id writes over
            // the earlier export.
            const QString path = files.filePath(QString::fromLatin1(id) + ".bin");
            QVERIFY(ConfigExportFile::Write(path, model.sensor, image));
            FlashDataMap read;
            QCOMPARE(ConfigExportFile::Read(path, model, &read), ConfigExportFile::ReadResult::Accepted);
            QCOMPARE(Bytes(read), Bytes(image));
            ++exported;
        }
        // Keeps the test from passing on a world where no mouse was exported at all.
        QVERIFY(exported > 0);
    }
};

QTEST_GUILESS_MAIN(TestConfigExportFile)
#include "tst_configexportfile.moc"
