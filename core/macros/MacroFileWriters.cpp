/*
 * Turns macro lines into bytes and changes files of the macro folder only after MacroSync has
 * noted what is about to happen. The writers first resolve names to paths and give up on an empty
 * one, then make the begin call, then touch the file. The end call settles the note by the
 * outcome; a failed user's write or copy returns without it.
 */
#include "core/macros/MacroFileWriters.h"

#include "core/files/FileSave.h"
#include "core/macros/MacroNames.h"
#include "core/macros/MacroSync.h"

#include <QFile>
#include <QFileInfo>

namespace {

QByteArray MacroFileText(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += (line + QLatin1Char('\n')).toUtf8();
    return text;
}

// The file alone: the sync record is its callers'.
bool ReplaceMacroFileText(const QString &path, const QByteArray &text)
{
    // A file that holds the text already is left as it is: the button page
    // asks for the files of the mouse's macros at every refresh.
    QFile current(path);
    // Text mode may store a line end as two bytes, so a file of the same text can be larger by one
    // byte per line end: "254" with its line end is 4 bytes here and up to 5 on disk. A file
    // beyond that cannot match and is not read.
    if (current.open(QIODevice::ReadOnly | QIODevice::Text) && current.size() <= text.size() + text.count('\n')
        && current.readAll() == text)
        return true;
    QString reason;
    if (FileSave::Save(path, text, FileSave::Mode::Text, &reason))
        return true;
    qWarning("Macro file %s not written: %s", qPrintable(path), qPrintable(reason));
    return false;
}

} // namespace

bool WriteMacroFile(const QString &name, const QStringList &lines)
{
    const QString path = MacroNames::FilePath(name);
    if (path.isEmpty())
        return false;
    const QByteArray text = MacroFileText(lines);
    // The new content leaves the program's copies before the file takes it, so a kill in between
    // cannot leave the user's text counted as the program's.
    if (!MacroSync::UsersWriteBegins(name, MacroSync::TextContent(text)) || !ReplaceMacroFileText(path, text))
        return false;
    MacroSync::UsersWriteEnds(name);
    return true;
}

bool WriteMacroFileFromRecord(const QString &name, const QStringList &lines)
{
    const QString path = MacroNames::FilePath(name);
    if (path.isEmpty())
        return false;
    const QByteArray text = MacroFileText(lines);
    const QByteArray content = MacroSync::TextContent(text);
    if (!MacroSync::RecordWriteBegins(name, content))
        return false;
    // The begin call noted the new content beside the standing one, if that was the program's
    // copy, so the note fits the file before and after this step. The end call runs on failure
    // too, to take the unused content out again.
    const bool written = ReplaceMacroFileText(path, text);
    MacroSync::RecordWriteEnds(name, content, written);
    return written;
}

bool CopyMacroFile(const QString &name, const QString &copyName)
{
    const QString from = MacroNames::FilePath(name);
    const QString to = MacroNames::FilePath(copyName);
    if (from.isEmpty() || to.isEmpty() || MacroNames::Taken(copyName))
        return false;
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // On a read error readAll returns what it got so far, so without this check a cut-off macro
    // could be saved as the copy.
    if (file.error() != QFileDevice::NoError)
        return false;
    if (!MacroSync::UsersWriteBegins(copyName, MacroSync::FileContent(name)))
        return false;
    QString reason;
    if (!FileSave::Save(to, bytes, FileSave::Mode::Binary, &reason)) {
        qWarning("Macro file %s not copied to %s: %s", qPrintable(from), qPrintable(to), qPrintable(reason));
        return false;
    }
    MacroSync::UsersWriteEnds(copyName);
    return true;
}

bool WriteMacroFileLine(const QString &name, const QString &text)
{
    return WriteMacroFile(name, {text});
}

namespace {

// The end of a rename or removal the store refused stays in the record, to
// be finished by the file at the next change or start.
void EndRefused(const char *what, const QString &name)
{
    qWarning("The %s of macro %s stays to be finished in the sync record", what, qPrintable(name));
}

} // namespace

FileChange RenameMacroFile(const QString &oldName, const QString &newName)
{
    const QString from = MacroNames::FilePath(oldName);
    const QString to = MacroNames::FilePath(newName);
    if (from.isEmpty() || to.isEmpty() || !QFileInfo::exists(from) || QFileInfo::exists(to))
        return FileChange::FileNotChanged;
    if (!MacroSync::RenameBegins(oldName, newName))
        return FileChange::RecordNotKept;
    const bool renamed = QFile::rename(from, to);
    if (!MacroSync::RenameEnds(renamed))
        EndRefused("rename", oldName);
    return renamed ? FileChange::Done : FileChange::FileNotChanged;
}

FileChange RemoveMacroFile(const QString &name)
{
    const QString path = MacroNames::FilePath(name);
    if (path.isEmpty())
        return FileChange::FileNotChanged;
    if (!MacroSync::RemovalBegins(name))
        return FileChange::RecordNotKept;
    // A file already gone counts as removed.
    const bool removed = QFile::remove(path) || !QFileInfo::exists(path);
    // When removed is false, this puts back the button facts that RemovalBegins had turned into
    // waiting resets.
    if (!MacroSync::RemovalEnds(removed))
        EndRefused("removal", name);
    return removed ? FileChange::Done : FileChange::FileNotChanged;
}
