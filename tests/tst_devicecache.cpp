// The per-device image cache: its name, its file format, atomic
// replacement, and the refusal of files that do not hold a whole image.

#include "DeviceLinkState.h"
#include "SandboxHome.h"
#include "SaveFault.h"

#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/OpenedDeviceCache.h"
#include "core/files/UserFolderTree.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cstring>

namespace {

// Shared by the tests that need one fixed file name. The file itself lives only as long as one
// test, since init() makes a new home before each.
const QString name = QStringLiteral("Device_CID07_MID19.bin");

// Fills the whole image with bytes that depend on position and seed: seed 3 gives 3, 10, 17 and so
// on. Two different seeds below 251 differ at every byte, so a comparison shows even a single byte
// left over from another pattern.
FlashDataMap Pattern(int seed)
{
    FlashDataMap image;
    auto *bytes = reinterpret_cast<unsigned char *>(&image);
    for (size_t i = 0; i < sizeof image; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + size_t(seed)) % 251);
    return image;
}

QByteArray Bytes(const FlashDataMap &image)
{
    return QByteArray(reinterpret_cast<const char *>(&image), int(sizeof image));
}

// A cache file as another writer may have left it: the count field, then
// the bytes that follow it.
void WriteRawCache(quint32 count, const QByteArray &block)
{
    // The path exists only because init() has created the folder tree. The file closes when this
    // function returns, which flushes the bytes before a test reads them.
    QFile file(DeviceCachePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream stream(&file);
    stream << count;
    // Raw data carries no length of its own, so the count written above can disagree with the
    // bytes that follow. Streaming the QByteArray itself would add a second count.
    QCOMPARE(stream.writeRawData(block.constData(), block.size()), block.size());
}

// Bytes run from 1 to 253 and then repeat. None is zero, so real file content can't be mistaken
// for cleared memory.
QByteArray BlockOf(int size)
{
    QByteArray block(size, '\0');
    for (int i = 0; i < size; ++i)
        block[i] = char(i % 253 + 1);
    return block;
}

} // namespace

// Each test writes a cache file, through WriteDeviceCache() or byte by byte, and then checks both
// the reader's answer and the destination. A refusal must leave the destination as it was, so
// those tests fill it with a known pattern first.
class TestDeviceCache : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SandboxHome> home;

