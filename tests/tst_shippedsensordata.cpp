// The shipped driver_sensor.h against the shipped models: every DPI value a
// model's ranges step to is stored and shown back unchanged, and the file
// holds nothing but sensor codes and feature lines.

#include "ProgramFolder.h"

#include "core/ConfigIniStore.h"
#include "core/DpiConversion.h"
#include "core/ProductModels.h"
#include "core/SensorHeader.h"

#include <QtTest>

class TestShippedSensorData : public QObject
{
    Q_OBJECT

private:
    SensorSupportTexts supportTexts;

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
        ParseSensorHeader(supportTexts);
        QVERIFY(!sensorDefineNames.isEmpty());
    }

    void onlySensorCodes()
    {
        for (int i = 0; i < sensorDefineNames.size(); ++i) {
            const QString &name = sensorDefineNames.at(i);
            QVERIFY2(name.startsWith(QLatin1String("SENSOR_")) && name.contains(QLatin1String("_DPI_")),
                     qPrintable(name));
            QVERIFY2(sensorDefineValues.at(i) >= 0 && sensorDefineValues.at(i) <= 255, qPrintable(name));
        }
    }

    void everyFeatureLineIsSet()
    {
        for (const QString &key : SensorSupportTexts::Keys())
            QVERIFY2(!supportTexts.Text(key).isEmpty(), qPrintable(key));
    }

    void everySteppedValueComesBack_data()
    {
        QTest::addColumn<int>("driveIndex");
        for (int i = 0; i < ProductModels::ModelTotal(); ++i)
            QTest::newRow(qPrintable(ProductModels::GroupName(i))) << i;
    }

    void everySteppedValueComesBack()
    {
        QFETCH(int, driveIndex);
        const QString group = ProductModels::GroupName(driveIndex);
        const ConfigIniStore *store = ConfigIniStore::GetInstance();
        SetSensorModel(store->ReadValue(group, QStringLiteral("Sensor")));
        QVERIFY(!sensorModel.isEmpty());
        QString minText;
        QString maxText;
        ReadDpiRangeList(store->ReadValueList(group, QStringLiteral("DPIRange")), minText, maxText);
        QVERIFY(dpiRangeCount >= 1 && dpiRangeCount <= 4);

        int values = 0;
        for (int r = 0; r < dpiRangeCount; ++r) {
            const int step = dpiRangeTexts.at(3 * r + 2).toInt();
            QVERIFY(step > 0);
            for (int dpi = dpiRangeMinima.at(r); dpi <= dpiRangeMaxima.at(r); dpi += step) {
                const DpiCode code = EncodeDpiCode(dpi, 0);
                const int shown = DecodeLevelDpi(code.code & 0xFF, code.rangeBits);
                if (shown != dpi)
                    QFAIL(qPrintable(QStringLiteral("%1 DPI shows back as %2").arg(dpi).arg(shown)));
                ++values;
            }
        }
        QVERIFY(values > 0);
    }
};

QTEST_GUILESS_MAIN(TestShippedSensorData)
#include "tst_shippedsensordata.moc"
