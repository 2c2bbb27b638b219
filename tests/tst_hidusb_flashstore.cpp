// What a device keeps lives in a file: the mouse's flash, profile and
// firmware, the receiver's firmware and long-range mode survive a restart;
// a torn, resized, damaged or foreign file is refused for the factory
// state; a home that never saw the device starts from the world's values.

#include "EventWait.h"
#include "FirmwareImageBytes.h"
#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "SandboxHome.h"
#include "SimWorldScope.h"
#include "WatchedWorldFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int flashFileSize = 18 + HidDumpSize;

// Changes a few settings and a macro of mouse25 through the program's road,
// by way of the device given; returns the mouse's flash afterwards.
QByteArray ChangeTheMouse(const char *deviceId = "receiver4k")
{
    const char *receiver = SimWorldScope::Path(deviceId);
    UsbServerC_Start(receiver, receiver, nullptr);
    QByteArray image = SimWorldScope::ParsedFlash();
    image[0x00] = 16;
    image[0x06] = 12;
    image[0x3DC + 5 * 592 + 31] = 1;
    image[0x3DC + 5 * 592 + 36] = 70;
    ProtocolDataUpdate(reinterpret_cast<const FlashDataMap *>(image.constData()));
    UsbServer_Exit();
    return SimWorldScope::Flash();
}

QString FlashFile(const SimWorldScope &world, const QString &deviceId = QStringLiteral("mouse25"))
{
    return world.Home() + QStringLiteral("/AppData/Local/Veltrane/SimFlash/") + deviceId + QStringLiteral(".flash");
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A model-25 mouse on its cable beside its 4K receiver, which has the
// long-range mode, off; both at firmware 1.00.
const QByteArray upgradeWorld = R"({
  "receivers": [
    {"id": "rx25", "kind": 1, "vid": "3A1F", "pid": "0F14", "firmware": "0x0100", "address": "252525",
     "longRange": false}
  ],
  "mice": [
    {"id": "mouse25", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rx25", "cabled": true,
     "firmware": "0x0100"}
  ]
})";

bool Flash(quint8 imageType, quint32 version)
{
    const QByteArray image = FirmwareImageBytes::Make(version, imageType, 7, 25, "IMAGE");
    return UsbUpgrade_Start(reinterpret_cast<const unsigned char *>(image.constData()), image.size(),
                            [](const UpgradePacket *) {}, 10000)
           && HidSim_WaitIdle(eventWaitLimitMs);
}

int LongRange(const char *receiverId)
{
    unsigned char mode = 0x77;
    return UsbFinderC_GetLongRangeMode(SimWorldScope::Path(receiverId), &mode) ? mode : -1;
}

QByteArray WorldWithMouseModel(int mid)
{
    return QByteArray(HidSim_BuiltInWorld()).replace("\"mid\": 25", "\"mid\": " + QByteArray::number(mid));
}

} // namespace

class TestHidUsbFlashStore : public QObject
{
    Q_OBJECT

private slots:
    void flashSurvivesRestarts()
    {
        SimWorldScope world;
        const QByteArray factory = SimWorldScope::Flash();
        const QByteArray changed = ChangeTheMouse();
        QVERIFY(changed != factory);
        QCOMPARE(QFileInfo(FlashFile(world)).size(), qint64(flashFileSize));

        QVERIFY(world.Load(HidSim_BuiltInWorld())); // every device restarts
        QCOMPARE(SimWorldScope::Flash(), changed);
        HidSim_Reset(); // as a new process would
        QCOMPARE(SimWorldScope::Flash(), changed);
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("torn") << "torn" << "has 3465 bytes";
        QTest::newRow("empty") << "empty" << "has 0 bytes";
        QTest::newRow("one byte more") << "longer" << "has 6931 bytes";
        QTest::newRow("damaged dump") << "checksum" << "damaged";
        QTest::newRow("not a flash file") << "magic" << "not a flash file";
        QTest::newRow("another model") << "model" << "another model";
    }

    void refusedFiles()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        SimWorldScope world;
        const QByteArray factory = SimWorldScope::Flash();
        ChangeTheMouse();

