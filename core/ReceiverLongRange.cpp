/*
 * Switches long-range mode on the current device if it is online; true means the command was
 * issued, since its result is discarded.
 */
#include "core/ReceiverLongRange.h"

#include "core/DeviceGlobals.h"
#include "core/DeviceWriters.h"
#include "platform/hidusb/HIDUsb.h"

bool SendLongRangeMode(bool on)
{
    const QByteArray path = CurrentDevicePath();
    if (!CheckDeviceOnline(path))
        return false;
    (void)UsbFinderC_SetLongRangeMode(path.constData(), on ? 1 : 0);
    return true;
}
