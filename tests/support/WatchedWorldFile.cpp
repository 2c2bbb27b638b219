/*
 * Keeps a world file in a temporary folder, names it in VELTRANE_SIM_WORLD and rewrites it in the
 * ways editors save, which differ in whether the path gets a new file and whether it is missing
 * for a moment.
 */
#include "WatchedWorldFile.h"

#include <QFile>
#include <QSaveFile>

#include <unistd.h>

WatchedWorldFile::WatchedWorldFile(const QByteArray &json) : path(folder.filePath(QStringLiteral("World.json")))
{
    if (!Write(json))
        qWarning("Cannot write the world file %s", qPrintable(path));
    qputenv("VELTRANE_SIM_WORLD", path.toLocal8Bit());
}

WatchedWorldFile::~WatchedWorldFile() = default;

bool WatchedWorldFile::Write(const QByteArray &json, Save save) const
{
    if (save == Save::RenameKeepingTheOld) {
        // The old file lives on under a second name, as a backup does.
        const QByteArray backup = QFile::encodeName(path + QStringLiteral(".orig"));
        // link() fails when the second name exists, so the backup of an earlier save has to go
        // first.
        QFile::remove(QFile::decodeName(backup));
        if (::link(QFile::encodeName(path).constData(), backup.constData()) != 0)
            return false;
    }
    if (save == Save::Rename || save == Save::RenameKeepingTheOld) {
        // QSaveFile writes to a temporary file and renames it over path in commit().
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.commit();
    }
    if (save == Save::DeleteAndCreate && !QFile::remove(path))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(json) == json.size();
}
