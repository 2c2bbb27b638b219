#pragma once

// The receiver's own lights, each a record of its own sent whole by a library
// call of its own (none of them is part of the device image): the light bar,
// the three indicator LEDs and the 4K receiver's indication mode. All on the
// GUI thread, on the opened device's path; no online check comes first, the
// receiver's answer is the only test.

#include <QtGlobal>

#include <functional>

#include "platform/hidusb/HIDUsbTypes.h"

// Reads the light bar, then the indicator LEDs, into their records. The
// answers are not looked at: a receiver that does not answer leaves a record
// as it was.
void ReadReceiverLightRecords();

// Applies change to the light bar record, which keeps it whether or not the
// receiver takes it, and sends the whole record. When the receiver takes it,
// the unchanged device image follows. Returns the receiver's answer.
[[nodiscard]] bool ChangeReceiverLightBar(const std::function<void(DongleLightBar &)> &change);

// Byte led (0..2) of the indicator record set to code, then the whole record
// sent; returns the receiver's answer. Nothing else is sent.
[[nodiscard]] bool SendReceiverIndicatorLed(int led, quint8 code);
// The same byte set without sending (a refused code put back).
void SetReceiverIndicatorLedByte(int led, quint8 code);

// The 4K receiver's indication mode (byte 0 of dongleRgb) set and the record
// sent; the receiver's answer is not used (a refusal is not told apart).
void SendReceiverIndicationMode(quint8 mode);
