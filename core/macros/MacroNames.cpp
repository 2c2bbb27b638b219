/*
 * Decides which names may become macro files and builds, lists and numbers those names. IsValid is
 * the gate for FilePath, List and CopyName, so a listed name passes the same rules as a typed one.
 * CopyName and ExistingCopy both build names with CopyCandidate, which is why a copy is found
 * again even when its base was cut.
 */
#include "core/macros/MacroNames.h"

#include "core/files/AppPaths.h"
#include "core/files/FileSave.h"
#include "core/files/UserFolderTree.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

namespace MacroNames {

namespace {
const char macroFileSuffix[] = ".ini";
} // namespace

QString Folder()
{
    return AppPaths::UserDir() + QLatin1Char('/') + QLatin1String(UserFolderTree::macroFolder);
}

bool IsValid(const QString &name)
{
    // The limit counts UTF-8 bytes, not characters: 16 letters of two bytes each make 32 and are
    // refused.
    if (name.isEmpty() || name.toUtf8().size() > MacroRecord::nameBytes)
        return false;
    if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("xml"))
        || name.contains(QLatin1String(".ini")))
        return false;
    for (const QChar ch : name) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString FilePath(const QString &name)
{
    if (!IsValid(name))
        return QString();
    const QString path = Folder() + QLatin1Char('/') + name + QLatin1String(macroFileSuffix);
    return QFileInfo(path).isSymLink() ? QString() : path;
}

bool Taken(const QString &name)
{
    // exists follows a link and is false when its target is gone, so the link itself is asked
    // about too.
    const QFileInfo file(Folder() + QLatin1Char('/') + name + QLatin1String(macroFileSuffix));
    return file.exists() || file.isSymLink();
}

QStringList List()
{
    const QStringList files =
        QDir(Folder()).entryList({QStringLiteral("*") + QLatin1String(macroFileSuffix)},
                                 QDir::Files | QDir::NoSymLinks | QDir::CaseSensitive, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString &file : files) {
        const QString name = file.chopped(int(qstrlen(macroFileSuffix)));
        if (IsValid(name))
            names.append(name);
    }
    return names;
}

void RemoveSaveLeftovers()
{
    FileSave::RemoveLeftTemporaries(Folder(), [](const QString &savedFile) {
        return savedFile.endsWith(QLatin1String(macroFileSuffix));
    });
}

namespace {

// The copy's name of that number: the name cut, by whole characters, so
// that it still fits a record with the number.
QString CopyCandidate(const QString &name, int number)
{
    const QString suffix = QStringLiteral(" (%1)").arg(number);
    QString base = name;
    // The number's suffix is kept whole and the base pays for it: " (2)" takes 4 bytes, so 28
    // ASCII letters are cut to 26. A surrogate pair goes as one, since half of it is no character.
    while (!base.isEmpty() && (base + suffix).toUtf8().size() > MacroRecord::nameBytes)
        base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base + suffix;
}

} // namespace

QString CopyName(const QString &name, const std::function<bool(const QString &)> &inUse)
{
    // There is no highest number: the search ends only when inUse returns false for a valid
    // candidate.
    for (int number = 2;; ++number) {
        const QString candidate = CopyCandidate(name, number);
        if (IsValid(candidate) && !inUse(candidate))
            return candidate;
    }
}

QString ExistingCopy(const QString &name, const std::function<bool(const QString &)> &holds)
{
    // Nine digits at most keep the number within an int.
    static const QRegularExpression copySuffix(QStringLiteral(" \\(([0-9]{1,9})\\)$"));
    for (const QString &listed : List()) {
        const QRegularExpressionMatch match = copySuffix.match(listed);
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        // Building the name again rejects look-alikes: "a (02)" reads as 2, but the copy's name is
        // "a (2)". The caller's test runs last, only for real matches.
        if (number >= 2 && listed == CopyCandidate(name, number) && holds(listed))
            return listed;
    }
    return QString();
}

QString FromRecord(const MacroRecord &record)
{
    const char *bytes = reinterpret_cast<const char *>(record.name);
    // A name that fills the field has no closing zero, so the search and the length stop at the
    // field's end.
    const void *zero = std::memchr(bytes, 0, MacroRecord::nameBytes);
    const int length = zero ? int(static_cast<const char *>(zero) - bytes) : MacroRecord::nameBytes;
    return QString::fromUtf8(bytes, length);
}

} // namespace MacroNames
