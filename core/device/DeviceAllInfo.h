#pragma once

#include <QByteArray>
#include <QString>

#include "core/protocol/DeviceKinds.h"

// One found device as the enumeration knows it. Copied by value everywhere:
// in lists, in the hub's SigSelectMouseInfo and as the selected device.
struct DeviceAllInfo {
    QString path;                   // HID path as the library returned it
    QString vid = QStringLiteral("0");
    QString pid = QStringLiteral("0");
    quint8 cid = 0;
    quint8 mid = 0;
    quint8 deviceKind = 0;          // DeviceIdentity::kind; see core/protocol/DeviceKinds.h
    qint32 driveIndex = 0;          // Config.ini group Drive<driveIndex + 1>; DeviceTotal when unrecognised
    bool online = false;
    bool wired = false;
    QString usbVersion;             // for a receiver, its firmware version
    QString firmwareVersion;        // the mouse's
    QByteArray pairedAddress;       // three bytes of the paired partner, or empty
};

// The device is the receiver with its own light record (the 4K receiver),
// reached through the receiver rather than the mouse's cable.
bool HasIndicationLight(const DeviceAllInfo &device);

// "v<major>.<MINOR>": the bits above the low byte in decimal, the low byte as
// two upper-case hexadecimal digits (0x0105 -> "v1.05", 0x0A1F -> "v10.1F").
QString VersionText(int version);
