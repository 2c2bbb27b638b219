/*
 * Defines shared lists and flags of the device list, with a lookup from rate class to PID list and
 * a removal that checks its index.
 */
#include "core/DeviceListGlobals.h"

#include <iterator>

QList<DeviceAllInfo> cardDevices;
QList<DeviceAllInfo> scannedDevices;

QStringList usbPidList;
QStringList wirelessPidList;
QStringList wireless2PidList;
QStringList wireless4PidList;
QStringList wireless8PidList;

OnlineAddressReport listOnlineAddressBuffer = {};

QStringList *ReceiverPidList(int rateClass)
{
    // In the order of receiverRateClasses.
    static QStringList *const lists[] = {&wirelessPidList, &wireless2PidList, &wireless4PidList, &wireless8PidList};
    // Checks the length only. The order of the two arrays must be kept equal by hand, since the
    // loop pairs them by position.
    static_assert(std::size(lists) == receiverRateClasses.size(), "one list per receiver rate class");
    for (size_t i = 0; i < receiverRateClasses.size(); ++i) {
        if (receiverRateClasses[i] == rateClass)
            return lists[i];
    }
    // An unknown rate class gives null, which the caller has to test.
    return nullptr;
}

bool duplicateDevicesFound = false;

void RemoveDeviceEntry(QList<DeviceAllInfo> &list, int index)
{
    if (index >= 0 && index < list.size())
        list.removeAt(index);
}
