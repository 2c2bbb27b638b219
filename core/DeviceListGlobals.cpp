#include "core/DeviceListGlobals.h"

QList<DeviceAllInfo> cardDevices;
QList<DeviceAllInfo> scannedDevices;

QStringList usbPidList;
QStringList wirelessPidList;
QStringList wireless2PidList;
QStringList wireless4PidList;
QStringList wireless8PidList;

OnlineAddressReport listOnlineAddressBuffer = {};

bool duplicateDevicesFound = false;

void RemoveDeviceEntry(QList<DeviceAllInfo> &list, int index)
{
    if (index >= 0 && index < list.size())
        list.removeAt(index);
}