private slots:
    void init()
    {
        // The home comes first so that the folder tree is created inside it.
        home = std::make_unique<SandboxHome>();
        UserFolderTree::Create();
    }

    // Runs after failed tests too, so neither the link state nor the home reaches the next test.
    void cleanup()
    {
        DeviceLinkState::Reset();
        home.reset();
    }

    void nameHasTwoUpperCaseHexDigitsPerId_data()
    {
        QTest::addColumn<int>("cid");
        QTest::addColumn<int>("mid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("leading zero") << 0x1A << 0x05 << "Device_CID1A_MID05.bin";
        // Ids are given in decimal and expected in hexadecimal: 25 is 0x19, hence MID19.
        QTest::newRow("product ids") << 7 << 25 << "Device_CID07_MID19.bin";
        QTest::newRow("extremes") << 0 << 255 << "Device_CID00_MIDFF.bin";
    }

    void nameHasTwoUpperCaseHexDigitsPerId()
    {
        QFETCH(int, cid);
        QFETCH(int, mid);
        QFETCH(QString, expected);
        QCOMPARE(DeviceCacheName(quint8(cid), quint8(mid)), expected);
        QCOMPARE(DeviceCachePath(expected), home->UserDir() + QStringLiteral("/Device_Info/") + expected);
    }

    void writtenImageReadsBackWithTheFixedFormat()
    {
        const FlashDataMap image = Pattern(3);
        QVERIFY(WriteDeviceCache(name, image));

        QFile file(DeviceCachePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // Four bytes of count plus 10460 of image. The count is big-endian, QDataStream's default:
        // 0x28DC is 10460.
        QCOMPARE(content.size(), 10464);
        QCOMPARE(content.left(4), QByteArray("\x00\x00\x28\xDC", 4));
        QCOMPARE(content.mid(4), Bytes(image));

        // Starts with a different pattern, so equality below proves that the read replaced every
        // byte.
        FlashDataMap read = Pattern(9);
        QVERIFY(ReadDeviceCache(name, &read));
        QCOMPARE(Bytes(read), Bytes(image));
    }

    // Both a name without a file and an empty name give false, and neither may touch the
    // destination.
    void missingFileLeavesTheDestination()
    {
        FlashDataMap read = Pattern(5);
        QVERIFY(!ReadDeviceCache(name, &read));
        QVERIFY(!ReadDeviceCache(QString(), &read));
        QCOMPARE(Bytes(read), Bytes(Pattern(5)));
    }

    void longerBlockFillsExactlyOneImage()
    {
        const QByteArray block = BlockOf(FlashDataMapSize + 40);
        WriteRawCache(quint32(block.size()), block);
        // The guard lies directly behind the image, so a read that ran past the image would land
        // in it. Its 64 bytes are more than the 40 surplus ones in the file.
        struct {
            FlashDataMap image;
            unsigned char guard[64];
        } destination;
        // The surplus bytes have the values 88 to 127, so none of them could pass for 0xEE.
        std::memset(destination.guard, 0xEE, sizeof destination.guard);

        QVERIFY(ReadDeviceCache(name, &destination.image));

        QCOMPARE(Bytes(destination.image), block.left(FlashDataMapSize));
        for (unsigned char guard : destination.guard)
            QCOMPARE(int(guard), 0xEE);
    }

    // Count and bytes must each cover an image. A count of 100 is refused although 10460 bytes
    // follow, and a count of 10468 is refused with the same 10460 bytes, because the block it
    // promises is incomplete.
    void shortBlockIsRefused_data()
    {
        QTest::addColumn<quint32>("count");
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty block") << quint32(0) << 0;
        QTest::newRow("one byte short") << quint32(FlashDataMapSize - 1) << FlashDataMapSize - 1;
        QTest::newRow("a hundred bytes") << quint32(100) << 100;
        QTest::newRow("short count, full bytes") << quint32(100) << int(FlashDataMapSize);
        QTest::newRow("torn: full count, bytes missing") << quint32(FlashDataMapSize) << FlashDataMapSize - 60;
        QTest::newRow("torn: longer count, bytes missing") << quint32(FlashDataMapSize + 8) << int(FlashDataMapSize);
        QTest::newRow("count claims 4 GB") << quint32(0xFFFFFFFFu) << int(FlashDataMapSize);
    }

    void shortBlockIsRefused()
    {
        QFETCH(quint32, count);
        QFETCH(int, bytes);
        WriteRawCache(count, BlockOf(bytes));
        FlashDataMap read = Pattern(5);
        // Must stand before the read. QTest also fails the test if the expected message never
        // comes, so this checks that a refusal is reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused: it holds no whole image"));
        QVERIFY(!ReadDeviceCache(name, &read));
        QCOMPARE(Bytes(read), Bytes(Pattern(5)));
    }

    void fileWithoutCountIsRefused()
    {
        QFile file(DeviceCachePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is passed explicitly because a plain string write would stop at the first
        // zero and write nothing. Two bytes are half of the four-byte count.
        file.write("\x00\x00", 2);
        file.close();
        FlashDataMap read = Pattern(5);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused: it holds no whole image"));
        QVERIFY(!ReadDeviceCache(name, &read));
        QCOMPARE(Bytes(read), Bytes(Pattern(5)));
    }

    // Compares the user folder before and after, and looks into Device_Info too, so a stray file
    // at either level is noticed.
    void emptyNameWritesNothing()
    {
        const QDir userDir(home->UserDir());
        const QStringList before = userDir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        QVERIFY(!WriteDeviceCache(QString(), Pattern(1)));
        QCOMPARE(userDir.entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
        QVERIFY(QDir(home->UserDir() + QStringLiteral("/Device_Info"))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
    }

    void failedWriteKeepsTheEarlierFile()
    {
        const FlashDataMap earlier = Pattern(1);
        QVERIFY(WriteDeviceCache(name, earlier));
        {
            // The fault covers only this block, so the read after it runs under normal conditions.
            const SaveFault fullDisk;
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not written"));
            QVERIFY(!WriteDeviceCache(name, Pattern(2)));
            QCOMPARE(fullDisk.Failed(), 1);
        }
        FlashDataMap read;
        QVERIFY(ReadDeviceCache(name, &read));
        QCOMPARE(Bytes(read), Bytes(earlier));
        // The earlier file must be the only one left: a failed write may not leave a temporary
        // file beside it.
        QCOMPARE(QDir(home->UserDir() + QStringLiteral("/Device_Info")).entryList(QDir::Files),
                 QStringList{name});
    }

    // Saving the opened device's image says whether the file took it: a
    // failed commit is no save, and another device's dump is not saved.
    void openedDeviceSaveReportsWhatReachedTheFile()
    {
        DeviceLinkState::UseCacheName(name);
        QCOMPARE(SaveOpenedDeviceCache(), CacheSave::Saved);

        {
            const SaveFault fullDisk;
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not written"));
            QCOMPARE(SaveOpenedDeviceCache(), CacheSave::NotWritten);
        }

        // The two names differ only in the model id, 19 against 1A, and that is enough for the
        // save to be declined.
        DeviceLinkState::UseCacheNames(name, QStringLiteral("Device_CID07_MID1A.bin"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not saved"));
        QCOMPARE(SaveOpenedDeviceCache(), CacheSave::NothingToSave);
    }
};

// Runs without a GUI application, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(TestDeviceCache)
#include "tst_devicecache.moc"
