#include <QTest>

#include "ProgramFolder.h"
#include "core/files/ConfigIniStore.h"
#include "core/macros/ConsumerUsages.h"
#include "core/protocol/DeviceKinds.h"
#include "core/macros/KeySequences.h"

#include <QRegularExpression>
#include <QSettings>

// The shipped Config.ini: the identities every part of the program (and the
// simulated device library) agrees on, and lists long enough for every reader.
namespace {
QString ShippedFile()
{
    return ProgramFolder::SourceData() + QStringLiteral("/usersetting/Config.ini");
}

bool IsNumberIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

// Drive1 to Drive<DeviceTotal>: the models the program reads.
QStringList ModelGroups()
{
    QStringList groups;
    const int total = ConfigIniStore(ShippedFile()).ReadValue("Option", "DeviceTotal").toInt();
    for (int n = 1; n <= total; ++n)
        groups << QString("Drive%1").arg(n);
    return groups;
}
} // namespace

class TestProductData : public QObject
{
    Q_OBJECT

private slots:
    void identities()
    {
        const ConfigIniStore store(ShippedFile());
        QCOMPARE(store.ReadValue("Option", "CID"), QString("7"));
        QCOMPARE(store.ReadValueList("Option", "VID"), QStringList{"3A1F"});
        QCOMPARE(store.ReadValueList("Option", "USB_PID"), QStringList{"0F10"});
        QCOMPARE(store.ReadValueList("Option", "Wireless_PID"), QStringList{"0F11"});
        QCOMPARE(store.ReadValueList("Option", "Wireless2_PID"), QStringList{"0F12"});
        QCOMPARE(store.ReadValueList("Option", "Wireless4_PID"), QStringList{"0F14"});
        QCOMPARE(store.ReadValueList("Option", "Wireless8_PID"), QStringList{"0F18"});
        for (const char *key : {"ShowBatteryValue", "Transition", "InterfaceId", "DeviceId"})
            QVERIFY2(IsNumberIn(store.ReadValue("Option", key), 0, 255), key);
    }

    void themeColours()
    {
        const ConfigIniStore store(ShippedFile());
        for (const char *key : {"LabelColor", "ButtonColor", "ComboxTextColor", "ComboxSelectColor",
                                "ComboxBackGroundColor", "SliderColor", "LinEditColor",
                                "LinEditColorSecond"}) {
            const QStringList rgb = store.ReadValueList("Option", key);
            QCOMPARE(rgb.size(), 3);
            for (const QString &component : rgb)
                QVERIFY2(IsNumberIn(component, 0, 255), key);
        }
    }

