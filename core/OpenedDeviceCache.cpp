#include "OpenedDeviceCache.h"

#include "DeviceGlobals.h"
#include "DeviceImageCache.h"
#include "ImageLock.h"

#include <QDebug>

bool SaveOpenedDeviceCache()
{
    const QString name = DumpCacheName();
    if (name.isEmpty() || name != SelectedCacheName()) {
        if (!name.isEmpty())
            qWarning() << "Image of" << name << "not saved: the opened device is" << SelectedCacheName();
        return false;
    }
    WriteDeviceCache(name, DeviceImageCopy());
    return true;
}
