#include "macro/MacroExportFile.h"

#include "core/MacroEncoding.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <memory>

namespace MacroExportFile {

const char *const fileTag = "Revoz";

namespace {

std::function<void(QSaveFile &)> beforeCommitHook;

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

// One length-prefixed block, whatever length it states; false when the
// stream does not hold it whole.
bool ReadBlock(QDataStream &in, QByteArray &block)
{
    char *bytes = nullptr;
    uint length = 0;
    in.readBytes(bytes, length);
    const std::unique_ptr<char[]> owned(bytes);
    if (in.status() != QDataStream::Ok)
        return false;
    block = QByteArray(bytes, int(length));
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
    if (in.status() != QDataStream::Ok || count < 0)
        return false;
    // Rows are only kept once all of them have been read: a count that the
    // file does not hold ends at the end of its data.
    QVector<Row> read;
    for (qint32 i = 0; i < count; ++i) {
        Row row;
        in >> row.text >> row.icon;
        if (in.status() != QDataStream::Ok)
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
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
    if (out.status() != QDataStream::Ok)
        file.cancelWriting();
    if (beforeCommitHook)
        beforeCommitHook(file);
    return file.commit();
}

void SetBeforeCommitHook(std::function<void(QSaveFile &)> hook)
{
    beforeCommitHook = std::move(hook);
}

ReadResult Read(const QString &path, Macro &macro)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    QDataStream in(&file);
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
