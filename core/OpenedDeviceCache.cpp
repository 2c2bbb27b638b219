#include "core/OpenedDeviceCache.h"

#include "core/DeviceGlobals.h"
#include "core/DeviceImageCache.h"
#include "core/ImageLock.h"

#include <QDebug>

bool SaveOpenedDeviceCache()
{
    const QString name = DumpCacheName();
    if (name.isEmpty() || name != SelectedCacheName()) {
        if (!name.isEmpty())
            qWarning() << "Image of" << name << "not saved: the opened device is" << SelectedCacheName();
        return false;
    }
    return WriteDeviceCache(name, DeviceImageCopy());
}
