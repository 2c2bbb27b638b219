// The device list's scan against the simulated library: which searches it
// makes, how it identifies what it finds, and how it refreshes an entry.

#include <QTest>

#include "CoreGlobalsScope.h"
#include "DeviceListFixtures.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "ProgramFolder.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"

#include "core/files/AppPaths.h"
#include "core/device/DeviceListGlobals.h"
#include "core/link/DeviceListScan.h"
#include "core/product/ProductModels.h"

namespace {
// SimCallLog::Calls is asked for this name to pick the searches out of the log, so the text has to
// match the simulated function's name letter for letter.
const char *const searchFunction = "UsbFinderC_FindHidDevicesByDefaultDeviceId";

// Looks the device up by the path text the simulator gives its id and returns the first match, or
// -1 when cardDevices does not hold it. The index also serves for scannedDevices, which the tests
// read at the same position.
int CardIndex(const char *deviceId)
{
    for (int i = 0; i < cardDevices.size(); ++i) {
        if (cardDevices.at(i).path == SimWorldScope::PathText(deviceId))
            return i;
    }
    return -1;
}

// The pointer leads into cardDevices itself, so it must not be kept across another scan or a
// change to the list. It is null for an unlisted device, which callers check before reading a
// field.
const DeviceAllInfo *CardFor(const char *deviceId)
{
    const int index = CardIndex(deviceId);
    return index < 0 ? nullptr : &cardDevices.at(index);
}

// A row's drive index: unrecognised stands for one past the last model.
constexpr int unrecognised = -1;
// The model total is read when a check runs, not when the data rows are built: Qt Test calls a
// _data function before init() has chosen the program folder.
int DriveIndexOf(int row)
{
    return row == unrecognised ? ProductModels::ModelTotal() : row;
}
} // namespace

