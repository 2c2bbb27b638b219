#pragma once

#include <QByteArray>
#include <QString>

// One found device as the enumeration knows it. Copied by value everywhere:
// in lists, in the hub's SigSelectMouseInfo and as the selected device.
struct DeviceAllInfo {
    QString path;                   // HID path as the library returned it
    QString vid = QStringLiteral("0");
    QString pid = QStringLiteral("0");
    quint8 cid = 0;
    quint8 mid = 0;
    quint8 deviceKind = 0;          // DeviceIdentity::kind; see IsWiredKind
    qint32 driveIndex = 0;          // Config.ini group Drive<driveIndex + 1>; DeviceTotal when unrecognised
    bool online = false;
    bool wired = false;
    QString usbVersion;             // for a receiver, its firmware version
    QString firmwareVersion;        // the mouse's
    QByteArray pairedAddress;       // three bytes of the paired partner, or empty
};

// DeviceIdentity::kind values. The receivers by polling rate; anything else
// is the mouse on its own cable.
enum DeviceKind : quint8 {
    Receiver1KKind = 0,
    Receiver4KKind = 1,
    Receiver2KKind = 4,
    Receiver8KKind = 5,
    // The 8K mouse on its cable: shown with the 8K badge.
    Cable8KKind = 3,
};

// Kinds 0, 1, 4 and 5 are receivers (1K, 4K, 2K, 8K); anything else is the
// mouse on its own cable.
bool IsWiredKind(quint8 deviceKind);

// "v<major>.<MINOR>": the bits above the low byte in decimal, the low byte as
// two upper-case hexadecimal digits (0x0105 -> "v1.05", 0x0A1F -> "v10.1F").
QString VersionText(int version);
