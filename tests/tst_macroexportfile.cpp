// The exported macro file: its bytes, the round trip, and files that are not
// read whole refused whole.

#include "SaveFault.h"
#include "TestBytes.h"

#include "macro/MacroExportFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Rows = QVector<MacroExportFile::Row>;

// The picture is one plain colour at 4 by 3 pixels, the size roundTrip asks for when it compares
// icons, so no scaling comes between the written and the read image.
QIcon Picture(Qt::GlobalColor color)
{
    QPixmap pixmap(4, 3);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// For a key, type 1 is a release and 0 a press. A delay such as "10ms" goes in with type 0 as
// well, so its type does not tell it from a pressed key; its text does.
MacroExportFile::Row Row(const QString &text, int type, Qt::GlobalColor color = Qt::red)
{
    return MacroExportFile::Row{text, Picture(color), type};
}

// The text "<missing>" stands for a file that cannot be opened, so a comparison does not mistake
// it for an empty file.
QByteArray Content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// QVERIFY and QCOMPARE return from the function they stand in, so this helper must be void. A
// failure here marks the test as failed but does not stop the caller, which runs on.
void WriteRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A text and an icon as the stream writes them.
QByteArray Streamed(const QString &text, const QIcon &icon)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The layout of streamed values depends on the stream version. Pinning it keeps the expected
    // bytes the same whichever Qt builds the test.
    out.setVersion(QDataStream::Qt_5_6);
    out << text << icon;
    return bytes;
}

// A text alone, as the stream writes it.
QByteArray StreamedText(const QString &text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << text;
    return bytes;
}

// A 32-bit big-endian number: a length, a count or a marker.
QByteArray Number(quint32 value)
{
    // The shifts take the highest byte first and the masks keep each part within 0 to 255.
    // 0x7FFFFFFE becomes 7F FF FF FE.
    return Bytes({int(value >> 24), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)});
}

// Builds three blocks, each a length and its text filled up with NULs, and then the row count: 16
// + 52 + 16 + 4 = 88 bytes. Name and mode must fit in 48 and 12 bytes, or the block would be
// longer than the length before it says. A count of -1 becomes FF FF FF FF.
QByteArray Header(const QByteArray &name, const QByteArray &mode, int count)
{
    QByteArray bytes = Bytes({0, 0, 0, 12}) + QByteArray("Revoz") + QByteArray(7, '\0');
    bytes += Bytes({0, 0, 0, 48}) + name + QByteArray(48 - name.size(), '\0');
    bytes += Bytes({0, 0, 0, 12}) + mode + QByteArray(12 - mode.size(), '\0');
    bytes += Number(quint32(count));
    return bytes;
}

// Bytes handed over exactly as each read asks for them, keeping the largest
// ask: what the reader sets aside for a length it has been told.
class AskingBuffer : public QBuffer
{
public:
    // The bytes are set before the buffer is opened, since QBuffer does not accept new data while
    // it is open.
    explicit AskingBuffer(const QByteArray &bytes) { setData(bytes); }
    qint64 LargestAsk() const { return largestAsk; }

protected:
    // Records the size asked for and not the size delivered: near the end of the data QBuffer
    // hands over less, which would hide an oversized request.
    qint64 readData(char *data, qint64 maxSize) override
    {
        largestAsk = qMax(largestAsk, maxSize);
        return QBuffer::readData(data, maxSize);
    }

private:
    qint64 largestAsk = 0;
};

} // namespace

// QFETCH and addColumn carry values in a QVariant, which needs this declaration for the enum. It
// must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MacroExportFile::ReadResult)

class TestMacroExportFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The tests share one temporary folder for the life of the object, so each uses file names of
    // its own and does not find another test's leftovers.
    QString Path(const QString &name) const { return dir.filePath(name); }

