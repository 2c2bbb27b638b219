// The shipped driver_sensor.h against the shipped models: every DPI value a
// model's ranges step to is stored and shown back unchanged, and the file
// holds nothing but sensor codes, code widths and feature lines. The
// simulated mice of every shipped model, and those of the shipped world,
// leave the factory with values their model allows.

#include "ProgramFolder.h"
#include "SimWorldScope.h"

#include "core/files/ConfigIniStore.h"
#include "core/product/DpiConversion.h"
#include "core/protocol/FlashDataMap.h"
#include "core/product/ProductModels.h"
#include "core/product/SensorHeader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <cstring>

namespace {
const int shippedCid = 7;

// The model's sensor and DPI ranges, as the sensor page takes them.
void UseModel(int driveIndex)
{
    const QString group = ProductModels::GroupName(driveIndex);
    const ConfigIniStore *store = ConfigIniStore::GetInstance();
    SetSensorModel(store->ReadValue(group, QStringLiteral("Sensor")));
    QString minText;
    QString maxText;
    ReadDpiRangeList(store->ReadValueList(group, QStringLiteral("DPIRange")), minText, maxText);
}

// Whether one of the model's ranges holds dpi on its steps.
bool InARange(int dpi)
{
    for (int r = 0; r < dpiRangeCount; ++r) {
        const int step = dpiRangeTexts.at(3 * r + 2).toInt();
        if (dpi >= dpiRangeMinima.at(r) && dpi <= dpiRangeMaxima.at(r) && step > 0
            && (dpi - dpiRangeMinima.at(r)) % step == 0)
            return true;
    }
    return false;
}

QByteArray CabledMouseWorld(int mid)
{
    return QStringLiteral(R"({"receivers": [], "mice": [{"id": "factory", "cid": %1, "mid": %2,
                             "vid": "3A1F", "pid": "0F10", "cabled": true}]})")
        .arg(shippedCid)
        .arg(mid)
        .toUtf8();
}
} // namespace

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

    // Table codes of a byte, and code widths of ten bits (the only width a
    // line is written for) for sensors that count their code.
    void onlySensorCodes()
    {
        static const QRegularExpression code(QStringLiteral("^SENSOR_(.+)_DPI_[0-9]+$"));
        static const QRegularExpression width(QStringLiteral("^SENSOR_(.+)_CODE_BITS$"));
        for (int i = 0; i < sensorDefineNames.size(); ++i) {
            const QString &name = sensorDefineNames.at(i);
            const int value = sensorDefineValues.at(i);
            const QRegularExpressionMatch widthMatch = width.match(name);
            if (widthMatch.hasMatch()) {
                QVERIFY2(value == 10, qPrintable(name));
                const QString tablePrefix = QStringLiteral("SENSOR_") + widthMatch.captured(1) + QStringLiteral("_DPI");
                for (const QString &other : qAsConst(sensorDefineNames))
                    QVERIFY2(!other.contains(tablePrefix), qPrintable(name + " beside a table"));
                continue;
            }
            QVERIFY2(code.match(name).hasMatch(), qPrintable(name));
            QVERIFY2(value >= 0 && value <= 255, qPrintable(name));
        }
    }

    void everyFeatureLineIsSet()
    {
        for (const QString &key : SensorSupportTexts::Keys())
            QVERIFY2(!supportTexts.Text(key).isEmpty(), qPrintable(key));
    }

    // Each device frame builds a new sensor page, which reads the file
    // again: its feature lines are set anew, the definitions not appended a
    // second time.
    void readAgainByTheNextFramesPage()
    {
        const QStringList names = sensorDefineNames;
        const QList<int> values = sensorDefineValues;
        SensorSupportTexts nextPage;
        ParseSensorHeader(nextPage);
        QCOMPARE(sensorDefineNames, names);
        QCOMPARE(sensorDefineValues, values);
        for (const QString &key : SensorSupportTexts::Keys())
            QCOMPARE(nextPage.Text(key), supportTexts.Text(key));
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
        UseModel(driveIndex);
        QVERIFY(!sensorModel.isEmpty());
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

    // A mouse's factory values fit its model: no more DPI levels than the
    // model offers (the level box shows that many, and an import of the
    // mouse's own configuration would be refused otherwise), the current
    // level among them, and every level a value of the model's ranges.
    void factoryValuesFitTheirModel_data()
    {
        QTest::addColumn<QByteArray>("world");
        QTest::addColumn<QByteArray>("mouseId");
        QTest::addColumn<int>("mid");
        const ConfigIniStore *store = ConfigIniStore::GetInstance();
        for (int i = 0; i < ProductModels::ModelTotal(); ++i) {
            const int mid = store->ReadValue(ProductModels::GroupName(i), QStringLiteral("MID")).toInt();
            QTest::addRow("%s", qPrintable(ProductModels::GroupName(i)))
                << CabledMouseWorld(mid) << QByteArray("factory") << mid;
        }
        QFile shipped(ProgramFolder::Built() + QStringLiteral("/usersetting/SimWorld.json"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray world = shipped.readAll();
        const QJsonArray mice = QJsonDocument::fromJson(world).object().value(QStringLiteral("mice")).toArray();
        QVERIFY(!mice.isEmpty());
        for (const QJsonValue &mouse : mice) {
            const QByteArray id = mouse.toObject().value(QStringLiteral("id")).toString().toUtf8();
            QTest::addRow("shipped world, %s", id.constData())
                << world << id << mouse.toObject().value(QStringLiteral("mid")).toInt();
        }
    }

    void factoryValuesFitTheirModel()
    {
        QFETCH(QByteArray, world);
        QFETCH(QByteArray, mouseId);
        QFETCH(int, mid);
        const int driveIndex = ProductModels::ModelIndexOf(shippedCid, mid);
        QVERIFY2(driveIndex >= 0, "a model of the product data");
        SimWorldScope scope(world);
        QVERIFY(scope.Loaded());
        const QByteArray parsed = SimWorldScope::ParsedFlash(mouseId.constData());
        QCOMPARE(parsed.size(), int(sizeof(FlashDataMap)));
        FlashDataMap image;
        std::memcpy(&image, parsed.constData(), sizeof image);

        const int maxLevels = ConfigIniStore::GetInstance()
                                  ->ReadValue(ProductModels::GroupName(driveIndex), QStringLiteral("DPIMaxGrade"))
                                  .toInt();
        QVERIFY(image.dpiLevelCount >= 1);
        QVERIFY2(image.dpiLevelCount <= maxLevels,
                 qPrintable(QStringLiteral("%1 levels of %2").arg(image.dpiLevelCount).arg(maxLevels)));
        QVERIFY(image.currentDpiLevel < image.dpiLevelCount);
        UseModel(driveIndex);
        QStringList outside;
        for (int level = 0; level < DpiLevelSlots; ++level) {
            const DpiLevel &entry = image.dpiLevels[level];
            const int dpi = DecodeLevelDpi(entry.xCode, entry.rangeBits);
            if (entry.yCode != entry.xCode || !InARange(dpi))
                outside << QStringLiteral("level %1: %2 DPI").arg(level + 1).arg(dpi);
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join("; ")));
    }
};

QTEST_GUILESS_MAIN(TestShippedSensorData)
#include "tst_shippedsensordata.moc"
