/*
 * Writes the opened device's image to its cache file when the last dump's cache name matches the
 * selected one.
 */
#include "core/device/OpenedDeviceCache.h"

#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/ImageLock.h"

#include <QDebug>

CacheSave SaveOpenedDeviceCache()
{
    const QString name = DumpCacheName();
    if (name.isEmpty() || name != SelectedCacheName()) {
        if (!name.isEmpty())
            qWarning() << "Image of" << name << "not saved: the opened device is" << SelectedCacheName();
        return CacheSave::NothingToSave;
    }
    // The copy's lock is already released when the file is written.
    return WriteDeviceCache(name, DeviceImageCopy()) ? CacheSave::Saved : CacheSave::NotWritten;
}
