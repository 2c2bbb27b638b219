// The device data callback: each report and what it changes, the mouse's own
// reports through the simulated library, the reload spacing, the receiver
// defaults after a factory reset, the key records cleared after it, and the
// version in the registry.

#include "DeviceLinkState.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "HubRecorder.h"
#include "ManualTime.h"
#include "ProgramFolder.h"
#include "ScratchProgramFolder.h"
#include "SimCallLog.h"
#include "SimWorldScope.h"
#include "TestBytes.h"
#include "core/link/DeviceDataCallback.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/files/UserRegistry.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

const char *const mouseId = "mouse25";

// A header as the library sends it: id, event, sequence, status, address,
// data length.
QByteArray Header(int event, int status = 0, int address = 0, int length = 0)
{
    return Bytes({HidReportId, event, 1, status, address, length & 0xFF, length >> 8, 0});
}

// Delivers one report as the library's report thread would.
void Deliver(const QByteArray &header, const QByteArray &data, int headerLength = -1)
{
    const int length = headerLength < 0 ? header.size() : headerLength;
    DeviceLinkState::OffGuiThread([&] {
        DeviceDataCallback(reinterpret_cast<const unsigned char *>(header.constData()), length,
                           reinterpret_cast<const unsigned char *>(data.constData()), data.size());
    });
}

// The follow-up calls a report may make, in the order made.
QStringList FollowUpCalls()
{
    static const QStringList names = {"ProtocolDataUpdate",        "UsbServer_ReadCurrentDPI",
                                      "UsbServer_ReadReportRate",  "UsbServer_ReadBatteryLevel",
                                      "UsbServer_ReadLedBar",      "UsbServer_ReadDPILed",
                                      "UsbServer_ReadAllFlashData", "UsbServer_ReadVersion",
                                      "UsbServer_ReadConfig",      "UsbFinderC_GetVersion",
                                      "UsbFinderC_Set4KDongleRGB", "UsbFinderC_SetLongRangeMode",
                                      "UsbFinderC_Get4KDongleRGBValue", "UsbFinderC_GetLongRangeMode",
                                      "UsbServer_SetBatteryOptimizeEnable"};
    QStringList calls;
    HidSimCall call;
    for (int i = 0; HidSim_GetCall(i, &call); ++i) {
        if (names.contains(QString::fromLatin1(call.function)))
            calls.append(QString::fromLatin1(call.function));
    }
    return calls;
}

// The link as a test starts it: the default world, the receiver's device
// opened, the image at known values, the report connection open to the
// callback (or not). The recorder outlives the world's report thread.
struct Fixture {
    HubRecorder hub;
    SimWorldScope world{HidSim_BuiltInWorld()};

    explicit Fixture(bool connect = false)
    {
        DeviceLinkState::Reset();
        const DeviceAllInfo device = DeviceLinkState::Record();
        DeviceLinkState::Select(device);
        DeviceLinkState::UsePath(device.path.toLocal8Bit());
        DeviceLinkState::ShowBatteryValue();
        reloadTimer.start();
        if (connect) {
            const QByteArray path = device.path.toLocal8Bit();
            UsbServerC_Start(path.constData(), path.constData(), DeviceDataCallback);
            UsbServer_ReadAllFlashData();
            Settle();
        }
        hub.Clear();
        HidSim_ClearCalls();
    }

    static void Settle() { QVERIFY(DeviceLinkState::Settle()); }
};

// A program folder whose Drive2 (model 25) group has the given lines
// replaced; the store reads it from the first look-up on.
std::unique_ptr<ScratchProgramFolder> ProgramFolderWithDrive2(const QMap<QString, QString> &lines)
{
    std::unique_ptr<ScratchProgramFolder> folder(new ScratchProgramFolder);
    if (!folder->ReplaceConfigLines(QStringLiteral("Drive2"), lines))
        return nullptr;
    return folder;
}

