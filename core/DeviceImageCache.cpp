/*
 * Keeps a device's flash image in a file of its own and reads it back. The ids give the file name,
 * and the user folder gives the path. The content is a QDataStream byte block, a 32-bit length
 * followed by the raw bytes of the struct, so a change to the layout of FlashDataMap changes what
 * the files mean. Writing goes through QSaveFile, which replaces the earlier file only on commit.
 */
#include "core/DeviceImageCache.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include "core/AppPaths.h"

namespace {

std::function<void(QSaveFile &)> beforeCommitHook;

QString HexId(quint8 id)
{
    // Two digits, padded with a zero: 5 gives "05", 171 gives "AB".
    return QStringLiteral("%1").arg(id, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString DeviceCacheName(quint8 cid, quint8 mid)
{
    // Ids 0x01 and 0x2C give "Device_CID01_MID2C.bin".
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
    QSaveFile file(DeviceCachePath(name));
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("Device cache %s not written: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
        return false;
    }
    QDataStream stream(&file);
    stream.writeBytes(reinterpret_cast<const char *>(&image), uint(sizeof image));
    // After cancelWriting, commit() drops the temporary and returns false, so a failed stream ends
    // in the warning below and the earlier file stays.
    if (stream.status() != QDataStream::Ok)
        file.cancelWriting();
    if (beforeCommitHook)
        beforeCommitHook(file);
    if (file.commit())
        return true;
    qWarning("Device cache %s not written: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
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
    // Filled first and copied out only when complete, so *out keeps its value on a refusal.
    FlashDataMap image;
    if (stream.status() != QDataStream::Ok || count < sizeof image || available < qint64(count)
        || stream.readRawData(reinterpret_cast<char *>(&image), int(sizeof image)) != int(sizeof image)) {
        qWarning("Device cache %s refused: it holds no whole image", qPrintable(file.fileName()));
        return false;
    }
    *out = image;
    return true;
}

void SetDeviceCacheBeforeCommitHook(std::function<void(QSaveFile &)> hook)
{
    beforeCommitHook = std::move(hook);
}
