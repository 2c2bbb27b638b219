#pragma once

#include <QIcon>
#include <QString>
#include <QVector>

class QIODevice;

// The file a macro is exported to and imported from, a QDataStream of
// version Qt_5_6: three length-prefixed blocks (the tag "Revoz" in 12
// bytes, the name in 48 UTF-8 bytes, the cycle mode as decimal text in 12,
// each NUL padded), the number of rows, then each row's text, its icon and,
// for a key row, its press marker (a string block "0" or "1").
namespace MacroExportFile {

struct Row
{
    QString text;
    QIcon icon;
    int type = 0; // 1 a released key, 0 anything else
};

struct Macro
{
    QString tag;
    QString name;
    QString modeText;
    QVector<Row> rows;
};

extern const char *const fileTag;

// Writes the file whole or not at all: a failed write keeps an earlier file
// at the path unchanged.
[[nodiscard]] bool Write(const QString &path, const QString &name, const QString &modeText,
                         const QVector<Row> &rows);

enum class ReadResult {
    Unreadable,     // the file cannot be opened
    DamagedHeader,  // a leading block is not there whole
    DamagedRows,    // the header is whole (tag, name, modeText set), a row is not
    Whole,
};

// Reads the whole file before anything is taken from it; rows are set only
// when every row was read whole. The tag is not judged here. A length or
// count that the rest of the file cannot hold, or that no file of ours
// comes near, makes the file damaged before anything is set aside for it.
ReadResult Read(const QString &path, Macro &macro);
// The same from an open device, read from its current position.
ReadResult Read(QIODevice &device, Macro &macro);

} // namespace MacroExportFile
