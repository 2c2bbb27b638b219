#include <QSettings>
#include <QTest>

#include "DeviceLinkState.h"
#include "ProgramFolder.h"
#include "ScratchProgramFolder.h"
#include "core/device/DeviceGlobals.h"
#include "core/product/ProductModels.h"

namespace {
QString ShippedFile()
{
    return ProgramFolder::SourceData() + QStringLiteral("/usersetting/Config.ini");
}
} // namespace

// A model's values as the pages read them: each from its own key of the
// model's Drive<N> group, coded keys decoded, and the rules the pages share
// (a feature entry of "-1" or none, a key-sequence default).
class TestProductModels : public QObject
{
    Q_OBJECT

private slots:
    // The rows of every model of the shipped data, its keys read here
    // straight from the file (coded keys decoded), and one past the last.
    void shippedModels_data()
    {
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<int>("mid");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("mouseImage");
        QTest::addColumn<QString>("receiver4KImage");
        const QSettings file(ShippedFile(), QSettings::IniFormat);
        const int total = file.value("Option/DeviceTotal").toInt();
        for (int index = 0; index < total; ++index) {
            const QString group = QString("Drive%1/").arg(index + 1);
            const auto plain = [&](const char *key) { return file.value(group + key).toInt(); };
            const auto coded = [&](const char *key) {
                return QString::fromUtf8(QByteArray::fromBase64(file.value(group + key).toByteArray()));
            };
            QTest::addRow("Drive%d", index + 1) << index << plain("MID") << coded("Sensor") << plain("DPIMaxGrade")
                                                << plain("XIn1") << plain("KeyNumber") << coded("MM") << coded("D4M");
        }
        // An unrecognised device's index is one past the last model.
        QTest::newRow("no such model") << total << 0 << "" << 0 << 0 << 0 << "" << "";
    }

    void shippedModels()
    {
        QFETCH(int, driveIndex);
        QFETCH(int, mid);
        QFETCH(QString, sensor);
        QFETCH(int, levels);
        QFETCH(int, layout);
        QFETCH(int, buttons);
        QFETCH(QString, mouseImage);
        QFETCH(QString, receiver4KImage);
        ScratchProgramFolder folder;
        DeviceAllInfo device;
        device.driveIndex = driveIndex;
        const DeviceLinkState::ScopedSelection selected(device);
        const ProductModel model = ProductModel::Selected();
        QCOMPARE(model.Group(), QString("Drive%1").arg(driveIndex + 1));
        QCOMPARE(model.Mid(), mid);
        QCOMPARE(model.Sensor(), sensor);
        QCOMPARE(model.DpiLevelChoices(), levels);
        QCOMPARE(model.LayoutVariant(), layout);
        QCOMPARE(model.ButtonCount(), buttons);
        QCOMPARE(model.MouseImageName(), mouseImage);
        QCOMPARE(model.ReceiverImageName(4), receiver4KImage);
        QCOMPARE(model.PictureSet(), ProductModels::PictureSetOfMid(mid));
        // A rate class of no receiver names no image, whatever the group holds.
        QCOMPARE(model.ReceiverImageName(0), QString());
        QCOMPARE(model.ReceiverImageName(3), QString());
        QCOMPARE(ProductModel::InGroup(model.Group()).Mid(), mid);
    }

    // Adveanced: entry 0 the long-range default, entry 1 the indication
    // mode; "-1" and a missing entry both mean the model lacks the feature.
    void featureEntries_data()
    {
        QTest::addColumn<QString>("adveanced"); // null: no line at all
        QTest::addColumn<QString>("longRange");
        QTest::addColumn<QString>("indication");
        QTest::addColumn<bool>("hasLongRange");
        QTest::addColumn<bool>("hasIndication");
        QTest::newRow("both") << "1,2" << "1" << "2" << true << true;
        QTest::newRow("long range off by default") << "0,-1" << "0" << "-1" << true << false;
        QTest::newRow("neither") << "-1,-1" << "-1" << "-1" << false << false;
        QTest::newRow("entry 1 missing") << "1" << "1" << "" << true << false;
        QTest::newRow("empty entry 0") << ",3" << "" << "3" << false << true;
        QTest::newRow("no line") << QString() << "" << "" << false << false;
    }

    void featureEntries()
    {
        QFETCH(QString, adveanced);
        QFETCH(QString, longRange);
        QFETCH(QString, indication);
        QFETCH(bool, hasLongRange);
        QFETCH(bool, hasIndication);
        ScratchProgramFolder folder;
        QVERIFY(folder.ReplaceConfigLines("Drive2", {{"Adveanced", adveanced}}));
        const ProductModel model(1);
        QCOMPARE(model.LongRangeEntry(), longRange);
        QCOMPARE(model.IndicationModeEntry(), indication);
        QCOMPARE(model.HasLongRange(), hasLongRange);
        QCOMPARE(model.HasIndicationMode(), hasIndication);
    }

    // The buttons whose KeyParam line (numbered from 1) the file starts with
    // 0x05, for every model of the shipped data.
    void keySequenceDefaults_data()
    {
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<QList<int>>("buttons");
        const QSettings file(ShippedFile(), QSettings::IniFormat);
        const int total = file.value("Option/DeviceTotal").toInt();
        for (int index = 0; index < total; ++index) {
            QList<int> buttons;
            for (int button = 0; button < 16; ++button) {
                const QString key = QString("Drive%1/KeyParam%2").arg(index + 1).arg(button + 1);
                if (file.value(key).toStringList().value(0) == "0x05")
                    buttons << button;
            }
            QTest::addRow("Drive%d", index + 1) << index << buttons;
        }
    }

    // Every KeyParam whose first item is 0x05, and no other; a button past
    // the sixteen has none.
    void keySequenceDefaults()
    {
        QFETCH(int, driveIndex);
        QFETCH(QList<int>, buttons);
        ScratchProgramFolder folder;
        const ProductModel model(driveIndex);
        QList<int> found;
        for (int button = -1; button <= 16; ++button) {
            if (model.DefaultIsKeySequence(button))
                found << button;
        }
        QCOMPARE(found, buttons);
        for (int button : buttons)
            QCOMPARE(model.DefaultButton(button).value(0), QString("0x05"));
    }

    void pictureSets()
    {
        QCOMPARE(ProductModels::PictureSetOfMid(ProductModels::firstPictureSetMid), 0);
        QCOMPARE(ProductModels::PictureSetOfMid(25), 1);
        QCOMPARE(ProductModels::PictureSetOfMid(0), 1);
        // The first set is a shipped model's.
        ScratchProgramFolder folder;
        QVERIFY(ProductModels::ModelIndexOf(ProductModels::Cid(), ProductModels::firstPictureSetMid) >= 0);
    }
};

QTEST_GUILESS_MAIN(TestProductModels)
#include "tst_productmodels.moc"
