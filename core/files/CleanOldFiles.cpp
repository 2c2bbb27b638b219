/*
 * Goes through a folder's direct entries and deletes files by their last modification time, all
 * measured against one moment.
 */
#include "core/files/CleanOldFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 secondsPerDay = 86400;
constexpr qint64 keptDays = 7;
}

void CleanOldFiles(const QString &folder)
{
    CleanOldFiles(folder, QDateTime::currentDateTime());
}

void CleanOldFiles(const QString &folder, const QDateTime &now)
{
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    const QFileInfoList entries = QDir(folder).entryInfoList();
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            continue;
        const qint64 modified = entry.lastModified().toSecsSinceEpoch();
        if (modified > nowSeconds)
            continue;
        // The division drops the remainder: a file aged 7 days and 23 hours gives 7 and stays;
        // removal starts at 8 full days, 691200 seconds.
        if ((nowSeconds - modified) / secondsPerDay > keptDays)
            QFile::remove(entry.absoluteFilePath());
    }
}
