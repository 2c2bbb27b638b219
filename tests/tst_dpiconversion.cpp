// driver_sensor.h's line grammar, the model's DPI ranges, and DPI values to
// sensor codes and range bytes and back, by table and by formula; the level
// write against the simulated mouse.

#include "DeviceLinkState.h"
#include "OpenedMouseScope.h"
#include "ProgramFolder.h"
#include "SimCallLog.h"

#include "core/device/DeviceGlobals.h"
#include "core/product/DpiConversion.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"
#include "core/product/SensorHeader.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test feeds text fixtures to the readers under test and checks what they leave in
// process-wide state: Parse fills the define lists, UseRanges the DPI ranges, and SetSensorModel
// picks the sensor. EncodeDpiCode and DecodeLevelDpi work from that state, so a test sets the
// parts it relies on before converting, and cleanup resets them afterwards. The last tests go
// through EncodeLevelDpi with an OpenedMouseScope and compare the simulated flash, the device
// image and the recorded calls. Where a function has a twin ending in _data, the twin supplies its
// rows.
constexpr int dpiLevelsOffset = 0x30;
// The stride from one level to the next in flash: level 3 starts at 0x30 + 6 * 3 = 0x42. The tests
// compare the first three of the six bytes, which hold the low code byte twice and then the range
// byte.
constexpr int dpiLevelSize = 6;

// Reads content as driver_sensor.h into fresh lists.
SensorSupportTexts Parse(const QByteArray &content)
{
    // The defines go to global lists, which would otherwise still hold the previous content, while
    // the feature lines go to the local texts that are returned.
    ClearSensorDefines();
    SensorSupportTexts texts;
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("driver_sensor.h")));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qWarning("Cannot write the sensor header fixture");
    // Closing flushes what QFile has buffered, so the parser, which gets only the file name, finds
    // the whole content. The folder and its file are removed when dir goes out of scope.
    file.close();
    ParseSensorHeader(file.fileName(), texts);
    return texts;
}

// Joins the two parallel lists by index into "name=value" entries. Values are written in decimal,
// so 0x0F in the header appears as 15 in the expected lists.
QStringList Defines()
{
    QStringList defines;
    for (int i = 0; i < sensorDefineNames.size(); ++i)
        defines << sensorDefineNames.at(i) + QLatin1Char('=') + QString::number(sensorDefineValues.at(i));
    return defines;
}

void UseRanges(const QString &dpiRange)
{
    QString minText;
    QString maxText;
    // Splitting an empty string would give a list with one empty entry, so the empty case passes a
    // list without entries. The two texts are dropped, as callers only want the global ranges.
    ReadDpiRangeList(dpiRange.isEmpty() ? QStringList() : dpiRange.split(QLatin1Char(',')), minText, maxText);
}

// A bare braced list cannot follow operator<<, and a row's value must have exactly the type of its
// column, here QList<int>.
QList<int> Ints(std::initializer_list<int> values)
{
    return QList<int>(values);
}

// Three numbers for each range, its minimum first and its maximum second, then the mode, which is
// read as hexadecimal: 33 means 0x33.
const char *const fourRanges = "100,3200,100,3300,6400,100,6500,9600,100,9700,20000,100,33";
// These codes differ from what the formula gives for the same values (7, 15 and 11 for 400, 800
// and 600), so a row tells whether the table or the formula was used.
const QByteArray smallTable = "#define SENSOR_T_DPI_400\t0x10\n"
                              "#define SENSOR_T_DPI_800\t0x20\n"
                              "#define SENSOR_T_DPI_600\t0x18\n";
// The two sensors whose counted code runs to ten bits.
const QByteArray tenBitSensors = "#define SENSOR_3395_CODE_BITS\t10\n"
                                 "#define SENSOR_3950_CODE_BITS\t10\n";

} // namespace

class TestDpiConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
    }

    // Definitions, sensor name and ranges are global and outlive a test function. It also runs
    // after each data row, so no row inherits the state of the one before.
    void cleanup()
    {
        ClearSensorDefines();
        SetSensorModel(QString());
        UseRanges(QString());
    }

    void headerLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("defines");

        QTest::newRow("define, hexadecimal") << QByteArray("#define SENSOR_A_DPI_400\t0x0F\n")
                                             << QStringList{"SENSOR_A_DPI_400=15"};
        QTest::newRow("define, decimal") << QByteArray("#define N\t42\n") << QStringList{"N=42"};
        QTest::newRow("last line without line end is not taken")
            << QByteArray("#define A\t1\n#define B\t2") << QStringList{"A=1"};
        QTest::newRow("the same last line with its line end is")
            << QByteArray("#define A\t1\n#define B\t2\n") << QStringList{"A=1", "B=2"};
        // Expects 0, not 32: with a comment behind it the value is read in base 10, where 0x20 is
        // no number. The row with a blank in front of the same value expects 32.
        QTest::newRow("commented value reads decimal only")
            << QByteArray("#define N\t0x20 //width\n") << QStringList{"N=0"};
        QTest::newRow("commented decimal value") << QByteArray("#define N\t20 //width\n") << QStringList{"N=20"};
        QTest::newRow("blank before the value reads hexadecimal")
            << QByteArray("#define N 0x20\n") << QStringList{"N=32"};
        QTest::newRow("blank before a decimal value") << QByteArray("#define N 20\n") << QStringList{"N=20"};
        QTest::newRow("three tokens need no define") << QByteArray("const N 7\n") << QStringList{"N=7"};
        QTest::newRow("three tokens on a last line without comment")
            << QByteArray("#define N 7") << QStringList();
        // Cut at its blanks this line has five parts, where the accepted lines have two or three,
        // so it is dropped altogether instead of giving N=5.
        QTest::newRow("comment holding a blank") << QByteArray("#define N\t5 // a note\n") << QStringList();
        QTest::newRow("carriage returns dropped") << QByteArray("#define N\t7\r\n#define M 0x10\r\n")
                                                  << QStringList{"N=7", "M=16"};
        QTest::newRow("other two-token lines") << QByteArray("#pragma once\n#ifndef X\n") << QStringList();
        QTest::newRow("one and four tokens") << QByteArray("#define\n#define A B C\n") << QStringList();
        QTest::newRow("not a number reads 0") << QByteArray("#define N\tten\n") << QStringList{"N=0"};
        // N has neither tab nor value, and M has a tab with nothing behind it. Both are passed
        // over without a 0 being recorded, and reading goes on to K.
        QTest::newRow("name without value") << QByteArray("#define N\n#define M\t\n#define K\t3\n")
                                            << QStringList{"K=3"};
        // The order matters to decoding, which takes the first name that carries a code.
        QTest::newRow("file order kept, duplicates too")
            << QByteArray("#define B\t2\n#define A\t1\n#define B\t3\n") << QStringList{"B=2", "A=1", "B=3"};
        // The line has the same form as a numeric definition and would otherwise read as
        // SUPPORT_RIPPLE=3395.
        QTest::newRow("feature lines are no definitions")
            << QByteArray("#define SUPPORT_RIPPLE\t3395\n#define A\t1\n") << QStringList{"A=1"};
        QTest::newRow("the 0.7 mm line is no definition")
            << QByteArray("#define SUPPORT_LOD_07MM\t3950\n#define A\t1\n") << QStringList{"A=1"};
    }

    void headerLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, defines);
        // The returned texts are not needed here, since the definitions end up in the global lists
        // that Defines reads.
        Parse(content);
        QCOMPARE(Defines(), defines);
    }

    void featureLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("offeredTo");
        QTest::addColumn<QStringList>("notOfferedTo");

        // Support is a plain substring test, not a comparison of list entries: 395 is found inside
        // 3395, and the empty name is found in any text.
        QTest::newRow("substring of the list") << QByteArray("#define SUPPORT_RIPPLE\t3395,3950\n")
                                               << QString(supportRipple) << QStringLiteral("3395,3950")
                                               << QStringList{"3395", "3950", "395", ""} << QStringList{"3311"};
        QTest::newRow("later line wins")
            << QByteArray("#define SUPPORT_LOD_CAL\t3395\n#define SUPPORT_LOD_CAL\t3311\n") << QString(supportLodCal)
            << QStringLiteral("3311") << QStringList{"3311"} << QStringList{"3395"};
        // Neither the line that ends after the key nor the one with just a trailing blank may
        // overwrite the 3395 read before them.
        QTest::newRow("line without its sensors is skipped")
            << QByteArray("#define SUPPORT_FIXLINE\t3395\n#define SUPPORT_FIXLINE\n#define SUPPORT_FIXLINE \n")
            << QString(supportFixLine) << QStringLiteral("3395") << QStringList{"3395"} << QStringList{"3950"};
        QTest::newRow("first word does not matter")
            << QByteArray("anything SUPPORT_MOTION_SYNC\t3950\n") << QString(supportMotionSync)
            << QStringLiteral("3950") << QStringList{"3950"} << QStringList{"3395"};
        // Unlike a definition, a feature line is taken even when the file ends without a line end.
        QTest::newRow("last line without line end")
            << QByteArray("#define SUPPORT_SENSOR_MODE_SEL\t3950") << QString(supportSensorModeSel)
            << QStringLiteral("3950") << QStringList{"3950"} << QStringList();
        // The two keys share the start SUPPORT_LOD_, yet each keeps its own text: 3395 stands only
        // in the other line and must not be offered here.
        QTest::newRow("0.7 mm lift-off, beside the lift-off line")
            << QByteArray("#define SUPPORT_LOD_CAL\t3395,3950\n#define SUPPORT_LOD_07MM\t3950\n") << QString(supportLod07mm)
            << QStringLiteral("3950") << QStringList{"3950"} << QStringList{"3395"};
        // A key without a line has an empty text. No real sensor name is found in it, but the
        // empty name still is.
        QTest::newRow("no line for the key") << QByteArray("#define SUPPORT_RIPPLE\t3395\n")
                                             << QString(supportMousepadCal) << QString() << QStringList{""}
                                             << QStringList{"3395"};
    }

    void featureLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QStringList, offeredTo);
        QFETCH(QStringList, notOfferedTo);
        const SensorSupportTexts texts = Parse(content);
        QCOMPARE(texts.Text(key), text);
        for (const QString &sensor : offeredTo)
            QVERIFY2(texts.Supports(key, sensor), qPrintable(sensor));
        for (const QString &sensor : notOfferedTo)
            QVERIFY2(!texts.Supports(key, sensor), qPrintable(sensor));
    }

    void missingHeaderReadsNothing()
    {
        ClearSensorDefines();
        SensorSupportTexts texts;
        ParseSensorHeader(QStringLiteral("/nonexistent/driver_sensor.h"), texts);
        QVERIFY(sensorDefineNames.isEmpty());
        QVERIFY(sensorDefineValues.isEmpty());
        // A file that cannot be opened must leave the same result as an empty one: no definitions,
        // and for each key an empty text that supports no real sensor.
        for (const QString &key : SensorSupportTexts::Keys()) {
            QVERIFY(texts.Text(key).isEmpty());
            QVERIFY(!texts.Supports(key, QStringLiteral("3395")));
        }
    }

    void dpiRanges_data()
    {
        QTest::addColumn<QString>("dpiRange");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("minima");
        QTest::addColumn<QList<int>>("maxima");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");

        QTest::newRow("one range") << "50,26000,50,0" << 0 << 1 << Ints({50}) << Ints({26000}) << "50" << "26000";
        QTest::newRow("two ranges") << "50,12800,50,12900,30000,100,22" << 0x22 << 2 << Ints({50, 12900})
                                    << Ints({12800, 30000}) << "50" << "30000";
        QTest::newRow("four ranges") << fourRanges << 0x33 << 4 << Ints({100, 3300, 6500, 9700})
                                     << Ints({3200, 6400, 9600, 20000}) << "100" << "20000";
        QTest::newRow("0x prefix") << "100,200,50,0x11" << 0x11 << 1 << Ints({100}) << Ints({200}) << "100"
                                   << "200";
        QTest::newRow("mode not hexadecimal") << "100,200,50,zz" << 0 << 1 << Ints({100}) << Ints({200}) << "100"
                                              << "200";
        QTest::newRow("empty") << "" << 0 << 0 << Ints({}) << Ints({}) << "kept" << "kept";
        // The last entry is always the mode, so 100 and 200 remain, one number short of a range.
        // The mode is stored even so, and the two texts stay untouched.
        QTest::newRow("no complete range") << "100,200,22" << 0x22 << 0 << Ints({}) << Ints({}) << "kept"
                                           << "kept";
        // Mode and count are stored although the ranges are not: the count is 5 while both lists
        // are empty. Code that indexes the lists must therefore check their size and not trust the
        // count.
        QTest::newRow("five ranges") << "1,2,1,3,4,1,5,6,1,7,8,1,9,10,1,33" << 0x33 << 5 << Ints({}) << Ints({})
                                     << "kept" << "kept";
    }

    void dpiRanges()
    {
        QFETCH(QString, dpiRange);
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(QList<int>, minima);
        QFETCH(QList<int>, maxima);
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        // A marker that shows whether the reader wrote its output texts; the rows without usable
        // ranges expect it back unchanged.
        QString readMin = QStringLiteral("kept");
        QString readMax = QStringLiteral("kept");
        ReadDpiRangeList(dpiRange.isEmpty() ? QStringList() : dpiRange.split(QLatin1Char(',')), readMin, readMax);
        QCOMPARE(dpiRangeMode, mode);
        QCOMPARE(dpiRangeCount, count);
        QCOMPARE(dpiRangeMinima, minima);
        QCOMPARE(dpiRangeMaxima, maxima);
        QCOMPARE(readMin, minText);
        QCOMPARE(readMax, maxText);
    }

    void textsOfUnusedRangesAreKept()
    {
        // Fills all twelve texts, three for each of four ranges, so the result does not depend on
        // what earlier tests left. The single range that follows replaces only the first three.
        UseRanges(QString::fromLatin1(fourRanges));
        UseRanges(QStringLiteral("50,26000,50,0"));
        QCOMPARE(dpiRangeTexts.size(), 12);
        QCOMPARE(dpiRangeTexts.mid(0, 3), (QStringList{"50", "26000", "50"}));
        QCOMPARE(dpiRangeTexts.mid(3), (QStringList{"3300", "6400", "100", "6500", "9600", "100", "9700", "20000",
                                                    "100"}));
    }

    void rangesOfTheSelectedModel_data()
    {
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("maxima");
        QTest::addColumn<QString>("maxText");
        QTest::newRow("Drive1") << 0 << 0 << Ints({26000}) << "26000";
        QTest::newRow("Drive2") << 1 << 0x22 << Ints({12800, 30000}) << "30000";
        QTest::newRow("Drive3") << 2 << 0x33 << Ints({3200, 6400, 9600, 12000}) << "12000";
    }

    void rangesOfTheSelectedModel()
    {
        QFETCH(int, driveIndex);
        QFETCH(int, mode);
        QFETCH(QList<int>, maxima);
        QFETCH(QString, maxText);
        DeviceAllInfo device;
        device.driveIndex = driveIndex;
        QString minText;
        QString readMax;
        {
            // The inner block ends the selection right after the reading. The ranges are global,
            // so they can still be compared once it is gone.
            const DeviceLinkState::ScopedSelection selected(device);
            ReadDpiRanges(minText, readMax);
        }
        QCOMPARE(dpiRangeMode, mode);
        QCOMPARE(dpiRangeMaxima, maxima);
        QCOMPARE(readMax, maxText);
    }

    void codes_data()
    {
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<QString>("dpiRange");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("previousRange");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rangeBits");
        QTest::addColumn<int>("shown");

        const QString mode0 = QStringLiteral("50,26000,50,0");
        const QString mode22 = QStringLiteral("50,12800,50,12900,30000,100,22");
        const QString mode11 = QStringLiteral("50,12800,50,12900,30000,100,11");
        const QString mode33 = QString::fromLatin1(fourRanges);
        const QByteArray none;

        // Without a table the code counts steps of 50 from zero: 800 / 50 - 1 = 15. Decoding
        // reverses it: (15 + 1) * 50 = 800.
        QTest::newRow("formula 800") << "3360" << mode0 << none << 800 << 0 << 15 << 0x00 << 800;
        QTest::newRow("formula drops the remainder") << "3360" << mode0 << none << 825 << 0 << 15 << 0x00 << 800;
        // A range byte of 0x11 or 0x22 stands for one doubling and 0x33 for two. Here 20000 is
        // divided by 4 first, and 5000 / 50 - 1 = 99.
        QTest::newRow("four ranges, range 4") << "3360" << mode33 << none << 20000 << 0 << 99 << 0x33 << 20000;
        QTest::newRow("four ranges, range 3") << "3360" << mode33 << none << 8000 << 0 << 79 << 0x11 << 8000;
        QTest::newRow("four ranges, range 2") << "3360" << mode33 << none << 4000 << 0 << 39 << 0x22 << 4000;
        QTest::newRow("four ranges, range 2 minimum") << "3360" << mode33 << none << 3300 << 0 << 32 << 0x22
                                                      << 3300;
        QTest::newRow("four ranges, below the first") << "3360" << mode33 << none << 50 << 0 << 0 << 0x00 << 50;
        QTest::newRow("two ranges, first maximum") << "3360" << mode22 << none << 12800 << 0 << 255 << 0x00
                                                   << 12800;
        // The first maximum decides, not the second minimum of 12900: 12801 already counts as
        // second range. Half of it gives 6400 / 50 - 1 = 127, which decodes to 12800.
        QTest::newRow("two ranges, one more") << "3360" << mode22 << none << 12801 << 0 << 127 << 0x22 << 12800;
        QTest::newRow("mode 11 doubles") << "3360" << mode11 << none << 13000 << 0 << 129 << 0x11 << 13000;
        const QByteArray tenBits = tenBitSensors;
        // 26000 / 50 - 1 = 519, or 0x207. The two bits above the low byte are 2; they sit in bits
        // 2 and 3 of each half of the range byte, giving 0x88.
        QTest::newRow("3395 high bits") << "3395" << mode0 << tenBits << 26000 << 0 << 519 << 0x88 << 26000;
        QTest::newRow("3950 at 12850") << "3950" << mode0 << tenBits << 12850 << 0 << 256 << 0x44 << 12850;
        // The doubling and the high bits share the range byte. 15000 / 50 - 1 = 299, or 0x12B, so
        // high bits of 1 give 0x44, and with the 0x22 of the second range that makes 0x66.
        QTest::newRow("3950 second range") << "3950" << mode22 << tenBits << 30000 << 0 << 299 << 0x66 << 30000;
        QTest::newRow("3950 first range top") << "3950" << mode22 << tenBits << 12800 << 0 << 255 << 0x00 << 12800;
        // The header has a width for 3395, whose name ends in 395. The sensor's name must match in
        // full, so this one keeps a one-byte code and is clamped at 255.
        QTest::newRow("395 has no high bits") << "395" << mode0 << tenBits << 12850 << 0 << 255 << 0x00 << 12800;
        // The width is the file's: without its line, or with another width or
        // in a longer name, a sensor's code is one byte.
        QTest::newRow("3395 without its width") << "3395" << mode0 << none << 26000 << 0 << 255 << 0x00 << 12800;
        QTest::newRow("a width of eight bits") << "3395" << mode0 << QByteArray("#define SENSOR_3395_CODE_BITS\t8\n")
                                               << 12850 << 0 << 255 << 0x00 << 12800;
        QTest::newRow("width in a longer name") << "3395" << mode0
                                                << QByteArray("#define MY_SENSOR_3395_CODE_BITS\t10\n") << 12850 << 0
                                                << 255 << 0x00 << 12800;
        QTest::newRow("another sensor of ten bits") << "X10" << mode0
                                                    << QByteArray("#define SENSOR_X10_CODE_BITS\t10\n") << 26000
                                                    << 0 << 519 << 0x88 << 26000;

        // Codes are clamped, never wrapped.
        QTest::newRow("below one unit") << "3360" << mode0 << none << 20 << 0 << 0 << 0x00 << 50;
        QTest::newRow("negative") << "3360" << mode0 << none << -400 << 0 << 0 << 0x00 << 50;
        QTest::newRow("above a byte") << "3360" << mode0 << none << 26000 << 0 << 255 << 0x00 << 12800;
        // 60000 / 50 - 1 = 1199 exceeds ten bits and is held at 1023. Its high bits are 3, hence
        // 0xCC, and it decodes to 1024 * 50 = 51200.
        QTest::newRow("above ten bits") << "3395" << mode0 << tenBits << 60000 << 0 << 1023 << 0xCC << 51200;

        // Range lists the reading never filled.
        QTest::newRow("mode 22 without range") << "3360" << "22" << none << 20000 << 0 << 255 << 0x00 << 12800;
        // The last entry, 11, is the mode, and two numbers are too few for a range. With no range
        // to match, the value is coded undoubled: 150 / 50 - 1 = 2.
        QTest::newRow("mode 11 without range") << "3360" << "100,200,11" << none << 150 << 0 << 2 << 0x00 << 150;
        QTest::newRow("mode 33 with five ranges") << "3360" << "1,2,1,3,4,1,5,6,1,7,8,1,9,10,1,33" << none << 800
                                                  << 0 << 15 << 0x00 << 800;
        QTest::newRow("mode 33 without range") << "3360" << "33" << none << 800 << 0 << 15 << 0x00 << 800;

        // Sensors with a table.
        QTest::newRow("table") << "T" << mode0 << smallTable << 800 << 0 << 0x20 << 0x00 << 800;
        // A sensor with a table does not fall back to the formula. The guess is 1000 / 50 = 20,
        // without the - 1, and as no name carries code 20 it decodes to 0.
        QTest::newRow("table, value missing") << "T" << mode0 << smallTable << 1000 << 0 << 20 << 0x00 << 0;
        // The previous range byte matters only to this guess: with 0x22 it counts in hundreds, so
        // 1000 gives 10. The range byte returned is still the one for the current ranges.
        QTest::newRow("table, guess in hundreds") << "T" << mode0 << smallTable << 1000 << 0x22 << 10 << 0x00 << 0;
        QTest::newRow("table, guess beyond a byte") << "T" << mode0 << smallTable << 20000 << 0 << 255 << 0x00 << 0;
        // 1600 / 100 = 16 happens to equal 0x10, the table's code for 400. The guess therefore
        // decodes to 400, not to 1600 and not to 0.
        QTest::newRow("table, guess that is a code") << "T" << mode0 << smallTable << 800 * 2 << 0x22 << 16 << 0x00
                                                     << 400;
        // The table is searched for the halved value: 1600 lies in the second range, 800 has code
        // 0x20, and 0x22 doubles it back to 1600.
        QTest::newRow("table, second range") << "T" << "50,400,50,450,1600,100,22" << smallTable << 1600 << 0
                                             << 0x20 << 0x22 << 1600;
        QTest::newRow("table, range 3 of four") << "T" << "100,300,100,400,500,100,600,1600,100,1700,3200,100,33"
                                                << smallTable << 1200 << 0 << 0x18 << 0x11 << 1200;
        QTest::newRow("table, range 4 of four") << "T" << "100,300,100,400,500,100,600,1600,100,1700,3200,100,33"
                                                << smallTable << 3200 << 0 << 0x20 << 0x33 << 3200;
        QTest::newRow("table of another sensor") << "3395" << mode0 << smallTable + tenBits << 26000 << 0 << 519
                                                 << 0x88 << 26000;
        QTest::newRow("sensor name with capital I")
            << "IMX" << mode0 << QByteArray("#define SENSOR_IMX_DPI_400\t0x10\n") << 400 << 0 << 0x10 << 0x00 << 400;
        // The table takes precedence over the counted code, even for a sensor with ten bits. The
        // code fits a byte, so no high bits are set.
        QTest::newRow("high-bit sensor with a table")
            << "3950" << mode0 << QByteArray("#define SENSOR_3950_DPI_12850\t0x30\n") + tenBits << 12850 << 0
            << 0x30 << 0x00 << 12850;
    }

    void codes()
    {
        QFETCH(QString, sensor);
        QFETCH(QString, dpiRange);
        QFETCH(QByteArray, header);
        QFETCH(int, dpi);
        QFETCH(int, previousRange);
        QFETCH(int, code);
        QFETCH(int, rangeBits);
        QFETCH(int, shown);
        Parse(header);
        SetSensorModel(sensor);
        UseRanges(dpiRange);

        const DpiCode encoded = EncodeDpiCode(dpi, previousRange);
        QCOMPARE(encoded.code, code);
        QCOMPARE(encoded.rangeBits, rangeBits);
        // A level stores only the low byte of the code, so decoding must recover the rest from the
        // range byte: 519 & 0xFF is 7, and 0x88 adds 2 * 256 again.
        QCOMPARE(DecodeLevelDpi(encoded.code & 0xFF, encoded.rangeBits), shown);
    }

    void decodeTakesTheFirstNameWithTheCode()
    {
        // Two names share code 0x10, so the first, 400, wins. SENSOR_T_DPIMAX lacks the underscore
        // after DPI and is no table name, so its code 0x11 decodes to 0.
        Parse("#define SENSOR_T_DPI_400\t0x10\n#define SENSOR_T_DPI_450\t0x10\n#define SENSOR_T_DPIMAX\t0x11\n");
        SetSensorModel(QStringLiteral("T"));
        QCOMPARE(DecodeLevelDpi(0x10, 0x00), 400);
        QCOMPARE(DecodeLevelDpi(0x10, 0x33), 1600);
        QCOMPARE(DecodeLevelDpi(0x11, 0x00), 0);
        QCOMPARE(DecodeLevelDpi(0x12, 0x00), 0);
    }

    // A table name whose DPI no sensor has reads as a malformed one: no DPI,
    // and nothing that wraps round when the range byte doubles it.
    void decodeRefusesAnAbsurdTableDpi_data()
    {
        QTest::addColumn<QByteArray>("dpiText");
        QTest::addColumn<int>("rangeBits");
        QTest::addColumn<int>("shown");
        QTest::newRow("beyond int") << QByteArray("99999999999") << 0x00 << 0;
        // 1073741824 fits an int, but twice that is 2147483648, one more than the largest int.
        QTest::newRow("doubled past int") << QByteArray("1073741824") << 0x22 << 0;
        QTest::newRow("doubled twice past int") << QByteArray("600000000") << 0x33 << 0;
        QTest::newRow("absurd without doubling") << QByteArray("2000000000") << 0x00 << 0;
        QTest::newRow("negative") << QByteArray("-400") << 0x00 << 0;
        // The upper bound itself is accepted: 100000 doubled twice is 400000.
        QTest::newRow("largest taken, doubled twice") << QByteArray("100000") << 0x33 << 400000;
    }

    void decodeRefusesAnAbsurdTableDpi()
    {
        QFETCH(QByteArray, dpiText);
        QFETCH(int, rangeBits);
        QFETCH(int, shown);
        // The second name has the same code and a sound DPI. Expecting 0 all the same shows that
        // the first match decides and the search does not go on to the next name.
        Parse("#define SENSOR_T_DPI_" + dpiText + "\t0x10\n#define SENSOR_T_DPI_400\t0x10\n");
        SetSensorModel(QStringLiteral("T"));
        QCOMPARE(DecodeLevelDpi(0x10, rangeBits), shown);
    }

    void levelWriteReachesTheMouse_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("level 0") << 0 << 800 << QByteArray::fromHex("0f0f00");
        // 25700 lies in the second range, so 12850 / 50 - 1 = 256, or 0x100. The low byte is 0,
        // and the range byte joins 0x44 for the high bit with 0x22 for the doubling.
        QTest::newRow("level 3, high bits") << 3 << 25700 << QByteArray::fromHex("000066");
        QTest::newRow("level 7, second range") << 7 << 30000 << QByteArray::fromHex("2b2b66");
    }

    void levelWriteReachesTheMouse()
    {
        QFETCH(int, level);
        QFETCH(int, dpi);
        QFETCH(QByteArray, bytes);
        OpenedMouseScope mouse;
        QVERIFY(mouse.Started());
        Parse(tenBitSensors);
        SetSensorModel(QStringLiteral("3950"));
        UseRanges(QStringLiteral("50,12800,50,12900,30000,100,22"));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        QVERIFY(EncodeLevelDpi(level, dpi));

        const int offset = dpiLevelsOffset + dpiLevelSize * level;
        QCOMPARE(OpenedMouseScope::FlashBytes(offset, 3).toHex(), bytes.toHex());
        const FlashDataMap image = DeviceImageCopy();
        // The write must reach the image as well as the flash, or the program would show another
        // DPI than the mouse uses.
        QCOMPARE(DecodeLevelDpi(image.dpiLevels[level].xCode, image.dpiLevels[level].rangeBits), dpi);
        QCOMPARE(offline.count(), 0);
    }

    void noLevelWritesNothing()
    {
        OpenedMouseScope mouse;
        HidSim_ClearCalls();
        const FlashDataMap before = DeviceImageCopy();
        // Level -1 stands for no level: the call succeeds without talking to the mouse or changing
        // the image. Index 8 is refused instead, with a warning, as badLevelIsRefused checks.
        QVERIFY(EncodeLevelDpi(-1, 800));
        QCOMPARE(HidSim_CallCount(), 0);
        const FlashDataMap after = DeviceImageCopy();
        QVERIFY(memcmp(&before, &after, sizeof before) == 0);
    }

    void guessFollowsTheLevelsRangeByte()
    {
        OpenedMouseScope mouse;
        Parse(smallTable);
        SetSensorModel(QStringLiteral("T"));
        UseRanges(QStringLiteral("50,26000,50,0"));
        {
            // Gives the level a range byte that EncodeLevelDpi has to pick up as the previous
            // range. The block releases the lock before that call.
            ImageLock lock;
            lock->dpiLevels[2].rangeBits = 0x22;
        }
        QVERIFY(EncodeLevelDpi(2, 1000));
        // 1000 is not in the table, so the guess follows the 0x22 set above: 1000 / 100 = 10, or
        // 0x0a. With a range byte of 0 it would have been 20. The write also replaces 0x22 with
        // 0x00.
        QCOMPARE(OpenedMouseScope::FlashBytes(dpiLevelsOffset + dpiLevelSize * 2, 3).toHex(),
                 QByteArray::fromHex("0a0a00").toHex());
    }

    void offlineLevelWriteIsRefused()
    {
        OpenedMouseScope mouse;
        QVERIFY(mouse.SetMousePower(false));
        SetSensorModel(QStringLiteral("3395"));
        UseRanges(QStringLiteral("50,26000,50,0"));
        const FlashDataMap before = DeviceImageCopy();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // Emptied after the opening and the power-off, so only calls made by the level write are
        // counted.
        HidSim_ClearCalls();

        QVERIFY(!EncodeLevelDpi(1, 26000));

        // The refusal is announced exactly once, with 0 as the signal's first argument, and
        // neither the mouse nor the image is written.
        QCOMPARE(offline.count(), 1);
        QCOMPARE(offline.first().first().toInt(), 0);
        QCOMPARE(SimCallLog::Calls("ProtocolDataUpdate").size(), 0);
        const FlashDataMap after = DeviceImageCopy();
        QVERIFY(memcmp(&before, &after, sizeof before) == 0);
    }

    void badLevelIsRefused()
    {
        OpenedMouseScope mouse;
        HidSim_ClearCalls();
        // Has to be set before the call. Qt Test fails the function if the message does not
        // appear, so this line also checks the warning. Levels run from 0 to 7, which makes 8 the
        // first bad one.
        QTest::ignoreMessage(QtWarningMsg, "SetDpiLevelValue: index 8 refused");
        QVERIFY(!EncodeLevelDpi(8, 800));
        QCOMPARE(SimCallLog::Calls("ProtocolDataUpdate").size(), 0);
    }
};

// Nothing here needs windows or a screen, so the tests run with a QCoreApplication.
QTEST_GUILESS_MAIN(TestDpiConversion)
#include "tst_dpiconversion.moc"
