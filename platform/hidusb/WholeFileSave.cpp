/*
 * Saves bytes under a path by writing a temporary beside it and renaming that over the target.
 * SaveWholeFile first refuses unsuitable targets, then clears old temporaries, opens a new one,
 * writes, syncs and renames. Each failure leaves through Refused or DroppedTemporary, which fill
 * in the reason and return false, so reason must point to a string.
 */
#include "WholeFileSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace {

// The program's own save (core's FileSave) names its temporaries the same
// way, "<file>" + marker + six letters or digits: the library cannot link
// core, and with one form no user's file beside a saved one is ever taken
// for a leftover of either.
const char temporaryMarker[] = ".veltrane-save-";
constexpr int temporaryRandomLength = 6;
const char temporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int temporaryNameTries = 16;

bool Refused(QString *reason, const QString &why)
{
    *reason = why;
    return false;
}

bool IsLeftTemporaryOf(const QString &name, const QString &savedName)
{
    const QString prefix = savedName + QLatin1String(temporaryMarker);
    if (name.size() != prefix.size() + temporaryRandomLength || !name.startsWith(prefix))
        return false;
    for (int i = prefix.size(); i < name.size(); ++i) {
        // isLetterOrNumber also accepts letters outside ASCII, which the temporaries' names never
        // hold, hence the bound at 0x80.
        if (name.at(i).unicode() >= 0x80 || !name.at(i).isLetterOrNumber())
            return false;
    }
    return true;
}

void RemoveLeftTemporaries(const QFileInfo &saved)
{
    QDir folder = saved.dir();
    // The pattern leaves out the saved name, whose own characters could act as wildcards;
    // IsLeftTemporaryOf makes the exact match.
    const QStringList names = folder.entryList({QLatin1Char('*') + QLatin1String(temporaryMarker) + QLatin1Char('*')},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive);
    for (const QString &name : names) {
        if (IsLeftTemporaryOf(name, saved.fileName()))
            folder.remove(name);
    }
}

bool OpenNewTemporary(QFile &temporary, const QString &path)
{
    for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
        QString name = path + QLatin1String(temporaryMarker);
        for (int i = 0; i < temporaryRandomLength; ++i)
            name += QLatin1Char(
                temporaryLetters[QRandomGenerator::global()->bounded(int(sizeof temporaryLetters - 1))]);
        temporary.setFileName(name);
        if (temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        // NewOnly fails on a name already taken, and only that is worth another try. exists()
        // follows links and is false for a dangling one, so isSymLink is asked too.
        if (!QFileInfo(name).exists() && !QFileInfo(name).isSymLink())
            return false;
    }
    return false;
}

bool DroppedTemporary(QFile &temporary, QString *reason, const QString &why)
{
    temporary.close();
    temporary.remove();
    return Refused(reason, why);
}

} // namespace

bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    const QFileInfo target(path);
    if (target.isSymLink())
        return Refused(reason, QStringLiteral("it is a symbolic link"));
    if (target.exists() && !target.isFile())
        return Refused(reason, QStringLiteral("it is not a regular file"));
    if (target.exists() && !target.isWritable())
        return Refused(reason, QStringLiteral("it is read-only"));
    RemoveLeftTemporaries(target);
    QFile temporary;
    if (!OpenNewTemporary(temporary, path))
        return Refused(reason, temporary.errorString());
    // The rename puts the temporary's permissions in place of the old file's, so they are copied
    // beforehand.
    if (target.exists())
        temporary.setPermissions(target.permissions());
    if (temporary.write(bytes) != bytes.size() || temporary.error() != QFileDevice::NoError) {
        return DroppedTemporary(temporary, reason,
                                temporary.error() != QFileDevice::NoError
                                    ? temporary.errorString()
                                    : QStringLiteral("the disk took only part of it"));
    }
    // Synced before the rename, so that after a crash the path cannot name a file whose data never
    // reached the disk.
    if (::fdatasync(temporary.handle()) != 0)
        return DroppedTemporary(temporary, reason, qt_error_string(errno));
    temporary.close();
    // std::rename replaces an existing target in one step, whereas QFile::rename refuses one.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        // Taken before remove(), which may change errno.
        const QString why = qt_error_string(errno);
        temporary.remove();
        return Refused(reason, why);
    }
    return true;
}
