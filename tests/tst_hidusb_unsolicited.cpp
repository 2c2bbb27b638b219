// Reports the simulated devices send by themselves when their user acts:
// status changed (10), battery (4), receiver light (21), long range off (23).

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "EventWait.h"
#include "SimReportLog.h"
#include "SimWorldScope.h"

#include <QTest>

namespace {

// The path is looked up by the device's id in the simulated world, so a SimWorldScope must be
// alive before this is called. The same path goes in twice, and from then on the reports land in
// SimReportLog, where the tests wait for them.
void Open(const char *device)
{
    const char *path = SimWorldScope::Path(device);
    UsbServerC_Start(path, path, SimReportLog::Callback);
}

// The report rate codes the mouse steps through after `presses` presses of
// its switch, starting from the factory 1000 Hz.
QByteArray RatesAfterPresses(const char *mouse, int presses)
{
    QByteArray codes;
    for (int i = 0; i < presses; ++i) {
        // The result is not checked here: a press that did nothing shows up as a repeated code in
        // the returned bytes.
        HidSim_MouseAction(mouse, HidSimReportRateSwitch);
        codes.append(SimWorldScope::Flash(mouse).at(HidAddressReportRate));
    }
    return codes;
}

// Hands back a copy of the newest report. Qt's last() needs a non-empty list, so a test waits for
// a count of at least one before it calls this.
SimReportLog::Report Last()
{
    return SimReportLog::Reports().last();
}

} // namespace

