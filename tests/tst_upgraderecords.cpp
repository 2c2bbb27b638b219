// What upgrades leave in the registry: the failure record and the mouse
// firmware version of each model.

#include <QTest>

#include "SandboxHome.h"
#include "core/upgrade/UpgradeRecords.h"
#include "core/files/UserRegistry.h"

namespace {

// Reads through UserRegistry instead of UpgradeRecords, so a test sees the exact name and text
// stored, even if writer and reader shared the same mistake.
QVariant RawValue(const QString &name)
{
    return UserRegistry::Instance().ReadValue(Registry::driveTestKey, name);
}

} // namespace

// Each test builds its own SandboxHome before it touches the registry, because the first checks
// expect no record to be there yet.
class TestUpgradeRecords : public QObject
{
    Q_OBJECT

private slots:
    void failureRecordRoundTrip()
    {
        SandboxHome home;
        QCOMPARE(UpgradeRecords::UpdateFailFields(), QStringList());
        QVERIFY(UpgradeRecords::WriteUpdateFailInfo(211, 4, 7, 25));
        QCOMPARE(RawValue(Registry::updateFailInfoValue).toString(), QString("211,4,7,25"));
        QCOMPARE(UpgradeRecords::UpdateFailFields(), (QStringList{"211", "4", "7", "25"}));
        QVERIFY(UpgradeRecords::RemoveUpdateFailInfo());
        // An empty text also reads back as an empty list, so the list alone can't tell a removed
        // value from a blanked one. Contains can.
        QVERIFY(!UserRegistry::Instance().Contains(Registry::driveTestKey, Registry::updateFailInfoValue));
        QCOMPARE(UpgradeRecords::UpdateFailFields(), QStringList());
    }

    void onlyFourFieldsMakeARecord_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("three fields") << "211,4,3" << QStringList();
        QTest::newRow("five fields") << "211,4,3,17,1" << QStringList();
        QTest::newRow("empty text") << "" << QStringList();
        // Three commas make four parts, two of them empty. A split that dropped empty parts would
        // leave two fields, and the record would be turned down.
        QTest::newRow("empty fields kept") << "210,,7," << QStringList{"210", "", "7", ""};
        QTest::newRow("four fields") << "210,0,3,17" << QStringList{"210", "0", "3", "17"};
    }

    void onlyFourFieldsMakeARecord()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, fields);
        SandboxHome home;
        // Stored directly because WriteUpdateFailInfo is given four numbers and so can't produce
        // these malformed texts.
        QVERIFY(UserRegistry::Instance().WriteValue(Registry::driveTestKey, Registry::updateFailInfoValue, stored));
        QCOMPARE(UpgradeRecords::UpdateFailFields(), fields);
    }

    void handWrittenRecordWithoutQuotes()
    {
        SandboxHome home;
        // QFile::open creates the file but not its folder.
        QVERIFY(QDir().mkpath(home.UserDir()));
        QFile file(UserRegistry::FilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text follows the INI form of QSettings, where an unquoted value with commas reads as
        // a string list and not as one text. Both forms have to give the same four fields.
        file.write("[Software]\nVeltrane\\Veltrane\\Mouse%20Drive%20Test\\UpdateFailInfo=211,4,7,25\n");
        file.close();
        QCOMPARE(UpgradeRecords::UpdateFailFields(), (QStringList{"211", "4", "7", "25"}));
    }

    void mouseVersionUnderTheIdsAsSpelled_data()
    {
        QTest::addColumn<QString>("cid");
        QTest::addColumn<QString>("mid");
        QTest::addColumn<QString>("valueName");
        QTest::newRow("product data ids") << "7" << "25" << "MouseVer725";
        // Passing the ids through numbers would drop the leading zero and give MouseVer317.
        QTest::newRow("spelling kept") << "03" << "17" << "MouseVer0317";
    }

    void mouseVersionUnderTheIdsAsSpelled()
    {
        QFETCH(QString, cid);
        QFETCH(QString, mid);
        QFETCH(QString, valueName);
        SandboxHome home;
        QCOMPARE(UpgradeRecords::MouseVersionValueName(cid, mid), valueName);
        QCOMPARE(UpgradeRecords::MouseVersion(cid, mid), QString());
        QVERIFY(UpgradeRecords::WriteMouseVersion(cid, mid, "v1.05"));
        QCOMPARE(RawValue(valueName).toString(), QString("v1.05"));
        QCOMPARE(UpgradeRecords::MouseVersion(cid, mid), QString("v1.05"));
    }
};

QTEST_GUILESS_MAIN(TestUpgradeRecords)
#include "tst_upgraderecords.moc"
