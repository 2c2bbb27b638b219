/*
 * Maps macro names to .ini files in the macro folder and back, and writes those files. FilePath
 * returns an empty path for a name IsValid refuses, which stops WriteMacroFile before it touches
 * the disk.
 */
#include "core/MacroNames.h"

#include "core/AppPaths.h"
#include "core/FileSave.h"
#include "core/UserFolderTree.h"

#include <QDir>

#include <cstring>

namespace MacroNames {

QString Folder()
{
    return AppPaths::UserDir() + QLatin1Char('/') + QLatin1String(UserFolderTree::macroFolder);
}

bool IsValid(const QString &name)
{
    // The limit counts UTF-8 bytes, not characters, to match the record's fixed name field: ten
    // Chinese characters usually take 30 bytes.
    if (name.isEmpty() || name.toUtf8().size() > MacroRecord::nameBytes)
        return false;
    // Refused anywhere in the name, because List skips files containing "xml" and strips every
    // ".ini": a macro "a.inib" would be listed as "ab".
    if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("xml"))
        || name.contains(QLatin1String(".ini")))
        return false;
    for (const QChar ch : name) {
        // A separator would make the name point into another folder.
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString FilePath(const QString &name)
{
    if (!IsValid(name))
        return QString();
    return Folder() + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QStringList List()
{
    const QStringList files = QDir(Folder()).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    // Taken by value because remove() edits the string in place.
    for (QString file : files) {
        if (!file.contains(QLatin1String("xml")))
            names.append(file.remove(QStringLiteral(".ini")));
    }
    return names;
}

QString FromRecord(const MacroRecord &record)
{
    const char *bytes = reinterpret_cast<const char *>(record.name);
    // A name that fills the whole field has no terminating zero, so the search and the length both
    // stop at nameBytes.
    const void *zero = std::memchr(bytes, 0, MacroRecord::nameBytes);
    const int length = zero ? int(static_cast<const char *>(zero) - bytes) : MacroRecord::nameBytes;
    return QString::fromUtf8(bytes, length);
}

} // namespace MacroNames

bool WriteMacroFile(const QString &name, const QStringList &lines)
{
    const QString path = MacroNames::FilePath(name);
    if (path.isEmpty())
        return false;
    QByteArray text;
    for (const QString &line : lines)
        text += (line + QLatin1Char('\n')).toUtf8();
    QString reason;
    if (FileSave::Save(path, text, FileSave::Mode::Text, &reason))
        return true;
    // The caller sees only false; the reason goes to the log.
    qWarning("Macro file %s not written: %s", qPrintable(path), qPrintable(reason));
    return false;
}

bool WriteMacroFileLine(const QString &name, const QString &text)
{
    return WriteMacroFile(name, {text});
}
