/*
 * Writes the device image to its cache file only when the dump's cache name equals the selected
 * one, and reports a skipped save apart from a failed write.
 */
#include "core/OpenedDeviceCache.h"

#include "core/DeviceGlobals.h"
#include "core/DeviceImageCache.h"
#include "core/ImageLock.h"

#include <QDebug>

CacheSave SaveOpenedDeviceCache()
{
    const QString name = DumpCacheName();
    if (name.isEmpty() || name != SelectedCacheName()) {
        // No dump name is skipped silently; only a mismatch is logged.
        if (!name.isEmpty())
            qWarning() << "Image of" << name << "not saved: the opened device is" << SelectedCacheName();
        return CacheSave::NothingToSave;
    }
    return WriteDeviceCache(name, DeviceImageCopy()) ? CacheSave::Saved : CacheSave::NotWritten;
}