// The image with a key sequence and a macro on every button.
FlashDataMap WithKeysAndMacros(FlashDataMap image)
{
    for (int button = 0; button < ButtonSlots; ++button) {
        image.keySequences[button].eventCount = uint8_t(0x10 + button);
        image.macroRecords[button].nameLength = uint8_t(0x40 + button);
    }
    return image;
}

// The dump a factory reset asks for, with the flags its report sets.
void ReadDumpAfterReset()
{
    DeviceLinkState::MarkSettingsCleared();
    UsbServer_ReadAllFlashData();
}

} // namespace

class TestDeviceDataCallback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuilt(); }

    void reports_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("headerLength"); // -1: the whole header
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("signalTexts");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("reportRate");      // in the image afterwards (8 before)
        QTest::addColumn<int>("currentDpiLevel"); // in the image afterwards (1 before)

        const QStringList none;
        const QStringList update{"ProtocolDataUpdate"};
        QTest::newRow("report rate") << Header(8, 0, 0x00, 1) << -1 << Bytes({16})
                                     << QStringList{"SigUpDataReportRate(16)"} << update << 16 << 1;
        QTest::newRow("report rate, failed read") << Header(8, 1, 0x00, 1) << -1 << Bytes({16}) << none << none << 8 << 1;
        QTest::newRow("current DPI level") << Header(8, 0, 0x04, 1) << -1 << Bytes({3})
                                           << QStringList{"SigUpDataDPI(3)"} << update << 8 << 3;
        QTest::newRow("current DPI level, failed read") << Header(8, 2, 0x04, 1) << -1 << Bytes({3}) << none << none << 8 << 1;
        // Status 1 and address 4 lie beyond the header: both read as 0.
        QTest::newRow("header cut after the event") << Header(8, 1, 0x04, 1) << 2 << Bytes({16})
                                                    << QStringList{"SigUpDataReportRate(16)"} << update << 16 << 1;
        QTest::newRow("unknown read address") << Header(8, 0, 0x10, 1) << -1 << Bytes({3}) << none << none << 8 << 1;
        QTest::newRow("DPI light block of wrong length") << Header(8, 0, 0x4C, 7) << -1 << QByteArray(7, 1) << none
                                                         << none << 8 << 1;
        QTest::newRow("DPI light block") << Header(8, 0, 0x4C, 8) << -1 << QByteArray(8, 1)
                                         << QStringList{"SigUpDataDPILed()"} << none << 8 << 1;
        QTest::newRow("mouse light block") << Header(8, 0, 0xA0, 9) << -1 << QByteArray(9, 1)
                                           << QStringList{"SigUpDataLightLight()"} << none << 8 << 1;
        QTest::newRow("battery") << Header(4) << -1 << Bytes({40, 1}) << QStringList{"SigBattery(true,40,true)"}
                                 << none << 8 << 1;
        QTest::newRow("battery, failed status") << Header(4, 1) << -1 << Bytes({77, 0})
                                                << QStringList{"SigBattery(false,77,true)"} << none << 8 << 1;
        QTest::newRow("battery, too short") << Header(4) << -1 << Bytes({40}) << none << none << 8 << 1;
        QTest::newRow("version, failed status") << Header(18, 1) << -1 << Bytes({7, 1}) << QStringList{"SigSetver(0)"}
                                                << QStringList{"UsbFinderC_GetVersion"} << 8 << 1;
        QTest::newRow("profile") << Header(14) << -1 << Bytes({2}) << QStringList{"SigUpDataConfigUI(4,2,true)"}
                                 << none << 8 << 1;
        QTest::newRow("profile without data") << Header(14) << -1 << QByteArray()
                                              << QStringList{"SigUpDataConfigUI(0,0,false)"} << none << 8 << 1;
        QTest::newRow("status changed, level and rate") << Header(10) << -1 << Bytes({0x03}) << none
                                                        << QStringList{"UsbServer_ReadCurrentDPI",
                                                                       "UsbServer_ReadReportRate"}
                                                        << 8 << 1;
        QTest::newRow("status changed, all but the reload")
            << Header(10) << -1 << Bytes({0x7B}) << none
            << QStringList{"UsbServer_ReadCurrentDPI", "UsbServer_ReadReportRate", "UsbServer_ReadBatteryLevel",
                           "UsbServer_ReadLedBar", "UsbServer_ReadDPILed"}
            << 8 << 1;
        QTest::newRow("status changed, too short") << Header(10) << -1 << QByteArray() << none << none << 8 << 1;
        QTest::newRow("receiver light") << Header(21) << -1 << QByteArray(10, 3) << QStringList{"SigRGBValue(2)"}
                                        << none << 8 << 1;
        QTest::newRow("long range off") << Header(23) << -1 << QByteArray(10, 0)
                                        << QStringList{"SigLongRangeMode(false)"} << none << 8 << 1;
        QTest::newRow("long range off, wrong length") << Header(23) << -1 << QByteArray(9, 0) << none << none << 8 << 1;
        QTest::newRow("pairing status") << Header(6) << -1 << Bytes({3, 1, 2, 3}) << none << none << 8 << 1;
        QTest::newRow("unknown event") << Header(99) << -1 << Bytes({16}) << none << none << 8 << 1;
        QTest::newRow("no header") << QByteArray() << -1 << Bytes({16}) << none << none << 8 << 1;
    }

    void reports()
    {
        QFETCH(QByteArray, header);
        QFETCH(int, headerLength);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, signalTexts);
        QFETCH(QStringList, calls);
        QFETCH(int, reportRate);
        QFETCH(int, currentDpiLevel);
        Fixture f;
        {
            ImageLock lock;
            lock->reportRate = 8;
            lock->currentDpiLevel = 1;
        }
        DeviceLinkState::UseReceiverLedMode(2);

        Deliver(header, data, headerLength);

        QCOMPARE(f.hub.Texts(), signalTexts);
        QCOMPARE(FollowUpCalls(), calls);
        const FlashDataMap image = DeviceImageCopy();
        QCOMPARE(int(image.reportRate), reportRate);
        QCOMPARE(int(image.currentDpiLevel), currentDpiLevel);
        QVERIFY(!forcedReload);
    }

    // The mouse's own buttons reach the image and the hub, by way of the
    // status-changed report and the read it asks for.
    void mouseButtons_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("signalName");
        QTest::newRow("DPI button") << int(HidSimDpiButton) << "SigUpDataDPI";
        QTest::newRow("report-rate switch") << int(HidSimReportRateSwitch) << "SigUpDataReportRate";
    }

    void mouseButtons()
    {
        QFETCH(int, action);
        QFETCH(QString, signalName);
        Fixture f(true);
        const FlashDataMap before = DeviceImageCopy();

        QVERIFY(HidSim_MouseAction(mouseId, action));
        f.Settle();

        const QByteArray mouse = SimWorldScope::ParsedFlash(mouseId);
        const FlashDataMap after = DeviceImageCopy();
        QCOMPARE(Bytes(after), mouse);
        const int value = action == HidSimDpiButton ? after.currentDpiLevel : after.reportRate;
        QVERIFY(value != (action == HidSimDpiButton ? before.currentDpiLevel : before.reportRate));
        QCOMPARE(f.hub.Texts(), QStringList{QStringLiteral("%1(%2)").arg(signalName).arg(value)});
    }

    // A full reload asked for by the mouse is honoured at most once per
    // 3000 ms, counted from start-up for the first.
    void reloadSpacing()
    {
        ManualTime time;
        Fixture f(true);
        auto pressAndCheck = [&](bool honoured) {
            DeviceLinkState::ForgetReloadRequests();
            QVERIFY(HidSim_MouseAction(mouseId, HidSimProfileButton));
            f.Settle();
            QCOMPARE(forcedReload.load(), honoured);
            QCOMPARE(workerRestartRequested.load(), honoured);
        };
        pressAndCheck(false);
        time.Advance(3000);
        pressAndCheck(false);
        time.Advance(1);
        pressAndCheck(true);
        time.Advance(2999);
        pressAndCheck(false);

        // Within the spacing the other flags still ask for their values.
        HidSim_ClearCalls();
        Deliver(Header(10), Bytes({0x05}));
        f.Settle();
        QCOMPARE(FollowUpCalls(), QStringList({"UsbServer_ReadCurrentDPI", "ProtocolDataUpdate"}));
        QVERIFY(!forcedReload);

        time.Advance(2);
        pressAndCheck(true);
    }

    void versionGoesToTheRegistry()
    {
        Fixture f;
        QVERIFY(UserRegistry::Instance().RemoveValue(Registry::driveTestKey, "MouseVer725"));
        // The default world's mouse runs v1.08: its own answer may come too.
        Deliver(Header(18), Bytes({0x08, 0x01}));
        QCOMPARE(SelectedDevice().firmwareVersion, QStringLiteral("v1.08"));
        QCOMPARE(UserRegistry::Instance().ReadValue(Registry::driveTestKey, "MouseVer725").toString(),
                 QStringLiteral("v1.08"));
        QCOMPARE(f.hub.Texts(), QStringList{"SigSetver(0)"});
    }

    // After a factory reset: battery optimisation back on, the model's
    // receiver defaults, a new read, and the flags for the dump that follows.
    void settingsCleared_data()
    {
        QTest::addColumn<QString>("adveanced"); // null: no such line
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("signalTexts");

        const QStringList before{"UsbServer_SetBatteryOptimizeEnable"};
        const QStringList after{"UsbServer_ReadAllFlashData"};
        QTest::newRow("both defaults, 4K receiver")
            << "1,2" << 1 << before + QStringList{"UsbFinderC_Set4KDongleRGB", "UsbFinderC_SetLongRangeMode"} + after
            << QStringList{"SigRGBValue(2)", "SigLongRangeMode(true)"};
        QTest::newRow("both defaults, cable") << "1,2" << 2
                                              << before + QStringList{"UsbFinderC_SetLongRangeMode"} + after
                                              << QStringList{"SigLongRangeMode(true)"};
        QTest::newRow("both defaults, 1K receiver") << "0,3" << 0
                                                    << before + QStringList{"UsbFinderC_SetLongRangeMode"} + after
                                                    << QStringList{"SigLongRangeMode(false)"};
        QTest::newRow("features hidden") << "-1,-1" << 1 << before + after << QStringList();
        QTest::newRow("indication mode 0") << "-1,0" << 1 << before + after << QStringList();
        // A list shorter than two items: a missing item is no default.
        QTest::newRow("long range only") << "1" << 1 << before + QStringList{"UsbFinderC_SetLongRangeMode"} + after
                                         << QStringList{"SigLongRangeMode(true)"};
        QTest::newRow("no defaults") << QString() << 1 << before + after << QStringList();
    }

    void settingsCleared()
    {
        QFETCH(QString, adveanced);
        QFETCH(int, kind);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, signalTexts);
        const auto folder = ProgramFolderWithDrive2({{"Adveanced", adveanced}});
        QVERIFY(folder);
        Fixture f;
        DeviceAllInfo device = DeviceLinkState::Record(kind == 2 ? mouseId : "receiver4k", quint8(kind));
        DeviceLinkState::Select(device);

        Deliver(Header(9), Bytes({0}));

        QCOMPARE(FollowUpCalls(), calls);
        QCOMPARE(f.hub.Texts(), signalTexts);
        QCOMPARE(SimCallLog::Argument(SimCallLog::Calls("UsbServer_SetBatteryOptimizeEnable").constFirst(), "enable"),
                 QStringLiteral("1"));
        QVERIFY(clearKeysAfterReset);
        QVERIFY(skipReceiverReadOnce);
        if (signalTexts.contains("SigRGBValue(2)"))
            QCOMPARE(int(DongleRgb().ledMode), 2);
        ProgramFolder::UseBuilt();
    }

    // The dump after a factory reset zeroes the key sequences, except those
    // of buttons whose default is a key sequence, and every macro, and hands
    // that image back to the mouse.
    void keysClearedAfterReset_data()
    {
        QTest::addColumn<QStringList>("keyParams"); // "i=value" lines of Drive2 replaced
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("shipped model 25") << QStringList() << QList<int>{3, 5};
        QTest::newRow("button 3's default is a sequence")
            << QStringList{"KeyParam3=0x05,0x00,0x04", "KeyParam4=0x01,0x08,0x00", "KeyParam6=0x02,0x01,0x00"}
            << QList<int>{2};
        QTest::newRow("no sequence defaults")
            << QStringList{"KeyParam4=0x01,0x08,0x00", "KeyParam6=0x02,0x01,0x00"} << QList<int>();
        QTest::newRow("empty and missing lists")
            << QStringList{"KeyParam4=", "KeyParam6=", "KeyParam16=0x05"} << QList<int>{15};
    }

    void keysClearedAfterReset()
    {
        QFETCH(QStringList, keyParams);
        QFETCH(QList<int>, kept);
        QMap<QString, QString> lines;
        for (const QString &line : keyParams)
            lines.insert(line.section('=', 0, 0), line.section('=', 1));
        const auto folder = ProgramFolderWithDrive2(lines);
        QVERIFY(folder);
        Fixture f(true);

        // Every button with a key sequence and a macro on the mouse.
        FlashDataMap loaded = WithKeysAndMacros(DeviceImageCopy());
        QVERIFY(ProtocolDataUpdate(&loaded));
        ReadDumpAfterReset();
        f.Settle();

        const FlashDataMap image = DeviceImageCopy();
        for (int button = 0; button < ButtonSlots; ++button) {
            const KeySequence expected = kept.contains(button) ? loaded.keySequences[button] : KeySequence();
            QVERIFY2(Bytes(image.keySequences[button]) == Bytes(expected),
                     qPrintable(QStringLiteral("key sequence of button %1").arg(button)));
            QCOMPARE(Bytes(image.macroRecords[button]), Bytes(MacroRecord()));
        }
        QCOMPARE(SimWorldScope::ParsedFlash(mouseId), Bytes(image));
        QCOMPARE(f.hub.LastImage("SigUpDataLightUIButton"), Bytes(image));
        QVERIFY(!clearKeysAfterReset);
        QVERIFY(resetKeptKeySequences.isEmpty());
        ProgramFolder::UseBuilt();
    }

    // The mouse refuses the cleared image: it keeps its key sequences and
    // macros, and so do the image and the pages.
    void refusedResetUpdateIsTakenBack()
    {
        Fixture f(true);
        FlashDataMap loaded = WithKeysAndMacros(DeviceImageCopy());
        QVERIFY(ProtocolDataUpdate(&loaded));
        const QByteArray flash = SimWorldScope::ParsedFlash(mouseId);
        QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
        QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        ReadDumpAfterReset();
        f.Settle();

        const FlashDataMap image = DeviceImageCopy();
        for (int button = 0; button < ButtonSlots; ++button) {
            QCOMPARE(Bytes(image.keySequences[button]), Bytes(loaded.keySequences[button]));
            QCOMPARE(Bytes(image.macroRecords[button]), Bytes(loaded.macroRecords[button]));
        }
        QCOMPARE(Bytes(image), flash);
        QCOMPARE(SimWorldScope::ParsedFlash(mouseId), flash);
        QCOMPARE(f.hub.LastImage("SigUpDataLightUIButton"), flash);
        QVERIFY(!clearKeysAfterReset);
        QVERIFY(resetKeptKeySequences.isEmpty());
    }
};

QTEST_MAIN(TestDeviceDataCallback)
#include "tst_devicedatacallback.moc"
