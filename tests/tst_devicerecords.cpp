/*
 * Checks the start values of the shared device globals, the device record's defaults and copies,
 * the wired and version-text rules, and the functions that replace part of a shared record. A
 * filled sample goes into the shared state, the function under test changes it, and the result is
 * read back and compared field by field. The globals live as long as the process and QTest runs
 * slots in declaration order, so the start-value test has to stay ahead of the others. The link
 * state is reset after each test.
 */
#include "DeviceLinkState.h"

#include <QTest>

#include <cstring>

#include "core/device/DeviceAllInfo.h"
#include "core/device/DeviceGlobals.h"

namespace {

// Looks at the object's raw bytes, so padding counts too and one nonzero byte anywhere gives
// false. The parameter is a reference, so sizeof yields the size of the record or whole array, not
// of a pointer.
template <typename Record>
bool AllZero(const Record &record)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(&record);
    for (size_t i = 0; i < sizeof record; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// Each field except wired differs from the defaults listed in deviceDefaultsAndCopy, so a copy
// that drops one of them shows up. wired stays false to agree with deviceKind 1, which wiredRule
// lists as a receiver.
DeviceAllInfo FilledDevice()
{
    DeviceAllInfo device;
    device.path = QStringLiteral("/dev/hidraw3");
    device.vid = QStringLiteral("3A1F");
    device.pid = QStringLiteral("0F14");
    device.cid = 7;
    device.mid = 25;
    device.deviceKind = 1;
    device.driveIndex = 1;
    device.online = true;
    device.wired = false;
    device.usbVersion = QStringLiteral("v1.02");
    device.firmwareVersion = QStringLiteral("v2.0A");
    device.pairedAddress = QByteArray("\x11\x22\x33", 3);
    return device;
}

// QCOMPARE by default returns from the function it stands in, so a mismatch is recorded as a
// failure and ends this helper, while the calling test goes on with its next statement.
void CompareDevices(const DeviceAllInfo &actual, const DeviceAllInfo &expected)
{
    QCOMPARE(actual.path, expected.path);
    QCOMPARE(actual.vid, expected.vid);
    QCOMPARE(actual.pid, expected.pid);
    QCOMPARE(actual.cid, expected.cid);
    QCOMPARE(actual.mid, expected.mid);
    QCOMPARE(actual.deviceKind, expected.deviceKind);
    QCOMPARE(actual.driveIndex, expected.driveIndex);
    QCOMPARE(actual.online, expected.online);
    QCOMPARE(actual.wired, expected.wired);
    QCOMPARE(actual.usbVersion, expected.usbVersion);
    QCOMPARE(actual.firmwareVersion, expected.firmwareVersion);
    QCOMPARE(actual.pairedAddress, expected.pairedAddress);
}

} // namespace

class TestDeviceRecords : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { DeviceLinkState::Reset(); }

