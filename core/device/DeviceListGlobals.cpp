/*
 * Holds the device list's shared values and gathers the configured product ids. ReceiverPidList
 * ties a rate class to its list, and ConfiguredProductIds walks the configuration keys, asking a
 * lookup function for the list under each one. The overload without arguments supplies a lookup
 * over the lists in memory.
 */
#include "core/device/DeviceListGlobals.h"

#include "core/protocol/DeviceKinds.h"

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
    // This checks only the number of lists; reordering receiverRateClasses needs the same
    // reordering above.
    static_assert(std::size(lists) == receiverRateClasses.size(), "one list per receiver rate class");
    for (size_t i = 0; i < receiverRateClasses.size(); ++i) {
        if (receiverRateClasses[i] == rateClass)
            return lists[i];
    }
    return nullptr;
}

QStringList ConfiguredProductIds(const std::function<QStringList(const QString &key)> &listUnder)
{
    QStringList keys = {QStringLiteral("USB_PID")};
    for (const int rateClass : receiverRateClasses)
        keys.append(ReceiverProductIdKey(rateClass));
    QStringList ids;
    // Duplicates stay: an id listed under two keys appears twice in the result.
    for (const QString &key : qAsConst(keys)) {
        for (const QString &id : listUnder(key)) {
            if (!id.isEmpty())
                ids.append(id);
        }
    }
    return ids;
}

QStringList ConfiguredProductIds()
{
    return ConfiguredProductIds([](const QString &key) {
        for (const int rateClass : receiverRateClasses) {
            // The class comes from receiverRateClasses itself, so ReceiverPidList finds a list and
            // the pointer can be dereferenced.
            if (key == ReceiverProductIdKey(rateClass))
                return *ReceiverPidList(rateClass);
        }
        return usbPidList;
    });
}

bool duplicateDevicesFound = false;

void RemoveDeviceEntry(QList<DeviceAllInfo> &list, int index)
{
    if (index >= 0 && index < list.size())
        list.removeAt(index);
}