class TestDeviceListScan : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Two tests point the program folder at a fixture, so the folder is set again before each
        // data row.
        ProgramFolder::UseBuilt();
    }

    void cleanup()
    {
        // The scan's results are globals that outlive a test. Resetting here rather than at the
        // end of a test also covers a failed check, which returns early.
        DeviceListState::Reset();
    }

    void searchesRunVidMajor_data()
    {
        // The expected searches are the VIDs crossed with the PIDs, the VID in the outer loop: two
        // VIDs with three usable PIDs make six, three VIDs (one empty) with three PIDs make nine.
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QStringList>("wireless4Pids");
        // The empty item costs no search, yet it keeps its place in wireless4PidList between 0F14
        // and 0F15.
        QTest::newRow("two VIDs, three PIDs, an empty PID item skipped")
            << "SixSearches"
            << QStringList{"3A1F 0F10", "3A1F 0F14", "3A1F 0F15", "1234 0F10", "1234 0F14", "1234 0F15"}
            << QStringList{"0F14", "", "0F15"};
        // An empty VID shows as a leading space, because the test joins VID and PID with one.
        QTest::newRow("an empty VID item searched, a repeated PID kept")
            << "EmptyItems"
            << QStringList{"3A1F 0F10", "3A1F 0F10", "3A1F 0F18", " 0F10", " 0F10", " 0F18",
                           "1234 0F10", "1234 0F10", "1234 0F18"}
            << QStringList{};
    }

    void searchesRunVidMajor()
    {
        QFETCH(QString, programFolder);
        QFETCH(QStringList, searches);
        QFETCH(QStringList, wireless4Pids);
        SimWorldScope world;
        AppPaths::SetProgramDir(DeviceListFixtures::ProgramFolder(programFolder));
        // The log is emptied just before the scan so that the searches counted below are the
        // scan's own.
        HidSim_ClearCalls();

        ScanConfiguredDevices();

        QStringList made;
        for (const HidSimCall &call : SimCallLog::Calls(searchFunction)) {
            made << SimCallLog::Argument(call, "vid") + ' ' + SimCallLog::Argument(call, "pid");
            QCOMPARE(SimCallLog::Argument(call, "count"), QString("5"));
        }
        // Comparing whole lists checks order and repeats as well as content, so a search dropped
        // as a duplicate would fail here.
        QCOMPARE(made, searches);
        QCOMPARE(wireless4PidList, wireless4Pids);
    }

    void oneSearchTakesAtMostFivePaths()
    {
        // The limit is the count of 5 passed to the search. The device beyond it is left out of
        // both lists, not picked up by a further search.
        SimWorldScope world(DeviceListFixtures::World("SixOnOnePid.json"));
        ScanConfiguredDevices();
        QCOMPARE(cardDevices.size(), 5);
        QCOMPARE(scannedDevices.size(), 5);
        QVERIFY(!CardFor("rx6"));
    }

    // The tenth identity answer ends the tries whatever it holds; only the
    // nine before it can name the device.
    void identityIsAskedAtMostTenTimes_data()
    {
        // The expected number of requests is emptyAnswers + 1, capped at ten: 0 gives 1, 8 gives
        // 9, 9 gives 10, and 20 still gives 10.
        QTest::addColumn<int>("emptyAnswers");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("driveIndex");
        QTest::newRow("answers at once") << 0 << 1 << 1;
        QTest::newRow("eight empty, a real ninth: recognised") << 8 << 9 << 1;
        QTest::newRow("nine empty, a real tenth: unrecognised") << 9 << 10 << unrecognised;
        QTest::newRow("never answers: unrecognised") << 20 << 10 << unrecognised;
    }

    void identityIsAskedAtMostTenTimes()
    {
        QFETCH(int, emptyAnswers);
        QFETCH(int, requests);
        QFETCH(int, driveIndex);
        SimWorldScope world; // the 4K receiver of a model-25 mouse
        QVERIFY(HidSim_SetIdentityDelay("receiver4k", emptyAnswers));
        HidSim_ClearCalls();

        ScanConfiguredDevices();

        // The log is not filtered by path here; the total belongs to one device because this world
        // yields a single card.
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDeviceInfo").size(), requests);
        QCOMPARE(cardDevices.size(), 1);
        const DeviceAllInfo &entry = cardDevices.first();
        QCOMPARE(entry.driveIndex, DriveIndexOf(driveIndex));
        QVERIFY(!entry.wired);
        if (driveIndex == 1) {
            QCOMPARE(int(entry.cid), 7);
            QCOMPARE(int(entry.mid), 25);
            QCOMPARE(int(entry.deviceKind), 1);
            QVERIFY(entry.online);
        } else {
            // The tenth answer gives only its kind, which names nothing either.
            QCOMPARE(int(entry.cid), 0);
            QCOMPARE(int(entry.mid), 0);
            // After 9 empty answers the tenth is real and carries kind 1; after 20 the tenth is
            // empty too and the kind stays 0.
            QCOMPARE(int(entry.deviceKind), emptyAnswers == 9 ? 1 : 0);
            QVERIFY(!entry.online);
        }
    }

    void devicesAreIdentified_data()
    {
        // The unrecognised rows expect cid and mid 0 although the device did answer; its kind and
        // USB version are still kept.
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<int>("cid");
        QTest::addColumn<int>("mid");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wired");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("usbVersion");
        QTest::newRow("mouse on a kind-3 cable") << "cable25" << 1 << 7 << 25 << 3 << true << true << "v1.00";
        QTest::newRow("mouse on a kind-2 cable") << "cable30" << 2 << 7 << 30 << 2 << true << true << "v2.03";
        QTest::newRow("1K receiver, mouse on") << "rx21" << 0 << 7 << 21 << 0 << false << true << "v1.00";
        QTest::newRow("2K receiver, mouse off") << "rx21off" << 0 << 7 << 21 << 4 << false << false << "v1.00";
        QTest::newRow("another customer") << "rxOther" << unrecognised << 0 << 0 << 1 << false << false
                                          << "v26.0F";
        QTest::newRow("our customer, no such model") << "rxNoModel" << unrecognised << 0 << 0 << 5 << false << false
                                                     << "v1.00";
    }

    void devicesAreIdentified()
    {
        QFETCH(QString, device);
        QFETCH(int, driveIndex);
        QFETCH(int, cid);
        QFETCH(int, mid);
        QFETCH(int, kind);
        QFETCH(bool, wired);
        QFETCH(bool, online);
        QFETCH(QString, usbVersion);
        // Every row scans the whole six-device world and then looks at one entry, so a value
        // carried over from a neighbouring device would show.
        SimWorldScope world(DeviceListFixtures::World("Kinds.json"));
        ScanConfiguredDevices();

        QCOMPARE(cardDevices.size(), 6);
        QCOMPARE(scannedDevices.size(), 6);
        const DeviceAllInfo *entry = CardFor(qPrintable(device));
        QVERIFY(entry);
        QCOMPARE(entry->vid, QString("3A1F"));
        QCOMPARE(entry->driveIndex, DriveIndexOf(driveIndex));
        QCOMPARE(int(entry->cid), cid);
        QCOMPARE(int(entry->mid), mid);
        QCOMPARE(int(entry->deviceKind), kind);
        QCOMPARE(entry->wired, wired);
        QCOMPARE(entry->online, online);
        QCOMPARE(entry->usbVersion, usbVersion);
        // The scan fills in neither text; the pairing address arrives later, through
        // RefreshDeviceEntry.
        QVERIFY(entry->pairedAddress.isEmpty());
        QVERIFY(entry->firmwareVersion.isEmpty());
    }

    // Cables first (USB_PID), then the receivers by PID key.
    void entriesKeepTheScanOrder()
    {
        SimWorldScope world(DeviceListFixtures::World("Kinds.json"));
        ScanConfiguredDevices();
        QStringList order;
        for (const DeviceAllInfo &entry : qAsConst(cardDevices))
            order << entry.path;
        QStringList expected;
        for (const char *id : {"cable25", "cable30", "rx21", "rx21off", "rxOther", "rxNoModel"})
            expected << SimWorldScope::PathText(id);
        QCOMPARE(order, expected);
        // Pins the form of the path itself, VID then PID then id, since the comparison above takes
        // both sides from the simulator.
        QCOMPARE(SimWorldScope::PathText("cable25"), QString("sim-hid/3A1F/0F10/cable25"));
    }

    // Without DeviceTotal a device that names itself is not listed; one that
    // never does is listed with drive index 0, the unrecognised index then.
    void missingModelCountListsOnlyNamelessDevices()
    {
        SimWorldScope world(DeviceListFixtures::World("Kinds.json"));
        AppPaths::SetProgramDir(DeviceListFixtures::ProgramFolder("NoModels"));
        // Ten empty answers use up all ten requests, so rx21 never names itself. The other five
        // devices do answer, and with a model total of 0 they are dropped.
        QVERIFY(HidSim_SetIdentityDelay("rx21", 10));
        ScanConfiguredDevices();
        QCOMPARE(cardDevices.size(), 1);
        QCOMPARE(cardDevices.first().path, SimWorldScope::PathText("rx21"));
        QCOMPARE(cardDevices.first().driveIndex, 0);
    }

    void refreshTakesTheOnlineAddressReport()
    {
        SimWorldScope world(DeviceListFixtures::World("Kinds.json"));
        ScanConfiguredDevices();
        const int rx21 = CardIndex("rx21");
        const int rx21off = CardIndex("rx21off");

        // The refresh writes to both lists at the same index, hence the check on scannedDevices as
        // well.
        QVERIFY(RefreshDeviceEntry(rx21));
        QVERIFY(cardDevices.at(rx21).online);
        QCOMPARE(cardDevices.at(rx21).pairedAddress, QByteArray::fromHex("212121"));
        QCOMPARE(scannedDevices.at(rx21).pairedAddress, QByteArray::fromHex("212121"));

        QVERIFY(RefreshDeviceEntry(rx21off));
        QVERIFY(!cardDevices.at(rx21off).online);
        // A receiver whose mouse is off still reports an address, so being offline does not imply
        // an empty one.
        QCOMPARE(cardDevices.at(rx21off).pairedAddress, QByteArray::fromHex("2121F0"));

        // The size is the first index past the end and -1 is what CardIndex returns for an
        // unlisted device; both are refused.
        QVERIFY(!RefreshDeviceEntry(cardDevices.size()));
        QVERIFY(!RefreshDeviceEntry(-1));
    }

    // A device gone since the scan reads offline with no address, not with
    // what the report before it left in the buffer.
    void refreshOfAVanishedDeviceReadsOffline()
    {
        SimWorldScope world(DeviceListFixtures::World("Kinds.json"));
        ScanConfiguredDevices();
        const int rx21 = CardIndex("rx21");
        const int rxOther = CardIndex("rxOther");
        // Set by hand so that the false expected below must come from the refresh. Refreshing rx21
        // first puts an online report with a real address into the buffer.
        cardDevices[rxOther].online = true;
        QVERIFY(HidSim_SetPlugged("rxOther", false));

        QVERIFY(RefreshDeviceEntry(rx21));
        QVERIFY(!RefreshDeviceEntry(rxOther));
        QVERIFY(!cardDevices.at(rxOther).online);
        QCOMPARE(cardDevices.at(rxOther).pairedAddress, QByteArray(3, '\0'));
    }

    // The card refresh identifies the entry again: a device that named itself
    // too late for the scan is recognised now.
    void reidentifyingRecognisesALateDevice()
    {
        SimWorldScope world;
        // Nine empty answers push the real one to the tenth request, which the scan no longer uses
        // for naming. The delay is spent by then, so the next identification gets its answer.
        QVERIFY(HidSim_SetIdentityDelay("receiver4k", 9));
        ScanConfiguredDevices();
        QCOMPARE(cardDevices.first().driveIndex, DriveIndexOf(unrecognised));

        QVERIFY(ReidentifyCardEntry(0));
        QCOMPARE(cardDevices.first().driveIndex, 1);
        QCOMPARE(int(cardDevices.first().mid), 25);
        QVERIFY(cardDevices.first().online);
        QCOMPARE(cardDevices.first().pairedAddress, QByteArray::fromHex("5A1C3E"));
        QCOMPARE(scannedDevices.first().driveIndex, 1);
        // There is one card, so index 1 is already out of range.
        QVERIFY(!ReidentifyCardEntry(1));
    }
};

// The guiless main creates a QCoreApplication without any window system. The moc file is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestDeviceListScan)
#include "tst_devicelistscan.moc"
