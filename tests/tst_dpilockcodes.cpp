// The DPI-lock codes: DPI values to sensor codes and back, by the fixed rule
// of 50 DPI per code and by a driver_sensor.h table, with the odd cases the
// rule has kept.

#include "ProgramFolder.h"

#include "core/product/DpiLockCodes.h"
#include "core/product/SensorHeader.h"

#include <QTest>

namespace {
struct Defines
{
    QStringList names;
    QVector<qint32> values;
};

Defines Read(const QString &path)
{
    ClearSensorDefines();
    SensorSupportTexts texts;
    ParseSensorHeader(path, texts);
    Defines defines{sensorDefineNames, sensorDefineValues.toVector()};
    ClearSensorDefines();
    return defines;
}

Defines Fixture()
{
    return Read(ProgramFolder::Fixtures() + QStringLiteral("/dpilock/driver_sensor.h"));
}
} // namespace

class TestDpiLockCodes : public QObject
{
    Q_OBJECT

private slots:
    void withoutTable_data()
    {
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<bool>("fixture");
        QTest::newRow("no definitions") << "3395" << false;
        QTest::newRow("sensor not in the table") << "3311" << true;
        QTest::newRow("before the first refresh") << "" << true;
    }

    // A sensor without definitions: 50 DPI per code, code 0 being 50.
    void withoutTable()
    {
        QFETCH(QString, sensor);
        QFETCH(bool, fixture);
        const Defines defines = fixture ? Fixture() : Defines();
        auto toCode = [&](int dpi) { return DpiLockCodes::ValueToCode(defines.names, defines.values, sensor, dpi); };
        auto toDpi = [&](int code) { return DpiLockCodes::CodeToValue(defines.names, defines.values, sensor, code); };
        QCOMPARE(toCode(100), 1);
        QCOMPARE(toCode(1200), 23);
        QCOMPARE(toCode(125), 1);
        QCOMPARE(toDpi(1), 100);
        QCOMPARE(toDpi(23), 1200);
        QCOMPARE(toDpi(0), 50);
        QCOMPARE(toDpi(255), 12800);
        for (int dpi = 100; dpi <= 1200; dpi += 100)
            QCOMPARE(toDpi(toCode(dpi)), dpi);
    }

    void withTable_data()
    {
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("dpiOfCode");
        QTest::newRow("800 by the table") << "3395" << 800 << 0x20 << 800;
        QTest::newRow("1000 by the table") << "3395" << 1000 << 0x28 << 1000;
        // No entry of 900: dpi / 50, which no entry holds, so it reads 0.
        QTest::newRow("900 missing") << "3395" << 900 << 18 << 0;
        // MY_SENSOR_3395_DPI_400 belongs to the sensor but is not the entry
        // of 400; its value still maps back through the text after "I_".
        QTest::newRow("400 in a longer name") << "3395" << 400 << 8 << 0;
        QTest::newRow("900 of another sensor") << "3950" << 900 << 0x12 << 900;
        // A sensor name with a capital I reads its number inside the name.
        QTest::newRow("capital I in the sensor") << "PIX9" << 100 << 0x05 << 0;
    }

    void withTable()
    {
        QFETCH(QString, sensor);
        QFETCH(int, dpi);
        QFETCH(int, code);
        QFETCH(int, dpiOfCode);
        const Defines defines = Fixture();
        QCOMPARE(DpiLockCodes::ValueToCode(defines.names, defines.values, sensor, dpi), code);
        QCOMPARE(DpiLockCodes::CodeToValue(defines.names, defines.values, sensor, code), dpiOfCode);
    }

    void tableOddCases()
    {
        const Defines defines = Fixture();
        auto toDpi = [&](int code) { return DpiLockCodes::CodeToValue(defines.names, defines.values, "3395", code); };
        QCOMPARE(toDpi(0x30), 400); // MY_SENSOR_3395_DPI_400
        QCOMPARE(toDpi(0x07), 0);   // the name is exactly SENSOR_3395_DPI
        QCOMPARE(toDpi(0x12), 0);   // a value of another sensor
    }
};

QTEST_GUILESS_MAIN(TestDpiLockCodes)
#include "tst_dpilockcodes.moc"