        QFile file(FlashFile(world));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        if (damage == QLatin1String("torn"))
            bytes.truncate(bytes.size() / 2);
        else if (damage == QLatin1String("empty"))
            bytes.clear();
        else if (damage == QLatin1String("longer"))
            bytes.append('\0');
        else if (damage == QLatin1String("checksum"))
            bytes[16 + 100] = char(bytes[16 + 100] ^ 0x01);
        else if (damage == QLatin1String("magic"))
            bytes[0] = 'X';
        else
            bytes[10] = char(21);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("mouse25\\.flash .*%1.*refused, the mouse is back at "
                                                               "its factory values")
                                                    .arg(QRegularExpression::escape(reason))));
        QVERIFY(world.Load(HidSim_BuiltInWorld()));
        QCOMPARE(SimWorldScope::Flash(), factory);
        // The refused file was replaced by a sound one.
        QCOMPARE(QFileInfo(FlashFile(world)).size(), qint64(flashFileSize));
        QVERIFY(world.Load(HidSim_BuiltInWorld()));
        QCOMPARE(SimWorldScope::Flash(), factory);
    }

    // A flashing's firmware, on the mouse and on the receiver, and the
    // receiver's long-range mode, whoever set it, are kept over a restart of
    // the devices and of the process; a home that never saw the devices
    // starts from the world's values.
    void firmwareAndLongRangeSurviveRestarts_data()
    {
        QTest::addColumn<bool>("newProcess");
        QTest::newRow("devices restarted") << false;
        QTest::newRow("a new process") << true;
    }

    void firmwareAndLongRangeSurviveRestarts()
    {
        QFETCH(bool, newProcess);
        WatchedWorldFile file(upgradeWorld); // the world a new process reads
        {
            SimWorldScope world;
            QCOMPARE(SimWorldScope::Firmware("rx25"), 0x0100);
            QCOMPARE(LongRange("rx25"), 0);
            QVERIFY(Flash(211, 0x0312));
            QVERIFY(Flash(210, 0x0401));
            QVERIFY(UsbFinderC_SetLongRangeMode(SimWorldScope::Path("rx25"), 1));
            const QByteArray flash = SimWorldScope::Flash();

            auto restart = [&] {
                if (newProcess)
                    HidSim_Reset();
                else
                    QVERIFY(world.Load(upgradeWorld));
            };
            restart();
            QCOMPARE(SimWorldScope::Firmware("rx25"), 0x0312);
            QCOMPARE(SimWorldScope::Firmware("mouse25"), 0x0401);
            QCOMPARE(LongRange("rx25"), 1);
            QCOMPARE(SimWorldScope::Flash(), flash);

            QVERIFY(HidSim_SetLongRange("rx25", false)); // the receiver itself
            restart();
            QCOMPARE(LongRange("rx25"), 0);
            QCOMPARE(SimWorldScope::Firmware("rx25"), 0x0312);
        }
        SimWorldScope newHome;
        QCOMPARE(SimWorldScope::Firmware("rx25"), 0x0100);
        QCOMPARE(SimWorldScope::Firmware("mouse25"), 0x0100);
        QCOMPARE(LongRange("rx25"), 0);
    }

    // A receiver's refused file gives its factory state, the world's, back;
    // a mouse's file of the format before the firmware was kept still gives
    // its settings, with the world's firmware.
    void receiverFileRefusedAndEarlierMouseFileRead()
    {
        SimWorldScope world(upgradeWorld);
        const QByteArray factory = SimWorldScope::Flash();
        QVERIFY(Flash(211, 0x0312));
        QVERIFY(Flash(210, 0x0401));
        const QByteArray changed = ChangeTheMouse("mouse25");
        QVERIFY(changed != factory);
        QVERIFY(world.Load(upgradeWorld));
        QCOMPARE(SimWorldScope::Firmware("rx25"), 0x0312);

        QByteArray receiver = FileBytes(FlashFile(world, "rx25"));
        QCOMPARE(receiver.size(), 20);
        receiver[12] = char(receiver[12] ^ 0x01);
        QVERIFY(WriteBytes(FlashFile(world, "rx25"), receiver));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("rx25\\.flash is damaged \\(checksum\\): refused, the "
                                                              "receiver is back at its factory values"));
        // The mouse's file as the format before: no firmware, the checksum
        // over the dump alone.
        const QByteArray mouse = FileBytes(FlashFile(world));
        QByteArray earlier = mouse.left(16) + mouse.mid(18);
        earlier[8] = 1;
        const QByteArray dump = mouse.mid(18);
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : dump) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc = ~crc;
        for (int i = 0; i < 4; ++i)
            earlier[12 + i] = char(crc >> (8 * i));
        QVERIFY(WriteBytes(FlashFile(world), earlier));

        QVERIFY(world.Load(upgradeWorld));
        QCOMPARE(SimWorldScope::Firmware("rx25"), 0x0100);
        QCOMPARE(SimWorldScope::Firmware("mouse25"), 0x0100);
        QCOMPARE(SimWorldScope::Flash(), changed);
    }

    void flashFolderFromTheEnvironment()
    {
        SimWorldScope world;
        QTemporaryDir folder;
        qputenv("VELTRANE_SIM_FLASH_DIR", folder.path().toLocal8Bit()); // the scope puts it back
        QVERIFY(world.Load(HidSim_BuiltInWorld()));
        QVERIFY(QFile::exists(folder.path() + QStringLiteral("/mouse25.flash")));
        QVERIFY(!QFile::exists(FlashFile(world)));
    }

    // After a reset the world is read again on first use, whatever HOME is
    // then: that reading writes no flash file.
    void libraryCallAfterAResetWritesNothing()
    {
        SandboxHome outer;
        {
            SimWorldScope world;
            ChangeTheMouse();
        }
        QVERIFY(UsbFinderC_GetDeviceOnLine(SimWorldScope::Path("receiver4k")));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        QVERIFY(!QFileInfo::exists(outer.Home() + QStringLiteral("/AppData")));
    }

    void factoryValuesPerModel_data()
    {
        QTest::addColumn<int>("mid");
        QTest::addColumn<int>("levelCount");
        QTest::newRow("MID 21") << 21 << 6;
        QTest::newRow("MID 25") << 25 << 6;
        QTest::newRow("MID 30") << 30 << 4;
        QTest::newRow("unknown model") << 99 << 6;
    }

    void factoryValuesPerModel()
    {
        QFETCH(int, mid);
        QFETCH(int, levelCount);
        SimWorldScope world(WorldWithMouseModel(mid));
        const QByteArray image = SimWorldScope::ParsedFlash();
        QCOMPARE(int(image[0x00]), 1); // 1000 Hz
        QCOMPARE(int(image[0x01]), levelCount);
        QVERIFY(int(image[0x02]) < levelCount);
        for (int level = 0; level < 8; ++level) {
            const QByteArray entry = image.mid(0x30 + 6 * level, 6);
            QVERIFY(quint8(entry[0]) > 0);
            QCOMPARE(entry[1], entry[0]); // x and y alike
            QCOMPARE(int(entry[2]), 0);   // the first DPI range
        }
        QCOMPARE(image.mid(0x6B, 3).toHex(), QByteArray("010100")); // left click
        // A key sequence where a button's function is one (kind 5), and no
        // macro record.
        for (int button = 0; button < 16; ++button) {
            const bool keySequence = image.at(0x6B + 3 * button) == 5;
            QCOMPARE(image.mid(0x9C + 52 * button, 52) != QByteArray(52, '\0'), keySequence);
        }
        QCOMPARE(image.mid(0x3DC), QByteArray(FlashDataMapSize - 0x3DC, '\0'));
    }

    void anotherModelStartsFromItsOwnFactoryValues()
    {
        SimWorldScope world;
        ChangeTheMouse();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another model")));
        QVERIFY(world.Load(WorldWithMouseModel(21)));
        const QByteArray model21 = SimWorldScope::ParsedFlash();
        QCOMPARE(int(model21[0x01]), 6);
        QCOMPARE(int(model21[0x00]), 1);
    }
};

QTEST_GUILESS_MAIN(TestHidUsbFlashStore)
#include "tst_hidusb_flashstore.moc"
