// Firmware images in the program folder's bin: the header, version texts,
// the two scan forms and the probe, the update check and the rate class.

#include <QTest>

#include "CoreGlobalsScope.h"
#include "DeviceLinkState.h"
#include "FirmwareImageBytes.h"
#include "ScratchProgramFolder.h"
#include "core/device/DeviceGlobals.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "core/upgrade/FirmwareImageList.h"
#include "core/upgrade/FirmwareImages.h"

namespace {

// The scan tests use these names for the two image types, while the update-check rows pass 210 to
// find the images made with mouseType and 211 for those made with receiverType.
constexpr quint8 mouseType = FirmwareImageHeader::mouseImageType;
constexpr quint8 receiverType = FirmwareImageHeader::receiverImageType;

// One file of a scan's bin folder.
struct BinFile
{
    // The defaults below match what scan() asks for: receiver type, CID 7, MID 25 and the name
    // V25_RX4K. A row's file therefore fits unless the row changes a field, and a rejection can be
    // put down to that one change.
    QString fileName;
    quint32 version = 0x0100;
    quint8 imageType = receiverType;
    quint8 cid = 7;
    quint8 mid = 25;
    QByteArray name = "V25_RX4K";
    // Negative keeps the whole image. 0 is a real length and gives an empty file, so it cannot
    // stand for "no cut".
    int truncateTo = -1; // keep only this many bytes

    // Called once to write the file and again to build the expected queue content, so a truncated
    // file is compared with its truncated bytes.
    QByteArray Bytes() const
    {
        const QByteArray bytes = FirmwareImageBytes::Make(version, imageType, cid, mid, name);
        return truncateTo < 0 ? bytes : bytes.left(truncateTo);
    }
};

BinFile Image(const QString &fileName, quint32 version)
{
    BinFile file;
    file.fileName = fileName;
    file.version = version;
    return file;
}

// Takes the file by value and returns the altered copy, so a row can change one field in place
// inside its list.
BinFile Changed(BinFile file, const std::function<void(BinFile &)> &change)
{
    change(file);
    return file;
}

// Settings and Repair run ScanFirmwareImages, each with its own list. Probe runs HasFirmwareImage,
// which only answers and must leave both lists alone.
enum class Road { Settings, Repair, Probe };

// An entry listed as a *.bin file that cannot be opened for reading. As root
// permissions do not stop a read, a link to a write-only kernel file does.
bool MakeUnopenable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The file is closed before its permissions go, because an open handle would keep its access.
    // The trial open that follows decides whether removing them was enough for this user.
    file.close();
    file.setPermissions(QFileDevice::Permissions());
    if (!QFile(path).open(QIODevice::ReadOnly))
        return true;
    // The plain file has to go first, since QFile::link does not replace an existing path. A
    // candidate counts only if it exists, really refuses a read and could be linked. Returning
    // false lets the caller skip the test.
    QFile::remove(path);
    for (const char *candidate : {"/proc/sys/vm/drop_caches", "/proc/sys/vm/compact_memory", "/sys/bus/pci/rescan"}) {
        if (QFileInfo(QString::fromLatin1(candidate)).isFile() && !QFile(QString::fromLatin1(candidate)).open(QIODevice::ReadOnly)
            && QFile::link(QString::fromLatin1(candidate), path))
            return true;
    }
    return false;
}

// An image no test asks for, with type, CID and MID all 99. Queued before a scan, it shows
// afterwards whether the list was emptied, refilled or left untouched. It has to be a full image,
// as Queue refuses anything shorter than a header.
QByteArray Sentinel()
{
    return FirmwareImageBytes::Make(0xBEEF, 99, 99, 99, "sentinel");
}

DeviceAllInfo DeviceOfModel(int driveIndex)
{
    DeviceAllInfo device;
    device.driveIndex = driveIndex;
    return device;
}

} // namespace

// QTest::addColumn and QFETCH carry their values in QVariant, so these types have to be declared
// as metatypes, at global scope and ahead of their first use in the class.
Q_DECLARE_METATYPE(BinFile)
Q_DECLARE_METATYPE(QList<BinFile>)
Q_DECLARE_METATYPE(Road)

