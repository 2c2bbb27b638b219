#pragma once

#include "HIDUsb.h"

// Firmware flashing of boot-mode devices. The simulated world has no device
// in boot mode yet, so nothing is found and every start is refused; the
// two entry points keep their final shape (image with its length, callback
// from a library thread) so the flashing can be filled in here alone.
class UpgradeService
{
public:
    int CountBootDevices(const unsigned char *image, int length);
    bool Start(const unsigned char *image, int length, UpgradeCallback callback, int timeout);
};
