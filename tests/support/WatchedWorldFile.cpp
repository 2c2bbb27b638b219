#include "WatchedWorldFile.h"

#include <QSaveFile>

WatchedWorldFile::WatchedWorldFile(const QByteArray &json) : path(folder.filePath(QStringLiteral("World.json")))
{
    if (!Write(json))
        qWarning("Cannot write the world file %s", qPrintable(path));
    qputenv("VELTRANE_SIM_WORLD", path.toLocal8Bit());
}

WatchedWorldFile::~WatchedWorldFile() = default;

bool WatchedWorldFile::Write(const QByteArray &json) const
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.commit();
}