// Reports arrive on a thread other than the test's, so a test waits for a count before it reads
// one, and waits for idle before it claims that none came.
class TestHidUsbUnsolicited : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs one user action with the single bit it must set. 0x10 and 0x40 have no row
    // here; 0x40 belongs to the battery and appears in battery_data().
    void userActions_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("flags");
        QTest::newRow("DPI button") << int(HidSimDpiButton) << 0x01;
        QTest::newRow("report-rate switch") << int(HidSimReportRateSwitch) << 0x02;
        QTest::newRow("profile button") << int(HidSimProfileButton) << 0x04;
        QTest::newRow("DPI light button") << int(HidSimDpiLightButton) << 0x08;
        QTest::newRow("light button") << int(HidSimLightButton) << 0x20;
    }

    void userActions()
    {
        QFETCH(int, action);
        QFETCH(int, flags);
        SimWorldScope world;
        Open("receiver4k");
        QVERIFY(HidSim_MouseAction("mouse25", action));
        QVERIFY(SimReportLog::WaitForCount(1));
        const SimReportLog::Report report = Last();
        QCOMPARE(report.event, int(HidEventStatusChanged));
        QCOMPARE(report.data, QByteArray(1, char(flags)));
        QVERIFY(report.threadId != HidSim_ThreadId());

        DeviceStatusChange change;
        GetDeviceStatusChanged(reinterpret_cast<const unsigned char *>(report.data.constData()), &change);
        // Reading the struct as bytes ties the test to its layout: byte i has to hold bit i of the
        // flags as 0 or 1. For the light button, 0x20 gives 1 in bytes[5] and 0 in the other six.
        const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&change);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(int(bytes[i]), (flags >> i) & 1);
    }

    void dpiButtonStepsThroughTheLevelCount()
    {
        SimWorldScope world;
        Open("receiver4k");
        const QByteArray factory = SimWorldScope::Flash("mouse25");
        const int count = factory.at(0x01);
        const int current = factory.at(HidAddressCurrentDpi);
        // With one level a press could not be told from no press, and with zero the modulo below
        // would divide by zero.
        QVERIFY(count > 1);
        // Pressing exactly count times ends on the level the test began with: with 4 levels and a
        // start at 1, the presses give 2, 3, 0, 1.
        for (int press = 1; press <= count; ++press) {
            QVERIFY(HidSim_MouseAction("mouse25", HidSimDpiButton));
            QCOMPARE(int(SimWorldScope::Flash("mouse25").at(HidAddressCurrentDpi)), (current + press) % count);
        }
        UsbServer_ReadCurrentDPI();
        // One report per press comes before the answer to the read, hence count + 1. The answer is
        // a single byte holding the level.
        QVERIFY(SimReportLog::WaitForCount(count + 1));
        QCOMPARE(Last().data, QByteArray(1, char(current)));
    }

    void reportRateSwitchKeepsToTheLink_data()
    {
        QTest::addColumn<QByteArray>("mouse");
        QTest::addColumn<QByteArray>("codes");
        // Six codes make one round on the receiver, 10 20 08 04 02 01, and eight presses go far
        // enough to show it start again. In the cable row 40 follows 20, so the round has seven
        // codes and the row nine presses.
        QTest::newRow("4K receiver") << QByteArray("m4k") << QByteArray::fromHex("1020080402011020");
        QTest::newRow("cable kind 3") << QByteArray("m8k") << QByteArray::fromHex("102040080402011020");
    }

    void reportRateSwitchKeepsToTheLink()
    {
        QFETCH(QByteArray, mouse);
        QFETCH(QByteArray, codes);
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        QCOMPARE(RatesAfterPresses(mouse.constData(), codes.size()).toHex(), codes.toHex());
    }

    void lightButtonCycles()
    {
        SimWorldScope world;
        QByteArray seen;
        for (int press = 0; press < 7; ++press) {
            HidSim_MouseAction("mouse25", HidSimLightButton);
            const QByteArray block = SimWorldScope::Flash("mouse25").mid(HidAddressMouseLight, 2); // on, mode
            // While the light is off, 0 is recorded whatever the mode byte holds. From mode 1,
            // five presses give 2 to 6, the sixth turns the light off and the seventh brings back
            // mode 1.
            seen.append(block.at(0) ? block.at(1) : char(0));
        }
        // Factory: on in mode 1.
        QCOMPARE(seen.toHex(), QByteArray("02030405060001"));
    }

    void battery_data()
    {
        QTest::addColumn<int>("notify");
        QTest::addColumn<int>("event");
        QTest::addColumn<QByteArray>("data");
        // This row tells of the change with flag 0x40 alone and carries no level. The next one
        // carries the values themselves: 0x2a is 42 percent and 01 means charging.
        QTest::newRow("status changed") << int(HidSimStatusChanged) << int(HidEventStatusChanged)
                                        << QByteArray::fromHex("40");
        QTest::newRow("battery report") << int(HidSimBatteryReport) << int(HidEventBattery)
                                        << QByteArray::fromHex("2a01");
    }

    void battery()
    {
        QFETCH(int, notify);
        QFETCH(int, event);
        QFETCH(QByteArray, data);
        SimWorldScope world;
        Open("receiver4k");
        QVERIFY(HidSim_SetBattery("mouse25", 42, true, notify));
        QVERIFY(SimReportLog::WaitForCount(1));
        QCOMPARE(Last().event, event);
        QCOMPARE(Last().data, data);

        // An explicit read has to give the level in both rows, also where the first report held
        // just a flag. The status starts at zero, so 42 and 1 can come from nowhere but the
        // decoded answer.
        UsbServer_ReadBatteryLevel();
        QVERIFY(SimReportLog::WaitForCount(2));
        BatteryStatus status{0, 0, {0xEE, 0xEE}};
        GetDeviceBatteryStatus(reinterpret_cast<const unsigned char *>(Last().data.constData()), &status);
        QCOMPARE(int(status.level), 42);
        QCOMPARE(int(status.charging), 1);
    }

    void receiverLight()
    {
        SimWorldScope world;
        Open("receiver4k");
        QVERIFY(HidSim_SetReceiverLedMode("receiver4k", 3));
        QVERIFY(SimReportLog::WaitForCount(1));
        QCOMPARE(Last().event, int(HidEventReceiverLight));
        QCOMPARE(Last().data.size(), 10);
        QCOMPARE(int(Last().data.at(0)), 3);
        // Reading the record back shows that the mode was stored in the receiver and not merely
        // announced.
        DongleRGB record{};
        QVERIFY(UsbFinderC_Get4KDongleRGBValue(world.Path("receiver4k"), &record));
        QCOMPARE(int(record.ledMode), 3);
    }

    // Any byte of the three records, values the world file refuses included;
    // each change is told with the receiver-light report and its 4K record.
    void receiverRecordByte_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::newRow("4K mode 0") << int(HidSimRecordRgb) << 0 << 0;
        QTest::newRow("4K byte 9") << int(HidSimRecordRgb) << 9 << 0xA5;
        QTest::newRow("light bar brightness 12") << int(HidSimRecordLightBar) << 5 << 12;
        QTest::newRow("LED3 code 7") << int(HidSimRecordIndicatorLeds) << 2 << 7;
    }

    void receiverRecordByte()
    {
        QFETCH(int, record);
        QFETCH(int, offset);
        QFETCH(int, value);
        SimWorldScope world;
        Open("receiver4k");
        QVERIFY(HidSim_SetReceiverRecordByte("receiver4k", record, offset, value));
        QVERIFY(SimReportLog::WaitForCount(1));
        QCOMPARE(Last().event, int(HidEventReceiverLight));

        const char *path = world.Path("receiver4k");
        DongleRGB rgb{};
        QVERIFY(UsbFinderC_Get4KDongleRGBValue(path, &rgb));
        // The report carries the 4K record whichever of the three was changed, so for the light
        // bar and LED rows it does not show the new value; that is read back below.
        QCOMPARE(Last().data, QByteArray(reinterpret_cast<const char *>(&rgb), sizeof rgb));
        DongleLightBar bar{};
        QVERIFY(UsbFinderC_GetDongleRGBBarMode(path, &bar));
        unsigned char leds[3] = {};
        QVERIFY(UsbFinderC_GetDongleIndicatorLed(path, leds));
        // The record number from the data row is the index here, so this order must match the
        // values of HidSimRecordRgb, HidSimRecordLightBar and HidSimRecordIndicatorLeds.
        const unsigned char *const bytes[] = {reinterpret_cast<const unsigned char *>(&rgb),
                                              reinterpret_cast<const unsigned char *>(&bar), leds};
        QCOMPARE(int(bytes[record][offset]), value);
    }

    void receiverRecordByteRefusals()
    {
        SimWorldScope world;
        Open("receiver4k");
        QVERIFY(!HidSim_SetReceiverRecordByte("nobody", HidSimRecordRgb, 0, 1));
        QVERIFY(!HidSim_SetReceiverRecordByte("mouse25", HidSimRecordRgb, 0, 1)); // a mouse has none
        QVERIFY(!HidSim_SetReceiverRecordByte("receiver4k", 3, 0, 1));
        // The first offset past the end of each record: they hold 10, 7 and 3 bytes. Below, -1 and
        // 256 test the lower end of the offset and the upper end of the value.
        QVERIFY(!HidSim_SetReceiverRecordByte("receiver4k", HidSimRecordRgb, 10, 1));
        QVERIFY(!HidSim_SetReceiverRecordByte("receiver4k", HidSimRecordLightBar, 7, 1));
        QVERIFY(!HidSim_SetReceiverRecordByte("receiver4k", HidSimRecordIndicatorLeds, 3, 1));
        QVERIFY(!HidSim_SetReceiverRecordByte("receiver4k", HidSimRecordIndicatorLeds, -1, 1));
        QVERIFY(!HidSim_SetReceiverRecordByte("receiver4k", HidSimRecordIndicatorLeds, 0, 256));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(SimReportLog::Count(), 0);
    }

    void longRangeOffHasTenBytes()
    {
        SimWorldScope world;
        Open("receiver4k");
        QVERIFY(HidSim_SetLongRange("receiver4k", true)); // on: nothing to report
        QVERIFY(HidSim_SetLongRange("receiver4k", false));
        QVERIFY(SimReportLog::WaitForCount(1));
        // Waiting for idle after the first report lets a second one arrive, so the count of 1 also
        // proves that switching long range on sent nothing.
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(SimReportLog::Count(), 1);
        QCOMPARE(Last().event, int(HidEventLongRangeOff));
        QCOMPARE(Last().data.size(), 10);
        QCOMPARE(Last().data.toHex(), QByteArray("005a1c3e000000000000"));
    }

    // A report goes only where the connection reaches its sender.
    void noReportWhereTheConnectionDoesNotReach()
    {
        SimWorldScope world(SimWorldScope::Fixture("AllKinds.json"));
        Open("rx4k");
        QVERIFY(HidSim_MouseAction("m8k", HidSimDpiButton));         // another mouse
        QVERIFY(!HidSim_MouseAction("m1k", HidSimDpiButton));        // switched off: nothing happens
        // The calls that return true did change their device; what is tested is that the open
        // connection to rx4k hears nothing of it.
        QVERIFY(HidSim_SetBattery("m8k", 10, false, HidSimBatteryReport));
        QVERIFY(HidSim_SetReceiverLedMode("rx4kb", 2));               // another receiver
        QVERIFY(HidSim_SetLongRange("rx2k", true));
        QVERIFY(HidSim_SetLongRange("rx2k", false));
        QVERIFY(!HidSim_SetLongRange("rx8k", false));                 // no such feature
        // Switching the mouse off must itself stay silent too, since the count at the end is zero.
        QVERIFY(HidSim_SetMousePower("m4k", false));
        QVERIFY(HidSim_SetBattery("m4k", 10, false, HidSimStatusChanged)); // off: it says nothing
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QCOMPARE(SimReportLog::Count(), 0);
    }
};

// Makes a main() with a QCoreApplication and no GUI. The .moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHidUsbUnsolicited)
#include "tst_hidusb_unsolicited.moc"
