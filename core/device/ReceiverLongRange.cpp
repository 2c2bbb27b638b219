/*
 * Checks that the device answers before switching the mode, so true means the switch was tried,
 * not that the receiver accepted it.
 */
#include "core/device/ReceiverLongRange.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "platform/hidusb/HIDUsb.h"

bool SendLongRangeMode(bool on)
{
    const QByteArray path = CurrentDevicePath();
    if (!CheckDeviceOnline(path))
        return false;
    (void)UsbFinderC_SetLongRangeMode(path.constData(), on ? 1 : 0);
    return true;
}
