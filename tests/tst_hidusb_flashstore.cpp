// The mouse's flash lives in a file: it survives a restart, and a torn,
// resized, damaged or foreign file is refused for the model's factory values.

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "SandboxHome.h"
#include "SimWorldScope.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int flashFileSize = 16 + HidDumpSize;

// Changes a few settings and a macro of the default mouse through the
// program's road; returns the mouse's flash afterwards.
QByteArray ChangeTheMouse()
{
    const char *receiver = SimWorldScope::Path("receiver4k");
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

QString FlashFile(const SimWorldScope &world)
{
    return world.Home() + QStringLiteral("/AppData/Local/Veltrane/SimFlash/mouse25.flash");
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
        QTest::newRow("torn") << "torn" << "has 3464 bytes";
        QTest::newRow("empty") << "empty" << "has 0 bytes";
        QTest::newRow("one byte more") << "longer" << "has 6929 bytes";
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
        QVERIFY(HidSim_WaitIdle(5000));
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
        QCOMPARE(image.mid(0x9C), QByteArray(FlashDataMapSize - 0x9C, '\0'));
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