private slots:
    // The header, a released key with its marker, a delay without one.
    void bytes()
    {
        const Rows rows{Row("A", 1), Row("10ms", 0, Qt::blue), Row("B", 0)};
        QVERIFY(MacroExportFile::Write(Path("Test.ini"), "Test", "254", rows));
        // A key row ends in a block of length 2 that holds its type as a digit and a NUL. The
        // "10ms" row goes straight from its icon to the text of "B", so a marker written for it
        // would shift the rest.
        const QByteArray expected = Header("Test", "254", 3)
            + Streamed("A", rows[0].icon) + Bytes({0, 0, 0, 2, '1', 0})
            + Streamed("10ms", rows[1].icon)
            + Streamed("B", rows[2].icon) + Bytes({0, 0, 0, 2, '0', 0});
        QCOMPARE(Content(Path("Test.ini")), expected);
    }

    // Without rows the file is the 88 bytes of the header, the last four of them zero for the
    // count.
    void emptyListHasCountOnly()
    {
        QVERIFY(MacroExportFile::Write(Path("Empty.ini"), "Empty", "3", Rows{}));
        QCOMPARE(Content(Path("Empty.ini")), Header("Empty", "3", 0));
    }

    void roundTrip()
    {
        // LShift appears twice with different types and pictures, so rows matched by text instead
        // of by position would be noticed. The name and one key are not ASCII, to test the
        // encoding in both directions.
        const Rows rows{Row("LShift", 0), Row("25ms", 0, Qt::blue), Row("LShift", 1, Qt::green),
                        Row(QString::fromUtf8("左键"), 1)};
        const QString name = QString::fromUtf8("连发连发");
        QVERIFY(MacroExportFile::Write(Path("Round.ini"), name, "255", rows));
        MacroExportFile::Macro macro;
        QCOMPARE(MacroExportFile::Read(Path("Round.ini"), macro), MacroExportFile::ReadResult::Whole);
        QCOMPARE(macro.tag, QString("Revoz"));
        QCOMPARE(macro.name, name);
        QCOMPARE(macro.modeText, QString("255"));
        QCOMPARE(macro.rows.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(macro.rows[i].text, rows[i].text);
            QCOMPARE(macro.rows[i].type, rows[i].type);
            // QIcon has no comparison of its own, so both icons are drawn at their own size and
            // compared pixel by pixel.
            QCOMPARE(macro.rows[i].icon.pixmap(4, 3).toImage(), rows[i].icon.pixmap(4, 3).toImage());
        }
    }

    // Blocks longer or shorter than the writer's are read as they stand;
    // their text ends at the first NUL; any marker other than "0" and NUL
    // is a release.
    void foreignBlocks()
    {
        QByteArray bytes = Bytes({0, 0, 0, 3}) + QByteArray("Rev");
        // The size 6 is given because the text holds NULs; without it QByteArray would stop after
        // "Ab" and the block would be four bytes short of its length.
        bytes += Bytes({0, 0, 0, 6}) + QByteArray("Ab\0cd\0", 6);
        // A block of length 0 is valid and gives an empty mode text.
        bytes += Bytes({0, 0, 0, 0});
        bytes += Bytes({0, 0, 0, 2});
        // The marker here is "0" without the NUL, one byte instead of two, so row A reads as a
        // release. Row B has both bytes and reads as a press.
        bytes += Streamed("A", QIcon()) + Bytes({0, 0, 0, 1, '0'});
        bytes += Streamed("B", QIcon()) + Bytes({0, 0, 0, 2, '0', 0});
        WriteRaw(Path("Foreign.ini"), bytes);
        MacroExportFile::Macro macro;
        QCOMPARE(MacroExportFile::Read(Path("Foreign.ini"), macro), MacroExportFile::ReadResult::Whole);
        QCOMPARE(macro.tag, QString("Rev"));
        QCOMPARE(macro.name, QString("Ab"));
        QCOMPARE(macro.modeText, QString());
        QCOMPARE(macro.rows.size(), 2);
        QCOMPARE(macro.rows[0].type, 1);
        QCOMPARE(macro.rows[1].type, 0);
    }

    // A file cut anywhere is refused: in its header before the name can be
    // judged, in its rows with no row taken.
    void cutFilesRefusedWhole()
    {
        const Rows rows{Row("A", 0), Row("10ms", 0), Row("A", 1)};
        QVERIFY(MacroExportFile::Write(Path("Whole.ini"), "Fire", "3", rows));
        const QByteArray whole = Content(Path("Whole.ini"));
        // The count's 4 bytes are left out, which gives 84. A cut at 83 still lies in the mode
        // block and damages the header; a cut at 84 leaves the three blocks whole but no count,
        // which already belongs to the rows.
        const int headerSize = Header("Fire", "3", 0).size() - 4;
        for (int size = 0; size < whole.size(); ++size) {
            WriteRaw(Path("Cut.ini"), whole.left(size));
            // A new macro for each cut keeps rows or names from an earlier pass out of the check.
            MacroExportFile::Macro macro;
            const auto expected = size < headerSize ? MacroExportFile::ReadResult::DamagedHeader
                                                    : MacroExportFile::ReadResult::DamagedRows;
            QVERIFY2(MacroExportFile::Read(Path("Cut.ini"), macro) == expected, qPrintable(QString::number(size)));
            QVERIFY(macro.rows.isEmpty());
        }
    }

    // Each count is followed by a single complete row, so the first row reads well and the refusal
    // has to come from the count. The negative one is -1, stored as FF FF FF FF.
    void countsTheFileDoesNotHold_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("a million") << 1000000;
        QTest::newRow("largest") << 0x7FFFFFFF;
        QTest::newRow("negative") << -1;
    }

    void countsTheFileDoesNotHold()
    {
        QFETCH(int, count);
        WriteRaw(Path("Claim.ini"), Header("Fire", "3", count) + Streamed("A", QIcon()) + Bytes({0, 0, 0, 2, '0', 0}));
        MacroExportFile::Macro macro;
        QCOMPARE(MacroExportFile::Read(Path("Claim.ini"), macro), MacroExportFile::ReadResult::DamagedRows);
        // The header was whole, so its name is handed over although the rows are refused.
        QCOMPARE(macro.name, QString("Fire"));
        QVERIFY(macro.rows.isEmpty());
    }

    void headerClaimingMoreThanTheFile()
    {
        // The name block claims 0x7FFFFFFF bytes and four follow.
        WriteRaw(Path("Long.ini"), Bytes({0, 0, 0, 12}) + QByteArray("Revoz") + QByteArray(7, '\0')
                                       + Bytes({0x7F, 0xFF, 0xFF, 0xFF}) + QByteArray("Fire"));
        MacroExportFile::Macro macro;
        QCOMPARE(MacroExportFile::Read(Path("Long.ini"), macro), MacroExportFile::ReadResult::DamagedHeader);
        // None.ini is not written by any test, so this shows that a file that cannot be opened is
        // told apart from a damaged one.
        QCOMPARE(MacroExportFile::Read(Path("None.ini"), macro), MacroExportFile::ReadResult::Unreadable);
    }

    // A small damaged file whose lengths or counts claim far more than it
    // holds is refused before anything is set aside for the claim: no read
    // asks for more than the file has, the header read before the damage is
    // kept and the rows of an earlier read are not touched.
    void claimsBeyondTheFileRefused_data()
    {
        // The number is even because a streamed QString gives its length in bytes of UTF-16. An
        // odd one could be refused for being odd, and the size would go untested.
        const quint32 huge = 0x7FFFFFFE;
        // The first 16 bytes are the tag block: 4 for the length and 12 for the text. The mode
        // case below cuts at 68 in the same way, after the name block's further 52.
        const QByteArray tag = Header("Fire", "3", 0).left(16);
        const QByteArray header = Header("Fire", "3", 1);
        const QByteArray delayText = StreamedText("10ms");
        // A streamed QIcon begins with the name of its engine. For this one a number of pictures
        // follows, and then for each picture its pixmap, file name, size, mode and state.
        const QByteArray pictureKind = StreamedText("QPixmapIconEngine");
        QPixmap wide(300, 1);
        wide.fill(Qt::red);
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<MacroExportFile::ReadResult>("result");
        QTest::newRow("tag block") << Number(huge) + "Revoz" << MacroExportFile::ReadResult::DamagedHeader;
        QTest::newRow("name block") << tag + Number(huge) + "Fire" << MacroExportFile::ReadResult::DamagedHeader;
        QTest::newRow("mode block") << Header("Fire", "3", 0).left(68) + Number(huge) + "3"
                                    << MacroExportFile::ReadResult::DamagedHeader;
        QTest::newRow("row text") << header + Number(huge) + "A" << MacroExportFile::ReadResult::DamagedRows;
        QTest::newRow("icon kind") << header + delayText + Number(huge) << MacroExportFile::ReadResult::DamagedRows;
        QTest::newRow("icon pictures") << header + delayText + pictureKind + Number(0x7FFFFFFF)
                                       << MacroExportFile::ReadResult::DamagedRows;
        // One picture is announced, its pixmap is the single 0 of a null one, and the damaged
        // length falls on the file name after it.
        QTest::newRow("icon file name") << header + delayText + pictureKind + Number(1) + Number(0) + Number(huge)
                                        << MacroExportFile::ReadResult::DamagedRows;
        QTest::newRow("press marker") << header + Streamed("A", QIcon()) + Number(huge) + "0"
                                      << MacroExportFile::ReadResult::DamagedRows;
        // Pictures and icons that no file of ours holds.
        QTest::newRow("picture larger than a row picture")
            << header + Streamed("10ms", QIcon(wide)) << MacroExportFile::ReadResult::DamagedRows;
        // The entry is complete: null pixmap, empty file name, size 16 by 16, mode 9, state 0.
        // QIcon's modes run from 0 to 3, so the mode is what gets it refused.
        QTest::newRow("icon mode out of range")
            << header + delayText + pictureKind + Number(1) + Number(0) + StreamedText(QString()) + Number(16)
                   + Number(16) + Number(9) + Number(0)
            << MacroExportFile::ReadResult::DamagedRows;
        QTest::newRow("icon of another kind") << header + delayText + StreamedText("QIconLoaderEngine")
                                                     + StreamedText("edit-copy")
                                              << MacroExportFile::ReadResult::DamagedRows;
    }

    void claimsBeyondTheFileRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(MacroExportFile::ReadResult, result);
        AskingBuffer file(bytes);
        // Unbuffered stops QIODevice from asking for a buffer of its own size, which would put its
        // request in place of the reader's in LargestAsk.
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        MacroExportFile::Macro macro;
        macro.rows = Rows{Row("B", 1)};
        QCOMPARE(MacroExportFile::Read(file, macro), result);
        QVERIFY2(file.LargestAsk() <= bytes.size(), qPrintable(QString::number(file.LargestAsk())));
        QCOMPARE(macro.rows.size(), 1);
        QCOMPARE(macro.rows[0].text, QString("B"));
        // Name and mode are compared when the damage lies behind the header. With a damaged header
        // the reader may have stopped before either of them.
        if (result == MacroExportFile::ReadResult::DamagedRows) {
            QCOMPARE(macro.name, QString("Fire"));
            QCOMPARE(macro.modeText, QString("3"));
        }
    }

    // A write that fails leaves the earlier export as it was.
    void failedWriteKeepsEarlierFile()
    {
        QVERIFY(MacroExportFile::Write(Path("Keep.ini"), "Fire", "3", Rows{Row("A", 0)}));
        const QByteArray earlier = Content(Path("Keep.ini"));
        {
            // The fault lasts until the end of this block, so the file is read again under normal
            // conditions.
            const SaveFault fullDisk;
            // The warning has to be announced before the call. The test also fails if it does not
            // come, so a silent failure of the write is noticed.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not written"));
            QVERIFY(!MacroExportFile::Write(Path("Keep.ini"), "Ice", "255", Rows{Row("B", 1)}));
        }
        QCOMPARE(Content(Path("Keep.ini")), earlier);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not written"));
        // The folder does not exist, so this write fails without the help of a SaveFault.
        QVERIFY(!MacroExportFile::Write(Path("no folder/Keep.ini"), "Ice", "255", Rows{}));
    }
};

// The application object made here is needed before the first QPixmap can be created.
QTEST_MAIN(TestMacroExportFile)
#include "tst_macroexportfile.moc"
