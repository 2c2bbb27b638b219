#pragma once

#include <QString>

#include <array>

// What a device's kind byte (DeviceIdentity::kind, DeviceAllInfo::deviceKind)
// says about its connection: a receiver of one rate class, or the mouse on
// its own cable. Everything that follows from a kind is answered here, from
// one table of the receivers.

enum DeviceKind : quint8 {
    Receiver1KKind = 0,
    Receiver4KKind = 1,
    Receiver2KKind = 4,
    Receiver8KKind = 5,
    // The mouse on its cable, up to 1000 Hz.
    Cable1KKind = 2,
    // The 8K mouse on its cable: shown with the 8K badge.
    Cable8KKind = 3,
};

// Kinds 0, 1, 4 and 5 are receivers (kind & 0xFA is 0); anything else is the
// mouse on its own cable.
bool IsWiredKind(quint8 deviceKind);
bool IsReceiverKind(quint8 deviceKind);

// The receivers' rate classes, slowest first: the 1K, 2K, 4K and 8K receiver.
inline constexpr std::array<int, 4> receiverRateClasses = {1, 2, 4, 8};

// The rate class of a receiver kind: 0 -> 1, 4 -> 2, 1 -> 4, 5 -> 8; any
// other kind 0 (no receiver).
int RateClassOfKind(quint8 deviceKind);
// The rate class a text names ("1", "2", "4" or "8"); 0 for any other text.
int RateClassOfText(const QString &text);
// Whether a rate class is a receiver's above 1000 Hz (2, 4 and 8).
bool IsFastRateClass(int rateClass);
// A receiver kind above 1000 Hz: the 2K, 4K and 8K receivers.
bool IsFastReceiverKind(quint8 deviceKind);

// The fastest report rate in Hz the connection of a kind carries: a
// receiver's by its rate class, 1000 on the plain cable, 8000 on the 8K
// cable; 0 for a kind not known.
int FastestRateOfKind(quint8 deviceKind);

// The receiver with a light record of its own (DongleRGB) and indication
// modes: the 4K receiver.
bool HasIndicationLightKind(quint8 deviceKind);

// Config.ini keys of a rate class; empty for anything but 1, 2, 4 and 8:
// the Drive<N> key naming its receiver firmware image (DM, D2M, D4M, D8M)
QString ReceiverImageKey(int rateClass);
// and the Option key listing its receivers' product ids (Wireless_PID,
// Wireless2_PID, Wireless4_PID, Wireless8_PID).
QString ReceiverProductIdKey(int rateClass);
