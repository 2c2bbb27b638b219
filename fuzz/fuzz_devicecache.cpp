// The image cache of a device, as the pages read it while the mouse is
// offline: any bytes in <UserDir>/Device_Info/<name>.

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/DeviceImageCache.h"

namespace {

const QString name = DeviceCacheName(0x25, 0x19);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::UseSandbox();
    QDir().mkpath(QFileInfo(DeviceCachePath(name)).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The cache has one name per device, so it is written in place.
    QFile file(DeviceCachePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();
    FlashDataMap image;
    ReadDeviceCache(name, &image);
    return 0;
}