    // Runs first, before any test changes a global.
    void globalsStartValues()
    {
        // The entries hold references because atomics cannot be copied; each flag is read only in
        // the loop below. The name serves as the failure message, since the expression alone would
        // not tell which entry failed.
        const struct {
            const char *name;
            const std::atomic<bool> &flag;
        } startsFalse[] = {
            {"workerRunRequested", workerRunRequested},
            {"deviceOnline", deviceOnline},
            {"lastOnlineState", lastOnlineState},
            {"flashDataReceived", flashDataReceived},
            {"forcedReload", forcedReload},
            {"workerRestartRequested", workerRestartRequested},
            {"waitingForMouse", waitingForMouse},
            {"settingsBusy", settingsBusy},
            {"importedImageArriving", importedImageArriving},
            {"deviceWritesEnabled", deviceWritesEnabled},
            {"sensorPageUpdating", sensorPageUpdating},
            {"lightPageUpdating", lightPageUpdating},
            {"buttonPageUpdating", buttonPageUpdating},
            {"sensorPageRefreshed", sensorPageRefreshed},
            {"lightPageRefreshed", lightPageRefreshed},
            {"buttonPageRefreshed", buttonPageRefreshed},
            {"clearKeysAfterReset", clearKeysAfterReset},
            {"skipReceiverReadOnce", skipReceiverReadOnce},
        };
        for (const auto &entry : startsFalse)
            QVERIFY2(!entry.flag, entry.name);
        // Unlike the flags in the table, this one has to start out true.
        QVERIFY(onlineCheckEnabled);
        QCOMPARE(devicePageActive.load(), 0);
        QCOMPARE(showBatteryValue.load(), 0);
        QVERIFY(workerThread.load() == nullptr);
        QVERIFY(onlineCheckTimer == nullptr);
        QVERIFY(!reloadTimer.isValid());

        // The device path stays empty until the Worker puts its placeholder in.
        QVERIFY(CurrentDevicePath().isEmpty());
        CompareDevices(SelectedDevice(), DeviceAllInfo());
        QVERIFY(FoundDevices().isEmpty());
        QVERIFY(SelectedCacheName().isEmpty());
        QVERIFY(DumpCacheName().isEmpty());
        QVERIFY(resetKeptKeySequences.isEmpty());

        QVERIFY(AllZero(DongleRgb()));
        QVERIFY(AllZero(workerOnlineAddressBuffer));
        QVERIFY(AllZero(batteryStatusBuffer));
        QVERIFY(AllZero(statusChangeBuffer));
    }

    void deviceDefaultsAndCopy()
    {
        const DeviceAllInfo device;
        QVERIFY(device.path.isEmpty());
        // The ids start as the text "0", not as empty strings, so an isEmpty() test does not
        // recognise a record without ids.
        QCOMPARE(device.vid, QStringLiteral("0"));
        QCOMPARE(device.pid, QStringLiteral("0"));
        // The cast gives both sides of QCOMPARE the same type, as a bare 0 is an int.
        QCOMPARE(device.cid, quint8(0));
        QCOMPARE(device.mid, quint8(0));
        QCOMPARE(device.deviceKind, quint8(0));
        QCOMPARE(device.driveIndex, 0);
        QVERIFY(!device.online);
        QVERIFY(!device.wired);
        QVERIFY(device.usbVersion.isEmpty());
        QVERIFY(device.firmwareVersion.isEmpty());
        QVERIFY(device.pairedAddress.isEmpty());

        const DeviceAllInfo filled = FilledDevice();
        // Construction and assignment are separate operations of a class, so each gets its own
        // comparison.
        const DeviceAllInfo constructed(filled);
        CompareDevices(constructed, filled);
        DeviceAllInfo assigned;
        assigned = filled;
        CompareDevices(assigned, filled);
    }

