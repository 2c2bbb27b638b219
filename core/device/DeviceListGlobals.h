#pragma once

// The device list's program-wide values that core's scan and card check
// read and write. All of them belong to the GUI thread: the list's hot-plug
// callback, its cards, and the dialogs that read them all run there, so none
// takes a lock. The page's own values are in shell/DeviceListValues.h.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/device/DeviceAllInfo.h"
#include "platform/hidusb/HIDUsbTypes.h"

// The devices that have cards, in card order: the card number is the index.
extern QList<DeviceAllInfo> cardDevices;
// Every device of the last scan, in scan order, receiver twins of a cabled
// model included.
extern QList<DeviceAllInfo> scannedDevices;

// Option/USB_PID and the four wireless PID lists as the last scan read them.
extern QStringList usbPidList;
extern QStringList wirelessPidList;
extern QStringList wireless2PidList;
extern QStringList wireless4PidList;
extern QStringList wireless8PidList;
// The wireless list of a receiver rate class (1, 2, 4, 8: wirelessPidList ..
// wireless8PidList); nullptr for any other.
QStringList *ReceiverPidList(int rateClass);

// The configured product ids: the non-empty items of the USB_PID list, then
// of the receiver lists in receiverRateClasses order. listUnder gives the
// list kept under a configuration key ("USB_PID", ReceiverProductIdKey).
QStringList ConfiguredProductIds(const std::function<QStringList(const QString &key)> &listUnder);
// The same from the lists the last scan read: usbPidList and the receiver
// lists.
QStringList ConfiguredProductIds();

// Where the list's online-address reports land: byte 6 is 1 while the mouse
// answers, bytes 7 to 9 the paired address.
extern OnlineAddressReport listOnlineAddressBuffer;

// Set by the last card rebuild when two devices of one model share a kind of
// connection; no cards are built then.
extern bool duplicateDevicesFound;

// Removes the record at index; an index outside the list does nothing.
void RemoveDeviceEntry(QList<DeviceAllInfo> &list, int index);