    // Stored text of every coded key is strict Base64, so a typo cannot slip
    // through the lenient decoder as a different name.
    void codedKeysAreValidBase64()
    {
        QSettings raw(ShippedFile(), QSettings::IniFormat);
        for (const QString &group : raw.childGroups()) {
            raw.beginGroup(group);
            for (const QString &key : raw.childKeys()) {
                if (!ConfigIniStore::IsBase64Key(key))
                    continue;
                for (const QString &item : raw.value(key).toStringList()) {
                    const auto decoded = QByteArray::fromBase64Encoding(
                        item.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                    QVERIFY2(decoded, qPrintable(group + '/' + key));
                }
            }
            raw.endGroup();
        }
    }

    // DeviceTotal counts the Drive<N> groups: a group past it is never read,
    // and a model counted without its group is an empty one.
    void modelCountMatchesTheGroups()
    {
        const QStringList groups = ModelGroups();
        QVERIFY(!groups.isEmpty());
        QSettings raw(ShippedFile(), QSettings::IniFormat);
        QStringList driveGroups = raw.childGroups().filter(QRegularExpression("^Drive"));
        driveGroups.sort();
        QStringList expected = groups;
        expected.sort();
        QCOMPARE(driveGroups, expected);
    }

    // A device is recognised by its model's MID: a second model with the
    // same MID would never be found.
    void midsAreDistinct()
    {
        const ConfigIniStore store(ShippedFile());
        QStringList mids;
        for (const QString &group : ModelGroups()) {
            const QString mid = store.ReadValue(group, "MID");
            QVERIFY2(!mids.contains(mid), qPrintable(group + " repeats MID " + mid));
            mids << mid;
        }
    }

    void models_data()
    {
        QTest::addColumn<QString>("group");
        for (const QString &group : ModelGroups())
            QTest::newRow(qPrintable(group)) << group;
    }

    // Every key of a model, within what its readers take. A model has a
    // mouse image and either a receiver image of every rate class or none
    // (cable only).
    void models()
    {
        QFETCH(QString, group);
        const ConfigIniStore store(ShippedFile());

        QVERIFY(IsNumberIn(store.ReadValue(group, "MID"), 1, 255));
        QVERIFY(!store.ReadValue(group, "Sensor").isEmpty());
        QVERIFY(!store.ReadValue(group, "MM").isEmpty());
        const bool hasReceivers = !store.ReadValue(group, ReceiverImageKey(receiverRateClasses[0])).isEmpty();
        for (const int rateClass : receiverRateClasses)
            QCOMPARE(!store.ReadValue(group, ReceiverImageKey(rateClass)).isEmpty(), hasReceivers);

        QVERIFY(IsNumberIn(store.ReadValue(group, "DPIMaxGrade"), 1, 8));
        QVERIFY(IsNumberIn(store.ReadValue(group, "XIn1"), 0, 2));
        QVERIFY(IsNumberIn(store.ReadValue(group, "KeyNumber"), 1, 16));
        QCOMPARE(store.ReadValueList(group, "DPIColor").size(), 24);
        QVERIFY(store.ReadValueList(group, "DPIGrade").size() >= 8);

        // (minimum, maximum, step) triplets in ascending order, then the mode.
        const QStringList range = store.ReadValueList(group, "DPIRange");
        QCOMPARE((range.size() - 1) % 3, 0);
        const int ranges = (range.size() - 1) / 3;
        QVERIFY(ranges >= 1 && ranges <= 4);
        int previousMaximum = 0;
        for (int r = 0; r < ranges; ++r) {
            const int minimum = range.at(3 * r).toInt();
            const int maximum = range.at(3 * r + 1).toInt();
            QVERIFY(minimum > previousMaximum && maximum > minimum && range.at(3 * r + 2).toInt() > 0);
            previousMaximum = maximum;
        }
        bool modeOk = false;
        range.last().toInt(&modeOk, 16);
        QVERIFY(modeOk);

        const QStringList advanced = store.ReadValueList(group, "Adveanced");
        QCOMPARE(advanced.size(), 2);
        QVERIFY(IsNumberIn(advanced.at(0), -1, 1));
        QVERIFY(IsNumberIn(advanced.at(1), -1, 3));

        for (int i = 1; i <= 16; ++i) {
            const QStringList param = store.ReadValueList(group, QString("KeyParam%1").arg(i));
            QVERIFY2(param.size() >= 3 && param.first().startsWith("0x"), qPrintable(QString::number(i)));
            if (param.first() == "0x05")
                QVERIFY(param.size() == 3 || param.size() == 4);
        }
    }

    // Restoring a button's key default reads a consumer usage by its low
    // byte and a combination of at most three keys; the button page reads
    // the number of a DPI-lock code after the first capital I of a sensor
    // definition's name, so no sensor name may hold one.
    void keyDefaultsAndSensorNames()
    {
        const ConfigIniStore store(ShippedFile());
        for (const QString &group : ModelGroups()) {
            QVERIFY2(!store.ReadValue(group, "Sensor").contains('I'), qPrintable(group));
            for (int i = 1; i <= 16; ++i) {
                const QStringList param = store.ReadValueList(group, QString("KeyParam%1").arg(i));
                const QString where = group + QString("/KeyParam%1").arg(i);
                if (param.first() != "0x05")
                    continue;
                if (param.size() == 3) {
                    bool ok = false;
                    const int usage = param.at(2).toInt(&ok, 16);
                    QVERIFY2(ok && ConsumerUsageOfLowByte(usage), qPrintable(where));
                } else {
                    QVERIFY2(CombinationPartCount(param.at(3)) <= maxCombinationKeys, qPrintable(where));
                    QCOMPARE(CombinationLabel(ParseKeyCombination(param.at(3))), param.at(3));
                }
            }
        }
    }

    // Every feature switch is exercised by some model.
    void featureSwitchesCovered()
    {
        const ConfigIniStore store(ShippedFile());
        bool longRangeHidden = false, longRangeShown = false, lightHidden = false, lightShown = false;
        bool consumerDefault = false, combinationDefault = false, compactLayout = false;
        for (const QString &group : ModelGroups()) {
            const QString longRange = store.ReadListItem(group, "Adveanced", 0);
            const QString light = store.ReadListItem(group, "Adveanced", 1);
            (longRange == "-1" ? longRangeHidden : longRangeShown) = true;
            (light == "-1" ? lightHidden : lightShown) = true;
            compactLayout |= store.ReadValue(group, "XIn1") == "2";
            for (int i = 1; i <= 16; ++i) {
                const QStringList param = store.ReadValueList(group, QString("KeyParam%1").arg(i));
                if (param.first() == "0x05") {
                    consumerDefault |= param.size() == 3;
                    combinationDefault |= param.size() == 4;
                }
            }
        }
        QVERIFY(longRangeHidden && longRangeShown && lightHidden && lightShown);
        QVERIFY(consumerDefault && combinationDefault && compactLayout);
    }
};

QTEST_GUILESS_MAIN(TestProductData)
#include "tst_productdata.moc"
