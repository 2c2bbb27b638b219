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

bool RenameMacroFile(const QString &oldName, const QString &newName)
{
    const QString from = MacroNames::FilePath(oldName);
    const QString to = MacroNames::FilePath(newName);
    if (from.isEmpty() || to.isEmpty() || !QFileInfo::exists(from) || QFileInfo::exists(to)
        || !MacroSync::RenameBegins(oldName, newName))
        return false;
    const bool renamed = QFile::rename(from, to);
    MacroSync::RenameEnds(renamed);
    return renamed;
}

bool RemoveMacroFile(const QString &name)
{
    const QString path = MacroNames::FilePath(name);
    if (path.isEmpty() || !MacroSync::RemovalBegins(name))
        return false;
    // A file already gone counts as removed.
    const bool removed = QFile::remove(path) || !QFileInfo::exists(path);
    MacroSync::RemovalEnds(removed);
    return removed;
}
