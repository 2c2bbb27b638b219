#pragma once

#include "core/device/DeviceAllInfo.h"

#include <QByteArray>
#include <QStringList>

// The device library's hot-plug callback while a device page is open
// (registered with StartUsbChanged(DevicePageUsbChanged, 600); GUI thread).
// Each call enumerates the configured devices into foundDevices and:
//  - points currentDevicePath at the opened device (a copy of the library's
//    path text); the first call after opening is what gives the handshake
//    its path;
//  - switches to the opened receiver's mouse when that mouse comes in by
//    cable (same model, same complete pairing address) and starts the
//    handshake again;
//  - returns to the device list (SigChangeMainDialog(0)) when the opened
//    device is gone, unless a firmware upgrade runs (onlineCheckEnabled clear);
//  - emits SigSetver(4) first, SigLabelTextB with the update mark while the
//    mouse is on its cable, and SigCheckUpdate while the repair dialog is up
//    and no upgrade is busy.
// Recognised devices of other models are left out of foundDevices.
void DevicePageUsbChanged();

// Appends what the configured ids find, VID-major, to foundDevices (at most
// five paths per pair).
void FindConfiguredDevices(const QStringList &vids, const QStringList &productIds);

// ClassifyDevice's answers.
enum DeviceClass {
    DeviceWithoutIdentity = 0, // no identity within the first nine requests
    RecognisedDevice = 1,      // Option/CID and the MID of a Drive<N>
    UnknownModelDevice = 2,    // our customer id, no model matches
    ForeignDevice = 3,         // another customer id
};

// Completes record from the device's identity and returns its DeviceClass.
// A device that is not recognised gets driveIndex = Option/DeviceTotal. A
// recognised one gets its online state and, while a device is open, its
// pairing address; when it is the opened device it also refreshes
// selectedDevice (keeping the version texts that one already has).
int ClassifyDevice(DeviceAllInfo &record, const QByteArray &path);

// Makes record the opened device when its mouse answers; starts the
// handshake in every case.
void SelectDeviceAndStart(DeviceAllInfo record);