class TestFirmwareImages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row. The image lists
    // and modelCid are globals that outlive a row, and checkFirmwareUpdate expects to find both
    // lists empty and modelCid at 0.
    void init()
    {
        UpgradeState::Reset();
        DeviceLinkState::Select(DeviceAllInfo());
    }

    // The low byte becomes two hexadecimal digits and everything above it a decimal number: 0x1234
    // splits into 0x12, which is 18, and 34, giving v18.34. With 0x00012345 the upper part is
    // 0x123, or 291, so the major number is not cut to one byte.
    void headerFields_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::addColumn<QString>("versionText");
        QTest::addColumn<QString>("comparison");
        QTest::newRow("1.05") << quint32(0x0105) << "v1.05" << "1.05";
        QTest::newRow("minor in hexadecimal") << quint32(0x020A) << "v2.0A" << "2.0A";
        QTest::newRow("major in decimal") << quint32(0x1234) << "v18.34" << "18.34";
        QTest::newRow("minor zero") << quint32(0x0A00) << "v10.00" << "10.00";
        QTest::newRow("major above 255") << quint32(0x00012345) << "v291.45" << "291.45";
        QTest::newRow("all 32 bits") << quint32(0xFFFFFFFF) << "v16777215.FF" << "16777215.FF";
    }

    void headerFields()
    {
        QFETCH(quint32, version);
        QFETCH(QString, versionText);
        QFETCH(QString, comparison);
        FirmwareImageHeader header;
        QVERIFY(FirmwareImageHeader::Read(FirmwareImageBytes::Make(version, 211, 7, 25, "V25_RX4K"), &header));
        QCOMPARE(header.version, version);
        QCOMPARE(header.imageType, quint8(211));
        QCOMPARE(header.cid, quint8(7));
        QCOMPARE(header.mid, quint8(25));
        QCOMPARE(header.name, QString("V25_RX4K"));
        QCOMPARE(ImageVersionText(header.version), versionText);
        QCOMPARE(VersionComparisonText(versionText), comparison);
    }

    // The name field holds 64 bytes and need not end in a NUL. The explicit length of 18 in the
    // first row counts 8 letters, the NUL and 9 more letters; without it the literal would end at
    // its first NUL and the leftover text would never be tested.
    void headerName_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("ends at the first NUL") << QByteArray("V25_RX4K\0V25_MOUSE", 18) << "V25_RX4K";
        QTest::newRow("no NUL: all 64 bytes") << QByteArray(64, 'N') << QString(64, 'N');
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void headerName()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, name);
        // For the 64-letter row a reader that searched for a NUL past the field would take in the
        // X set below and return 65 characters.
        QByteArray bytes = FirmwareImageBytes::Make(0x0100, 210, 7, 25, field);
        // The byte after the field is not a NUL either.
        bytes[FirmwareImageHeader::nameOffset + FirmwareImageHeader::nameLength] = 'X';
        FirmwareImageHeader header;
        QVERIFY(FirmwareImageHeader::Read(bytes, &header));
        QCOMPARE(header.name, name);
    }

    void shortBufferHasNoHeader()
    {
        const QByteArray image = FirmwareImageBytes::Make(0x0105, 210, 7, 25, "V25_MOUSE", 0);
        FirmwareImageHeader header;
        // A marker value: a refused read must leave the caller's header as it was, so 0x4242 has
        // to survive the call on the buffer that is one byte short.
        header.version = 0x4242;
        QVERIFY(!FirmwareImageHeader::Read(image.left(FirmwareImageHeader::size - 1), &header));
        QCOMPARE(header.version, quint32(0x4242));
        QVERIFY(FirmwareImageHeader::Read(image, &header)); // exactly the header is enough
        QCOMPARE(header.version, quint32(0x0105));
    }

    // An empty text stands for "no version known" and compares as 0.0. Each lower-case v is
    // dropped wherever it stands, so vv1.0v5 becomes 1.05, while a capital V is kept.
    void comparisonText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("comparison");
        QTest::newRow("no version known") << "" << "0.0";
        QTest::newRow("every lower-case v") << "vv1.0v5" << "1.05";
        QTest::newRow("upper-case V stays") << "V1.05" << "V1.05";
    }

    void comparisonText()
    {
        QFETCH(QString, text);
        QFETCH(QString, comparison);
        QCOMPARE(VersionComparisonText(text), comparison);
    }

    // Both scan forms pass over a file whose version text equals the current one. They part when
    // the texts differ but the numbers are equal: the repair form still queues the file, the
    // settings form and the probe stop there. A later fitting file replaces an earlier one in the
    // queue, so the queued column names the last one taken.
    void scan_data()
    {
        QTest::addColumn<QList<BinFile>>("files");
        QTest::addColumn<Road>("road");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("queued"); // file whose bytes stay queued; empty: none

        // These two share the name a.bin, so a row can use only one of them.
        const BinFile v104 = Image("a.bin", 0x0104);
        const BinFile v105 = Image("a.bin", 0x0105);

        // Repair form.
        QTest::newRow("repair: another version queued") << QList<BinFile>{v104} << Road::Repair << "v1.05" << true << "a.bin";
        QTest::newRow("repair: same version passed over") << QList<BinFile>{v105} << Road::Repair << "v1.05" << false << "";
        QTest::newRow("repair: no version known, the last match stays")
            << QList<BinFile>{Image("c.bin", 0x0101), v105, Image("B.bin", 0x0106)} << Road::Repair << ""
            << true << "c.bin";
        // 0x0150 reads 1.50, which differs from 1.5 as text though not as a number. The repair
        // form goes by the text alone and queues it.
        QTest::newRow("repair: equal numbers still differ") << QList<BinFile>{Image("a.bin", 0x0150)} << Road::Repair << "v1.5"
                                                            << true << "a.bin";

        // Settings form.
        QTest::newRow("settings: another version queued") << QList<BinFile>{Image("a.bin", 0x0106)} << Road::Settings
                                                          << "v1.05" << true << "a.bin";
        // Ignoring case, a.bin comes before B.bin and B.bin is queued last. A case-sensitive order
        // would put the capital first and leave a.bin in the queue.
        QTest::newRow("settings: last in name order, case ignored")
            << QList<BinFile>{Image("B.bin", 0x0106), v104} << Road::Settings << "v1.05" << true << "B.bin";
        QTest::newRow("settings: same text passed over, later one queued")
            << QList<BinFile>{v105, Image("b.bin", 0x0106)} << Road::Settings << "v1.05" << true << "b.bin";
        // a.bin (1.04) is queued, then b.bin (1.50) equals 1.5 as a number and ends the scan.
        // c.bin (1.07) would have replaced a.bin had the scan gone on.
        QTest::newRow("settings: equal numbers end the scan with what came before")
            << QList<BinFile>{v104, Image("b.bin", 0x0150), Image("c.bin", 0x0107)} << Road::Settings << "v1.5"
            << true << "a.bin";
        QTest::newRow("settings: equal numbers first end it with nothing")
            << QList<BinFile>{Image("a.bin", 0x0150), Image("b.bin", 0x0107)} << Road::Settings << "v1.5" << false
            << "";
        // 1.0A and 1.0B differ as text, but neither is a decimal number, so they count as equal
        // and a.bin ends the scan before b.bin is seen.
        QTest::newRow("settings: texts that are no number read equal")
            << QList<BinFile>{Image("a.bin", 0x010A), Image("b.bin", 0x0107)} << Road::Settings << "v1.0B" << false
            << "";
        QTest::newRow("settings: no version known") << QList<BinFile>{Image("a.bin", 0x0103)} << Road::Settings << ""
                                                    << true << "a.bin";

        // The probe: the settings rule, nothing queued.
        QTest::newRow("probe: another version") << QList<BinFile>{v104} << Road::Probe << "v1.05" << true << "";
        // Here the probe parts from the settings scan, which queues an image when the current
        // version is empty: without a known version the probe reports nothing.
        QTest::newRow("probe: no version known") << QList<BinFile>{v104} << Road::Probe << "" << false << "";
        QTest::newRow("probe: equal numbers end it") << QList<BinFile>{Image("a.bin", 0x0150), Image("b.bin", 0x0107)}
                                                     << Road::Probe << "v1.5" << false << "";

        // Which files fit.
        QTest::newRow("other type, CID, MID or name case")
            << QList<BinFile>{Changed(Image("a.bin", 0x0106), [](BinFile &f) { f.imageType = mouseType; }),
                              Changed(Image("b.bin", 0x0106), [](BinFile &f) { f.cid = 8; }),
                              Changed(Image("c.bin", 0x0106), [](BinFile &f) { f.mid = 21; }),
                              Changed(Image("d.bin", 0x0106), [](BinFile &f) { f.name = "v25_rx4k"; })}
            << Road::Repair << "v1.05" << false << "";
        // The length 12 covers 8 letters, the NUL and "old", so the header really holds text
        // behind the name. Only the part before the NUL is matched.
        QTest::newRow("name text after the NUL is not part of it")
            << QList<BinFile>{Changed(Image("a.bin", 0x0106), [](BinFile &f) { f.name = QByteArray("V25_RX4K\0old", 12); })}
            << Road::Settings << "v1.05" << true << "a.bin";
        QTest::newRow("files shorter than the header are passed over")
            << QList<BinFile>{Changed(Image("a.bin", 0x0106), [](BinFile &f) { f.truncateTo = FirmwareImageHeader::size - 1; }),
                              Changed(Image("b.bin", 0x0107), [](BinFile &f) { f.truncateTo = 0; })}
            << Road::Repair << "v1.05" << false << "";
        QTest::newRow("a file of just the header is queued whole")
            << QList<BinFile>{Changed(Image("a.bin", 0x0106), [](BinFile &f) { f.truncateTo = FirmwareImageHeader::size; })}
            << Road::Repair << "v1.05" << true << "a.bin";
        QTest::newRow("only *.bin files") << QList<BinFile>{Image("a.img", 0x0106), Image("b.bin.old", 0x0106)}
                                          << Road::Repair << "v1.05" << false << "";
    }

    void scan()
    {
        QFETCH(QList<BinFile>, files);
        QFETCH(Road, road);
        QFETCH(QString, current);
        QFETCH(bool, answer);
        QFETCH(QString, queued);
        ScratchProgramFolder folder;
        for (const BinFile &file : files)
            QVERIFY(folder.WriteBinFile(file.fileName, file.Bytes()));
        // Both lists start out filled, so a row that queues nothing also proves that the scan
        // emptied its own list, and each row proves that the other list was not touched.
        upgradeImageList.Queue(Sentinel());
        repairImageList.Queue(Sentinel());

        // Stays empty when the row names no queued file, which equals what First() gives for an
        // empty list.
        QByteArray expected;
        for (const BinFile &file : files) {
            if (file.fileName == queued)
                expected = file.Bytes();
        }
        switch (road) {
        case Road::Repair:
            QCOMPARE(ScanFirmwareImages(FirmwareScanForm::Repair, receiverType, current, "V25_RX4K", 7, 25), answer);
            QCOMPARE(repairImageList.First(), expected);
            QCOMPARE(upgradeImageList.First(), Sentinel());
            break;
        case Road::Settings:
            QCOMPARE(ScanFirmwareImages(FirmwareScanForm::Settings, receiverType, current, "V25_RX4K", 7, 25), answer);
            QCOMPARE(upgradeImageList.First(), expected);
            QCOMPARE(repairImageList.First(), Sentinel());
            break;
        case Road::Probe:
            QCOMPARE(HasFirmwareImage(receiverType, current, "V25_RX4K", 7, 25), answer);
            QCOMPARE(upgradeImageList.First(), Sentinel());
            QCOMPARE(repairImageList.First(), Sentinel());
            break;
        }
    }

    // A stored name that fills the field is compared in full. Asking for 63 letters must fail
    // although they are a prefix of the 64 stored.
    void nameWithoutNulMatchesAllOfIt()
    {
        ScratchProgramFolder folder;
        const QByteArray longName(64, 'L');
        QVERIFY(folder.WriteBinFile("a.bin", FirmwareImageBytes::Make(0x0106, mouseType, 7, 25, longName)));
        QVERIFY(!HasFirmwareImage(mouseType, "v1.05", QString(63, 'L'), 7, 25));
        QVERIFY(HasFirmwareImage(mouseType, "v1.05", QString(64, 'L'), 7, 25));
    }

    // Type, CID and MID all agree and both names are empty, yet nothing may match. A model with no
    // receiver image name would otherwise pick up any nameless image of its model.
    void emptyNameFitsNothing()
    {
        ScratchProgramFolder folder;
        QVERIFY(folder.WriteBinFile("a.bin", FirmwareImageBytes::Make(0x0106, receiverType, 7, 30, "")));
        QVERIFY(!ScanFirmwareImages(FirmwareScanForm::Repair, receiverType, "", "", 7, 30));
        QVERIFY(repairImageList.IsEmpty());
    }

    // An image queued by an earlier scan must not stay on offer when the folder is gone, so the
    // scan's list is emptied even though there is nothing to read.
    void missingFolderAnswersFalseAndEmptiesTheList_data()
    {
        QTest::addColumn<bool>("repair");
        QTest::newRow("settings form") << false;
        QTest::newRow("repair form") << true;
    }

    void missingFolderAnswersFalseAndEmptiesTheList()
    {
        QFETCH(bool, repair);
        ScratchProgramFolder folder;
        QVERIFY(folder.RemoveBin());
        FirmwareImageList &list = repair ? repairImageList : upgradeImageList;
        list.Queue(Sentinel());
        QVERIFY(!ScanFirmwareImages(repair ? FirmwareScanForm::Repair : FirmwareScanForm::Settings, receiverType,
                                    "", "V25_RX4K", 7, 25));
        QVERIFY(list.IsEmpty());
        QVERIFY(!HasFirmwareImage(receiverType, "v1.05", "V25_RX4K", 7, 25));
    }

    // Files are taken in name order: a.bin is queued, b.bin fails to open and ends the scan, c.bin
    // is never reached. The answer is false although the list holds a.bin, so a caller has to look
    // at the answer and not only at the list. The probe is false as well, even though a.bin alone
    // would have made it true.
    void unopenableFileEndsTheScanKeepingWhatCameBefore()
    {
        ScratchProgramFolder folder;
        const QByteArray first = FirmwareImageBytes::Make(0x0106, receiverType, 7, 25, "V25_RX4K");
        QVERIFY(folder.WriteBinFile("a.bin", first));
        if (!MakeUnopenable(folder.BinDir() + "/b.bin"))
            QSKIP("No way to make a file this user cannot read");
        QVERIFY(folder.WriteBinFile("c.bin", FirmwareImageBytes::Make(0x0107, receiverType, 7, 25, "V25_RX4K")));

        QVERIFY(!ScanFirmwareImages(FirmwareScanForm::Repair, receiverType, "v1.05", "V25_RX4K", 7, 25));
        QCOMPARE(repairImageList.First(), first);
        QVERIFY(!HasFirmwareImage(receiverType, "v1.05", "V25_RX4K", 7, 25));
    }

    void queuedImageOutlivesTheNextScan()
    {
        ScratchProgramFolder folder;
        const QByteArray first = FirmwareImageBytes::Make(0x0106, mouseType, 7, 25, "V25_MOUSE", 4096);
        QVERIFY(folder.WriteBinFile("a.bin", first));
        QVERIFY(ScanFirmwareImages(FirmwareScanForm::Settings, mouseType, "v1.05", "V25_MOUSE", 7, 25));
        // What a flashing holds on to while the list moves on.
        const QByteArray flashing = upgradeImageList.First();
        // Kept to show at the end that the array still uses the same buffer. constData() does not
        // detach, so reading the pointer causes no copy itself.
        const char *bytes = flashing.constData();

        QVERIFY(QFile::remove(folder.BinDir() + "/a.bin"));
        QVERIFY(!ScanFirmwareImages(FirmwareScanForm::Settings, mouseType, "v1.05", "V25_MOUSE", 7, 25));
        QVERIFY(upgradeImageList.IsEmpty());
        QCOMPARE(flashing, first);
        QCOMPARE(flashing.constData(), bytes);
    }

    // Queue accepts an image from exactly the header size upwards and reports a refusal through
    // its result. First() may be called on an empty list and then gives an empty array.
    void shortImagesAreNeverQueued()
    {
        const QByteArray image = FirmwareImageBytes::Make(0x0106, mouseType, 7, 25, "V25_MOUSE", 0);
        QVERIFY(!upgradeImageList.Queue(image.left(FirmwareImageHeader::size - 1)));
        QVERIFY(upgradeImageList.IsEmpty());
        QVERIFY(!upgradeImageList.Queue(QByteArray()));
        QVERIFY(upgradeImageList.First().isEmpty());
        QVERIFY(upgradeImageList.Queue(image));
        QCOMPARE(upgradeImageList.First(), image);
    }

    void checkFirmwareUpdate_data()
    {
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<int>("imageType");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("rateClass");
        QTest::addColumn<bool>("answer");

        // bin: V25_MOUSE v1.08, V25_RX1K v1.02, V25_RX4K v1.03, V30_MOUSE v2.09,
        // and a nameless receiver image of model 30.
        QTest::newRow("mouse, other version") << 1 << 210 << "v1.07" << 0 << true;
        QTest::newRow("mouse, same version") << 1 << 210 << "v1.08" << 4 << false;
        QTest::newRow("mouse, no version known") << 1 << 210 << "" << 4 << false;
        QTest::newRow("4K receiver, same version") << 1 << 211 << "v1.03" << 4 << false;
        QTest::newRow("4K receiver, other version") << 1 << 211 << "v1.02" << 4 << true;
        // v1.03 is the version of the 4K image, but rate class 1 selects V25_RX1K at v1.02, which
        // differs. Had the 4K image been compared, the answer would be false.
        QTest::newRow("1K receiver image by rate class 1") << 1 << 211 << "v1.03" << 1 << true;
        QTest::newRow("no 2K image in bin") << 1 << 211 << "v1.01" << 2 << false;
        QTest::newRow("rate class 0") << 1 << 211 << "v1.01" << 0 << false;
        QTest::newRow("rate class 3") << 1 << 211 << "v1.01" << 3 << false;
        QTest::newRow("model of the selected device") << 2 << 210 << "v2.08" << 0 << true;
        // The nameless receiver image of model 30 is v1.01 and would differ from v1.00. The answer
        // is false because an empty name fits no file.
        QTest::newRow("model without receiver images") << 2 << 211 << "v1.00" << 1 << false;
    }

    void checkFirmwareUpdate()
    {
        QFETCH(int, driveIndex);
        QFETCH(int, imageType);
        QFETCH(QString, current);
        QFETCH(int, rateClass);
        QFETCH(bool, answer);
        ScratchProgramFolder folder;
        QVERIFY(folder.WriteBinFile("V25_MOUSE.bin", FirmwareImageBytes::Make(0x0108, mouseType, 7, 25, "V25_MOUSE")));
        QVERIFY(folder.WriteBinFile("V25_RX1K.bin", FirmwareImageBytes::Make(0x0102, receiverType, 7, 25, "V25_RX1K")));
        QVERIFY(folder.WriteBinFile("V25_RX4K.bin", FirmwareImageBytes::Make(0x0103, receiverType, 7, 25, "V25_RX4K")));
        QVERIFY(folder.WriteBinFile("V30_MOUSE.bin", FirmwareImageBytes::Make(0x0209, mouseType, 7, 30, "V30_MOUSE")));
        QVERIFY(folder.WriteBinFile("V30_RX.bin", FirmwareImageBytes::Make(0x0101, receiverType, 7, 30, "")));
        DeviceLinkState::Select(DeviceOfModel(driveIndex));
        // Checked first so that the 7 found after the call is known to come from
        // CheckFirmwareUpdate, which sets the CID even when it answers false.
        QCOMPARE(modelCid.load(), 0);

        QCOMPARE(CheckFirmwareUpdate(imageType, current, rateClass), answer);
        QCOMPARE(modelCid.load(), 7);
        // The update check only answers, as the probe does; queueing an image is left to a scan.
        QVERIFY(upgradeImageList.IsEmpty());
        QVERIFY(repairImageList.IsEmpty());
    }

    // Kind numbers do not follow the rate: 0, 4, 1 and 5 give the classes 1, 2, 4 and 8. Every
    // other kind tried, up to the largest quint8, gives class 0, whose image key is empty.
    void rateClass_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rateClass");
        QTest::addColumn<QString>("key");
        QTest::newRow("1K receiver") << 0 << 1 << "DM";
        QTest::newRow("2K receiver") << 4 << 2 << "D2M";
        QTest::newRow("4K receiver") << 1 << 4 << "D4M";
        QTest::newRow("8K receiver") << 5 << 8 << "D8M";
        QTest::newRow("mouse on its cable") << 2 << 0 << "";
        QTest::newRow("other cable kind") << 3 << 0 << "";
        QTest::newRow("unknown kind") << 255 << 0 << "";
    }

    void rateClass()
    {
        QFETCH(int, kind);
        QFETCH(int, rateClass);
        QFETCH(QString, key);
        QCOMPARE(RateClassOfKind(quint8(kind)), rateClass);
        QCOMPARE(ReceiverImageKey(rateClass), key);
    }

    // Classes 2 and 4 are refused here without a name, class 1 is wanted either way, and class 0
    // without a name is not.
    void receiverImageWanted_data()
    {
        QTest::addColumn<int>("rateClass");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("1K unnamed") << 1 << "" << true;
        QTest::newRow("1K named") << 1 << "V25_RX1K" << true;
        QTest::newRow("2K unnamed") << 2 << "" << false;
        QTest::newRow("4K unnamed") << 4 << "" << false;
        QTest::newRow("8K named") << 8 << "V25_RX8K" << true;
        QTest::newRow("no receiver") << 0 << "" << false;
    }

    // The 1K receiver's image is looked for even when the model names none.
    void receiverImageWanted()
    {
        QFETCH(int, rateClass);
        QFETCH(QString, name);
        QFETCH(bool, wanted);
        QCOMPARE(ReceiverImageWanted(rateClass, name), wanted);
    }
};

QTEST_GUILESS_MAIN(TestFirmwareImages)
#include "tst_firmwareimages.moc"
