// What the device list checks before it builds cards: identical devices and
// the receiver twins of a cabled model, against the simulated library.

#include <QTest>

#include "CoreGlobalsScope.h"
#include "DeviceListFixtures.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ProgramFolder.h"
#include "SimWorldScope.h"

#include "core/files/AppPaths.h"
#include "core/link/DeviceCardCheck.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DeviceListScan.h"

namespace {
// Turns the ids used in the world files into device paths and keeps their order, so the result can
// be compared directly with PathsIn().
QStringList PathsOf(const QStringList &deviceIds)
{
    QStringList paths;
    for (const QString &id : deviceIds)
        paths << QString::fromLatin1(SimWorldScope::Path(qPrintable(id)));
    return paths;
}

// Keeps list order, so comparing the result checks the order of the entries as well as which ones
// are present.
QStringList PathsIn(const QList<DeviceAllInfo> &list)
{
    QStringList paths;
    for (const DeviceAllInfo &entry : list)
        paths << entry.path;
    return paths;
}
} // namespace

// Each test loads a simulated world, scans it and then runs CheckCardDevices(). The scan must come
// first, since it fills the global lists that the check works on. The check takes twins out of
// cardDevices but leaves them in scannedDevices, so positions in the two lists can differ
// afterwards.
class TestDeviceCardCheck : public QObject
{
    Q_OBJECT

private slots:
    // Repeated before every test because a data row may have switched to another program folder.
    void init()
    {
        ProgramFolder::UseBuilt();
    }

    void cleanup()
    {
        // The device lists are globals and would otherwise carry one row's devices into the next.
        DeviceListState::Reset();
    }

    // The scanned count includes twins, so it exceeds the number of cards where one was removed:
    // CableTwin.json has 2 scanned devices and 1 card. Rows expecting a duplicate leave the cards
    // empty, since the test doesn't compare them.
    void identicalDevicesAndCableTwins_data()
    {
        QTest::addColumn<QString>("programFolder"); // empty: the built one
        QTest::addColumn<QString>("world");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<QStringList>("cards");     // device ids, when not refused
        QTest::addColumn<int>("scanned");

        QTest::newRow("every sort once") << "" << "Kinds.json" << false
                                         << QStringList{"cable25", "cable30", "rx21", "rx21off", "rxOther",
                                                        "rxNoModel"}
                                         << 6;
        QTest::newRow("one model on four kinds of receiver") << "" << "Seven.json" << false
                                                             << QStringList{"rx21k0", "rx25k0", "rx21k4", "rx25k4",
                                                                            "rx21k1", "rx25k1", "rx21k5"}
                                                             << 7;
        QTest::newRow("cable and its receiver: one card") << "" << "CableTwin.json" << false
                                                          << QStringList{"mouse25"} << 2;
        // The twin sits between two devices that stay, so this row shows that removing it neither
        // skips nor reorders the card behind it.
        QTest::newRow("twin removed before a later card") << "" << "TwinThenOther.json" << false
                                                          << QStringList{"mouse25", "rx21"} << 3;
        QTest::newRow("one model through two 4K receivers") << "" << "IdenticalReceivers.json" << true
                                                            << QStringList{} << 2;
        QTest::newRow("two unrecognised cables") << "" << "UnknownCables.json" << true << QStringList{} << 2;
        // Sixteen models: counts past the fifteenth drive index still add up.
        QTest::newRow("last of sixteen models twice") << "ManyModels" << "LastModelTwice.json" << true
                                                      << QStringList{} << 2;
        QTest::newRow("two unrecognised past sixteen models") << "ManyModels" << "UnknownCables.json" << true
                                                              << QStringList{} << 2;
        QTest::newRow("cable twin of the last of sixteen models") << "ManyModels" << "LastModelCableTwin.json"
                                                                  << false << QStringList{"mouse40"} << 2;
    }

    void identicalDevicesAndCableTwins()
    {
        QFETCH(QString, programFolder);
        QFETCH(QString, world);
        QFETCH(bool, duplicate);
        QFETCH(QStringList, cards);
        QFETCH(int, scanned);
        // Must live until the end of the test, as both the scan and the check talk to the
        // simulated devices.
        SimWorldScope scope(DeviceListFixtures::World(world));
        QVERIFY(scope.Loaded());
        // Set before the scan, so that scan and check both run with the row's program folder.
        if (!programFolder.isEmpty())
            AppPaths::SetProgramDir(DeviceListFixtures::ProgramFolder(programFolder));
        ScanConfiguredDevices();

        QCOMPARE(CheckCardDevices(), duplicate);
        // The result is also kept in a global, which must agree with the returned value.
        QCOMPARE(duplicateDevicesFound, duplicate);
        QCOMPARE(scannedDevices.size(), scanned);
        if (!duplicate)
            QCOMPARE(PathsIn(cardDevices), PathsOf(cards));
    }

    // The check refreshes every entry's online state and address as it counts.
    void checkRefreshesEveryEntry()
    {
        SimWorldScope scope(DeviceListFixtures::World("Kinds.json"));
        ScanConfiguredDevices();
        // Addresses are empty after the scan alone, which shows that the three bytes found later
        // come from the check.
        for (const DeviceAllInfo &entry : qAsConst(cardDevices))
            QVERIFY(entry.pairedAddress.isEmpty());
        QVERIFY(!CheckCardDevices());
        for (const DeviceAllInfo &entry : qAsConst(cardDevices))
            QCOMPARE(entry.pairedAddress.size(), 3);
        // Position 2 is rx21 in both lists, because this world has no twin to remove and the
        // positions still match.
        QCOMPARE(cardDevices.at(2).pairedAddress, QByteArray::fromHex("212121"));
        QCOMPARE(scannedDevices.at(2).pairedAddress, QByteArray::fromHex("212121"));
    }

    // After the twin left the cards, card 1 is scan position 2: a card's
    // refresh reaches its own scanned record and leaves the twin's alone.
    void scannedRecordsFollowTheirCards()
    {
        SimWorldScope scope(DeviceListFixtures::World("TwinThenOther.json"));
        ScanConfiguredDevices();
        QVERIFY(!CheckCardDevices());
        QCOMPARE(PathsIn(scannedDevices), PathsOf({"mouse25", "rx25", "rx21"}));
        // A copy, not a reference, so it keeps the twin's values from before the refresh.
        const DeviceAllInfo twin = scannedDevices.at(1);
        // The record starts offline, so finding it online later can only be due to the refresh.
        QVERIFY(!scannedDevices.at(2).online);

        QVERIFY(HidSim_SetMousePower("mouse21", true));
        // Takes the card's position, 1, while the matching scanned record is at 2. Using 1 for
        // both lists would overwrite the twin rx25, which the path comparison below would show.
        QVERIFY(ReidentifyCardEntry(1));

        QVERIFY(cardDevices.at(1).online);
        QCOMPARE(PathsIn(scannedDevices), PathsOf({"mouse25", "rx25", "rx21"}));
        QVERIFY(scannedDevices.at(2).online);
        // The paths alone wouldn't reveal a partial overwrite, so the twin's other values are
        // compared with the copy as well.
        QCOMPARE(scannedDevices.at(1).driveIndex, twin.driveIndex);
        QCOMPARE(scannedDevices.at(1).deviceKind, twin.deviceKind);
        QCOMPARE(scannedDevices.at(1).online, twin.online);
    }
};

// The lists are checked as plain data, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestDeviceCardCheck)
#include "tst_devicecardcheck.moc"
