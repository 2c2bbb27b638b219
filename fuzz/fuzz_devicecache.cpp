// The image cache of a device, as the pages read it while the mouse is
// offline: any bytes in <UserDir>/Device_Info/<name>.

#include "FuzzSupport.h"

#include <QDir>
#include <QFileInfo>

#include "core/files/DeviceImageCache.h"

namespace {

const QString name = DeviceCacheName(0x25, 0x19);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartCoreApplication(argc, argv);
    QDir().mkpath(QFileInfo(DeviceCachePath(name)).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The cache has one name per device, so it is written in place.
    if (!FuzzSupport::WriteInput(DeviceCachePath(name), data, size))
        return 0;
    FlashDataMap image;
    ReadDeviceCache(name, &image);
    return 0;
}
