#include "core/macros/MacroNames.h"

#include "core/files/AppPaths.h"
#include "core/files/FileSave.h"
#include "core/files/UserFolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString CopyName(const QString &name, const std::function<bool(const QString &)> &inUse)
{
    for (int number = 2;; ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        QString base = name;
        while (!base.isEmpty() && (base + suffix).toUtf8().size() > MacroRecord::nameBytes)
            base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
        const QString candidate = base + suffix;
        if (IsValid(candidate) && !inUse(candidate))
            return candidate;
    }
}

QString FromRecord(const MacroRecord &record)
{
    const char *bytes = reinterpret_cast<const char *>(record.name);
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
    // A file that holds the text already is left as it is: the button page
    // asks for the files of the mouse's macros at every refresh.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly | QIODevice::Text) && current.size() <= text.size() + lines.size()
        && current.readAll() == text)
        return true;
    QString reason;
    if (FileSave::Save(path, text, FileSave::Mode::Text, &reason))
        return true;
    qWarning("Macro file %s not written: %s", qPrintable(path), qPrintable(reason));
    return false;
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
    QString reason;
    if (FileSave::Save(to, bytes, FileSave::Mode::Binary, &reason))
        return true;
    qWarning("Macro file %s not copied to %s: %s", qPrintable(from), qPrintable(to), qPrintable(reason));
    return false;
}

bool WriteMacroFileLine(const QString &name, const QString &text)
{
    return WriteMacroFile(name, {text});
}
