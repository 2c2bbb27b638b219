// The image cache of a device, as the pages read it while the mouse is
// offline: any bytes in <UserDir>/Device_Info/<name>.

#include "FuzzSandbox.h"

#include <QDir>
#include <QFileInfo>

#include "core/DeviceImageCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString name = [] {
        FuzzSandbox::Home();
        const QString cacheName = DeviceCacheName(0x25, 0x19);
        QDir().mkpath(QFileInfo(DeviceCachePath(cacheName)).path());
        return cacheName;
    }();
    if (!FuzzSandbox::WriteInput(DeviceCachePath(name), data, size))
        return 0;
    FlashDataMap image;
    ReadDeviceCache(name, &image);
    return 0;
}
