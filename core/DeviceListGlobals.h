#pragma once

// The device list's program-wide values. All of them belong to the GUI
// thread: the list's hot-plug callback, its cards, and the dialogs that read
// them (pairing, repair) all run there, so none takes a lock.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/DeviceAllInfo.h"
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

// Where the list's online-address reports land: byte 6 is 1 while the mouse
// answers, bytes 7 to 9 the paired address.
extern OnlineAddressReport listOnlineAddressBuffer;

// The record the list hands to the pairing dialog.
extern DeviceAllInfo pairingCandidate;

// Set by the last card rebuild when two devices of one model share a kind of
// connection; no cards are built then.
extern bool duplicateDevicesFound;

// <program folder>/Picture/DialogChange/, set when the page is built.
extern QString deviceListPictureDir;
// Option/DeviceTotal as read when the page was built: an entry whose
// driveIndex equals it is an unrecognised device.
extern int deviceListModelCount;

// The page's texts in the current language, set by its language slot.
extern QString connectPromptText;
extern QString repairNoticeText;
extern QString offlineTipText;
extern QString pairTipText;
extern QString newFirmwareTipText;

// Removes the record at index; an index outside the list does nothing.
void RemoveDeviceEntry(QList<DeviceAllInfo> &list, int index);
