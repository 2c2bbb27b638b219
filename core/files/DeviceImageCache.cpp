/*
 * Saves an image as its raw memory behind a byte count and gives it back only when all of it could
 * be read. Writer and reader both take the length from sizeof, so the struct's layout is the file
 * format: if the struct grows, older files are refused as too short, but fields reordered within
 * the same size would be read wrongly without notice.
 */
#include "core/files/DeviceImageCache.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/files/AppPaths.h"
#include "core/files/FileSave.h"

namespace {

QString HexId(quint8 id)
{
    // Padded to two digits, so 5 gives "05" and 171 gives "AB".
    return QStringLiteral("%1").arg(id, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString DeviceCacheName(quint8 cid, quint8 mid)
{
    return QStringLiteral("Device_CID") + HexId(cid) + QStringLiteral("_MID") + HexId(mid) + QStringLiteral(".bin");
}

QString DeviceCachePath(const QString &name)
{
    return AppPaths::UserDir() + QStringLiteral("/Device_Info/") + name;
}

bool WriteDeviceCache(const QString &name, const FlashDataMap &image)
{
    if (name.isEmpty())
        return false;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.writeBytes(reinterpret_cast<const char *>(&image), uint(sizeof image));
    const QString path = DeviceCachePath(name);
    // The folder start-up made may have gone since.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString reason;
    if (FileSave::Save(path, bytes, FileSave::Mode::Binary, &reason))
        return true;
    qWarning("Device cache %s not written: %s", qPrintable(path), qPrintable(reason));
    return false;
}

bool ReadDeviceCache(const QString &name, FlashDataMap *out)
{
    if (!out || name.isEmpty())
        return false;
    QFile file(DeviceCachePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&file);
    quint32 count = 0;
    stream >> count;
    // The whole claimed block must be there, as QDataStream::readBytes
    // demands; only its first image-sized part is used.
    const qint64 available = file.size() - qint64(sizeof count);
    // Filled as a local first, so a read that breaks off part way never reaches *out.
    FlashDataMap image;
    // A file of under four bytes already fails the stream status. A count of 10,460 needs at least
    // 10,464 bytes in the file, the count's own four included.
    if (stream.status() != QDataStream::Ok || count < sizeof image || available < qint64(count)
        || stream.readRawData(reinterpret_cast<char *>(&image), int(sizeof image)) != int(sizeof image)) {
        qWarning("Device cache %s refused: it holds no whole image", qPrintable(file.fileName()));
        return false;
    }
    *out = image;
    return true;
}
