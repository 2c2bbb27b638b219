#include "core/files/FileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

FileSave::BeforeCommitHook beforeCommitHook;

const char temporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A name that is taken is drawn anew; a folder that refuses this many holds
// something else than a clash.
constexpr int temporaryNameTries = 16;

bool Refuse(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

bool IsTemporaryLetter(QChar ch)
{
    return ch.unicode() < 0x80 && ch.isLetterOrNumber();
}

// The name of the file a temporary of ours was made for ("a.ini" for
// "a.ini" + marker + "Ab12Cd"); the empty text for any other name.
QString TemporaryTarget(const QString &fileName)
{
    const QLatin1String marker(FileSave::temporaryMarker);
    const int at = fileName.size() - FileSave::temporaryRandomLength - marker.size();
    if (at <= 0 || !fileName.midRef(at).startsWith(marker))
        return QString();
    for (int i = fileName.size() - FileSave::temporaryRandomLength; i < fileName.size(); ++i) {
        if (!IsTemporaryLetter(fileName.at(i)))
            return QString();
    }
    return fileName.left(at);
}

QString NewTemporaryPath(const QString &path)
{
    QString temporary = path + QLatin1String(FileSave::temporaryMarker);
    for (int i = 0; i < FileSave::temporaryRandomLength; ++i)
        temporary += QLatin1Char(
            temporaryLetters[QRandomGenerator::global()->bounded(int(sizeof temporaryLetters - 1))]);
    return temporary;
}

// Makes a temporary beside path that no other file had: made new, never
// opened over something that was there.
bool OpenTemporary(QFile &temporary, const QString &path, FileSave::Mode mode, QString *why)
{
    // Unbuffered: a short write shows here, not in a flush whose failure
    // nothing would hold against the rename that follows.
    QIODevice::OpenMode openMode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    if (mode == FileSave::Mode::Text)
        openMode |= QIODevice::Text;
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        temporary.setFileName(NewTemporaryPath(path));
        if (temporary.open(openMode))
            return true;
        const QFileInfo taken(temporary.fileName());
        if (!taken.exists() && !taken.isSymLink())
            break;
    }
    *why = temporary.errorString();
    return false;
}

// A save that failed takes its temporary with it.
bool DropTemporary(QFile &temporary, QString *reason, const QString &why)
{
    temporary.close();
    temporary.remove();
    return Refuse(reason, why);
}

bool CommitTemporary(QFile &temporary, const QString &path, QString *reason)
{
    if (::fdatasync(temporary.handle()) != 0)
        return DropTemporary(temporary, reason, qt_error_string(errno));
    temporary.close();
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString why = qt_error_string(errno);
        temporary.remove();
        return Refuse(reason, why);
    }
    return true;
}

} // namespace

namespace FileSave {

bool Save(const QString &path, const QByteArray &bytes, Mode mode, QString *reason)
{
    const QFileInfo target(path);
    // A link would carry the write out of the folder it seems to be in.
    if (target.isSymLink())
        return Refuse(reason, QStringLiteral("it is a symbolic link"));
    if (target.exists() && !target.isFile())
        return Refuse(reason, QStringLiteral("it is not a regular file"));
    if (target.exists() && !target.isWritable())
        return Refuse(reason, QStringLiteral("it is read-only"));
    const QString name = target.fileName();
    RemoveLeftTemporaries(target.absolutePath(), [&name](const QString &saved) { return saved == name; });

    QFile temporary;
    QString why;
    if (!OpenTemporary(temporary, path, mode, &why))
        return Refuse(reason, why);
    if (target.exists())
        temporary.setPermissions(target.permissions());
    if (temporary.write(bytes) != bytes.size() || temporary.error() != QFileDevice::NoError) {
        return DropTemporary(temporary, reason,
                             temporary.error() != QFileDevice::NoError
                                 ? temporary.errorString()
                                 : QStringLiteral("the disk took only part of it"));
    }
    if (beforeCommitHook && !beforeCommitHook(path))
        return DropTemporary(temporary, reason, QStringLiteral("failed before the commit"));
    return CommitTemporary(temporary, path, reason);
}

void RemoveLeftTemporaries(const QString &folder, const std::function<bool(const QString &savedFile)> &savedFile)
{
    QDir dir(folder);
    const QStringList names =
        dir.entryList({QLatin1Char('*') + QLatin1String(temporaryMarker) + QLatin1Char('*')},
                      QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::CaseSensitive);
    for (const QString &name : names) {
        const QString saved = TemporaryTarget(name);
        if (!saved.isEmpty() && savedFile(saved) && !dir.remove(name))
            qWarning("Could not remove %s, left by an interrupted save", qPrintable(dir.filePath(name)));
    }
}

void SetBeforeCommitHook(BeforeCommitHook hook)
{
    beforeCommitHook = std::move(hook);
}

} // namespace FileSave
