// Firmware upgrade entry points.

#include "HIDUsb.h"
#include "Library.h"

// False only for a null count, which the log shows as -1. An unusable image still returns true,
// with a count of 0.
bool UsbUpgradeC_FindBootDevices(const unsigned char *image, int length, int *count)
{
    Library &library = Library::Instance();
    library.log.Add("UsbUpgradeC_FindBootDevices", std::string(),
                    Library::Format("length=%d count=%d", length, count ? *count : -1));
    if (!count)
        return false;
    auto lock = library.Lock();
    *count = library.upgrade.CountBootDevices(image, length);
    return true;
}

bool UsbUpgrade_Start(const unsigned char *image, int length, UpgradeCallback callback, int timeout)
{
    Library &library = Library::Instance();
    library.log.Add("UsbUpgrade_Start", std::string(), Library::Format("length=%d timeout=%d", length, timeout));
    // The lock is handed on to Start, which may have to release it while it waits for the flashing
    // to end.
    auto lock = library.Lock();
    return library.upgrade.Start(lock, image, length, callback);
}
