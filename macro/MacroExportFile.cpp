#include "macro/MacroExportFile.h"

#include "core/config/ConfigExportFile.h"
#include "core/files/FileSave.h"
#include "core/macros/MacroEncoding.h"

#include <QBitmap>
#include <QDataStream>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <memory>

namespace MacroExportFile {

// The configuration export's tag: both files are the program's exports.
const char *const fileTag = ConfigExportFile::fileTag;

namespace {

constexpr QDataStream::Version streamVersion = QDataStream::Qt_5_6;
constexpr int tagBytes = 12;
constexpr int nameBytes = 48;
constexpr int modeBytes = 12;
const char pressMarker[] = "0";
const char releaseMarker[] = "1";

void WritePadded(QDataStream &out, const QByteArray &text, int size)
{
    QByteArray block = text.left(size);
    block.append(QByteArray(size - block.size(), '\0'));
    out.writeBytes(block.constData(), uint(block.size()));
}

// Every length and count is weighed against what the file still holds
// before anything is set aside for it: a damaged file of a few bytes that
// claims a block of gigabytes is refused at once.

// No field of a well-formed file comes near this: the blocks are a few
// bytes, row texts are key names and delays, icon file names are paths.
constexpr quint32 largestField = 64 * 1024;
// The stream's length of a null string.
constexpr quint32 nullStringLength = 0xFFFFFFFF;
// A row is at least its text's and its icon's length prefixes.
constexpr qint64 smallestRowBytes = 4 + 4;
// An icon entry is at least its picture marker, its file name's length
// prefix, its size (two numbers), its mode and its state.
constexpr qint64 smallestIconEntryBytes = 4 + 4 + 8 + 4 + 4;
// The rows' pictures are small glyphs; a picture that claims more is not one.
constexpr int largestPictureSide = 256;
// The one icon kind our files hold: pictures kept in the file.
const char pixmapIconKey[] = "QPixmapIconEngine";

qint64 BytesLeft(const QDataStream &in)
{
    return in.device()->bytesAvailable();
}

// The length prefix of the next field fits the rest of the file and the
// largest field.
bool NextFieldFits(QDataStream &in, bool nullAllowed)
{
    char prefix[4];
    if (in.device()->peek(prefix, sizeof prefix) != qint64(sizeof prefix))
        return false;
    const quint32 length = qFromBigEndian<quint32>(prefix);
    if (nullAllowed && length == nullStringLength)
        return true;
    return length <= largestField && qint64(length) <= BytesLeft(in) - qint64(sizeof prefix);
}

// A count that the rest of the file can hold, each item taking at least
// itemBytes.
bool CountFits(const QDataStream &in, qint32 count, qint64 itemBytes)
{
    return in.status() == QDataStream::Ok && count >= 0 && count <= BytesLeft(in) / itemBytes;
}

// One length-prefixed block, whatever length it states; false when the
// file does not hold it whole.
bool ReadBlock(QDataStream &in, QByteArray &block)
{
    if (!NextFieldFits(in, false))
        return false;
    char *bytes = nullptr;
    uint length = 0;
    in.readBytes(bytes, length);
    const std::unique_ptr<char[]> owned(bytes);
    if (in.status() != QDataStream::Ok)
        return false;
    block = QByteArray(bytes, int(length));
    return true;
}

bool ReadString(QDataStream &in, QString &text)
{
    if (!NextFieldFits(in, true))
        return false;
    in >> text;
    return in.status() == QDataStream::Ok;
}

// A picture as the stream writes a pixmap: a marker, zero for none, then
// the picture in PNG.
bool ReadPixmap(QDataStream &in, QPixmap &pixmap)
{
    qint32 marker = 0;
    in >> marker;
    if (in.status() != QDataStream::Ok)
        return false;
    if (marker == 0) {
        pixmap = QPixmap();
        return true;
    }
    QImageReader reader(in.device(), "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > largestPictureSide || size.height() > largestPictureSide)
        return false;
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    pixmap = image.depth() == 1 ? QBitmap::fromImage(image) : QPixmap::fromImage(image);
    return true;
}

// An icon as the stream writes one: its kind, then for pictures kept in the
// file their count and each picture with its file name, size, mode and
// state. Any other kind would have the reader open other files or parse
// other formats: it is refused. An entry without a picture adds nothing:
// no picture is loaded from a path that an imported file names.
bool ReadIcon(QDataStream &in, QIcon &icon)
{
    QString kind;
    if (!ReadString(in, kind))
        return false;
    icon = QIcon();
    if (kind.isEmpty())
        return true;
    if (kind != QLatin1String(pixmapIconKey))
        return false;
    qint32 count = 0;
    in >> count;
    if (!CountFits(in, count, smallestIconEntryBytes))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        QPixmap pixmap;
        QString fileName;
        QSize size;
        quint32 mode = 0;
        quint32 state = 0;
        if (!ReadPixmap(in, pixmap) || !ReadString(in, fileName))
            return false;
        in >> size >> mode >> state;
        if (in.status() != QDataStream::Ok || mode > QIcon::Selected || state > QIcon::Off)
            return false;
        if (!pixmap.isNull())
            icon.addPixmap(pixmap, QIcon::Mode(mode), QIcon::State(state));
    }
    return true;
}

// The UTF-8 text of a block up to its first NUL byte.
QString TextOfBlock(const QByteArray &block)
{
    const int end = block.indexOf('\0');
    return QString::fromUtf8(end < 0 ? block : block.left(end));
}

bool ReadRows(QDataStream &in, QVector<Row> &rows)
{
    qint32 count = 0;
    in >> count;
    if (!CountFits(in, count, smallestRowBytes))
        return false;
    // Rows are only kept once all of them have been read: a count that the
    // file does not hold ends at the end of its data.
    QVector<Row> read;
    for (qint32 i = 0; i < count; ++i) {
        Row row;
        if (!ReadString(in, row.text) || !ReadIcon(in, row.icon))
            return false;
        if (!MacroEncoding::IsDelayText(row.text)) {
            QByteArray marker;
            if (!ReadBlock(in, marker))
                return false;
            row.type = marker == QByteArray(pressMarker, int(sizeof pressMarker)) ? 0 : 1;
        }
        read.append(row);
    }
    rows = read;
    return true;
}

} // namespace

bool Write(const QString &path, const QString &name, const QString &modeText, const QVector<Row> &rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    WritePadded(out, QByteArray(fileTag), tagBytes);
    WritePadded(out, name.toUtf8(), nameBytes);
    WritePadded(out, modeText.toUtf8(), modeBytes);
    out << qint32(rows.size());
    for (const Row &row : rows) {
        out << row.text << row.icon;
        if (!MacroEncoding::IsDelayText(row.text))
            out << (row.type == 1 ? releaseMarker : pressMarker);
    }
    // In a folder the user chose: nothing is touched but the file and the
    // temporaries killed exports of it left.
    QString reason;
    if (out.status() == QDataStream::Ok && FileSave::Save(path, bytes, FileSave::Mode::Binary, &reason))
        return true;
    qWarning("Macro export %s not written: %s", qPrintable(path), qPrintable(reason));
    return false;
}

ReadResult Read(const QString &path, Macro &macro)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    return Read(file, macro);
}

ReadResult Read(QIODevice &device, Macro &macro)
{
    QDataStream in(&device);
    in.setVersion(streamVersion);
    QByteArray tag, name, mode;
    if (!ReadBlock(in, tag) || !ReadBlock(in, name) || !ReadBlock(in, mode))
        return ReadResult::DamagedHeader;
    macro.tag = TextOfBlock(tag);
    macro.name = TextOfBlock(name);
    macro.modeText = TextOfBlock(mode);
    return ReadRows(in, macro.rows) ? ReadResult::Whole : ReadResult::DamagedRows;
}

} // namespace MacroExportFile