    // Kinds 0, 1, 4 and 5 must come out as not wired. The other rows, up to the highest byte value
    // 0xFF, must come out as wired.
    void wiredRule_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wired");
        QTest::newRow("1K receiver") << 0 << false;
        QTest::newRow("4K receiver") << 1 << false;
        QTest::newRow("2K receiver") << 4 << false;
        QTest::newRow("8K receiver") << 5 << false;
        QTest::newRow("cable 2") << 2 << true;
        QTest::newRow("cable 3") << 3 << true;
        QTest::newRow("cable 8") << 8 << true;
        QTest::newRow("cable 0xFF") << 0xFF << true;
    }

    void wiredRule()
    {
        QFETCH(int, kind);
        QFETCH(bool, wired);
        QCOMPARE(IsWiredKind(quint8(kind)), wired);
    }

    // The low byte becomes two upper-case hex digits and everything above it a decimal number:
    // 0x0A1F splits into 10 and 1F, giving v10.1F. The upper part is not cut to a byte, so 0x10105
    // splits into 0x101, which is 257, and 05.
    void versionText_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("0x0105") << 0x0105 << "v1.05";
        QTest::newRow("0x010A") << 0x010A << "v1.0A";
        QTest::newRow("0x0107") << 0x0107 << "v1.07";
        QTest::newRow("0x0205") << 0x0205 << "v2.05";
        QTest::newRow("0x0A1F") << 0x0A1F << "v10.1F";
        QTest::newRow("zero") << 0x0000 << "v0.00";
        QTest::newRow("0xFFFF") << 0xFFFF << "v255.FF";
        QTest::newRow("major above a byte") << 0x10105 << "v257.05";
    }

    void versionText()
    {
        QFETCH(int, version);
        QFETCH(QString, text);
        QCOMPARE(VersionText(version), text);
    }

    // The classification refreshes the selected device without losing the
    // version texts that the data callback or the USB attributes gave it.
    void replaceKeepsOwnVersions_data()
    {
        QTest::addColumn<QString>("ownUsb");
        QTest::addColumn<QString>("ownFirmware");
        QTest::addColumn<QString>("expectedUsb");
        QTest::addColumn<QString>("expectedFirmware");
        QTest::newRow("own kept") << "v1.02" << "v2.0A" << "v1.02" << "v2.0A";
        QTest::newRow("own empty") << "" << "" << "v9.01" << "v9.02";
        // Each text is decided on its own: the empty USB version takes v9.01 from the new record,
        // while the firmware version keeps its own v2.0A.
        QTest::newRow("one kept") << "" << "v2.0A" << "v9.01" << "v2.0A";
    }

    void replaceKeepsOwnVersions()
    {
        QFETCH(QString, ownUsb);
        QFETCH(QString, ownFirmware);
        QFETCH(QString, expectedUsb);
        QFETCH(QString, expectedFirmware);

        DeviceAllInfo own = FilledDevice();
        own.usbVersion = ownUsb;
        own.firmwareVersion = ownFirmware;
        DeviceLinkState::Select(own);

        // The path equals that of the selected device, which is what lets the replacement happen.
        // The changed online state and paired address show that the other fields do come from the
        // new record.
        DeviceAllInfo record = FilledDevice();
        record.online = false;
        record.pairedAddress = QByteArray("\x44\x55\x66", 3);
        record.usbVersion = QStringLiteral("v9.01");
        record.firmwareVersion = QStringLiteral("v9.02");
        QVERIFY(ReplaceSelectedDeviceKeepingVersions(record)); // written: the test's subject

        DeviceAllInfo expected = record;
        expected.usbVersion = expectedUsb;
        expected.firmwareVersion = expectedFirmware;
        CompareDevices(SelectedDevice(), expected);
    }

    void replaceIgnoresAnotherPath()
    {
        const DeviceAllInfo own = FilledDevice();
        DeviceLinkState::Select(own);
        // Besides the path, online differs as well, so even a partial copy into the selected
        // device would be noticed.
        DeviceAllInfo other = FilledDevice();
        other.path = QStringLiteral("/dev/hidraw9");
        other.online = false;
        QVERIFY(!ReplaceSelectedDeviceKeepingVersions(other)); // written: the test's subject
        CompareDevices(SelectedDevice(), own);
    }

    // Changing the indication mode keeps the library's nine bytes and hands
    // back the whole record to send.
    void dongleLedModeKeepsTheRest()
    {
        DongleRGB filled;
        filled.ledMode = 1;
        // The nine bytes run from 0x10 to 0x18, all different, so a shifted or cleared byte cannot
        // go unnoticed.
        for (int i = 0; i < 9; ++i)
            filled.data[i] = uint8_t(0x10 + i);
        SetDongleRgb(filled); // written: the test's subject

        const DongleRGB sent = SetDongleLedMode(3); // written: the test's subject
        // The returned record and the stored one are checked separately, because either could be
        // right while the other is stale.
        const DongleRGB stored = DongleRgb();
        QCOMPARE(sent.ledMode, uint8_t(3));
        QCOMPARE(stored.ledMode, uint8_t(3));
        QVERIFY(std::memcmp(sent.data, filled.data, sizeof filled.data) == 0);
        QVERIFY(std::memcmp(stored.data, filled.data, sizeof filled.data) == 0);
    }
};

QTEST_GUILESS_MAIN(TestDeviceRecords)
#include "tst_devicerecords.moc"
