/*
 * Each setter works on a copy: it takes the stored record, changes it, stores it back and only
 * then sends it whole, so the record already holds the new value when the receiver answers. A
 * refusal is not rolled back here; for an LED the caller can restore the old code with
 * SetReceiverIndicatorLedByte, which sends nothing. Reading runs the other way, from the receiver
 * into a copy and then into the record.
 */
#include "core/device/ReceiverLights.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "platform/hidusb/HIDUsb.h"

namespace {

constexpr int indicatorLedCount = 3;

bool ValidLed(int led)
{
    // Guards the index into leds.led: -1 or 3 is refused before a record changes or anything is
    // sent.
    return led >= 0 && led < indicatorLedCount;
}

} // namespace

void ReadReceiverLightRecords()
{
    const QByteArray path = CurrentDevicePath();
    DongleLightBar bar = DongleLightBarRecord();
    // Unanswered reads leave the locals, and so the records, as they were.
    static_cast<void>(UsbFinderC_GetDongleRGBBarMode(path.constData(), &bar));
    SetDongleLightBarRecord(bar);
    DongleIndicatorLeds leds = DongleIndicatorLedsRecord();
    static_cast<void>(UsbFinderC_GetDongleIndicatorLed(path.constData(), leds.led));
    SetDongleIndicatorLedsRecord(leds);
}

bool ChangeReceiverLightBar(const std::function<void(DongleLightBar &)> &change)
{
    DongleLightBar bar = DongleLightBarRecord();
    change(bar);
    SetDongleLightBarRecord(bar);
    if (!UsbFinderC_SetDongleRGBBarMode(CurrentDevicePath().constData(), &bar))
        return false;
    // The receiver took it; the image goes along as it is, its answer unused.
    static_cast<void>(SendDeviceImageUnchecked());
    return true;
}

bool SendReceiverIndicatorLed(int led, quint8 code)
{
    if (!ValidLed(led))
        return false;
    SetReceiverIndicatorLedByte(led, code);
    // Fetched again after the byte is set, so the new code goes out together with the stored codes
    // of the other two LEDs.
    const DongleIndicatorLeds leds = DongleIndicatorLedsRecord();
    return UsbFinderC_SetDongleIndicatorLed(CurrentDevicePath().constData(), leds.led);
}

void SetReceiverIndicatorLedByte(int led, quint8 code)
{
    if (!ValidLed(led))
        return;
    DongleIndicatorLeds leds = DongleIndicatorLedsRecord();
    leds.led[led] = code;
    SetDongleIndicatorLedsRecord(leds);
}

void SendReceiverIndicationMode(quint8 mode)
{
    const DongleRGB record = SetDongleLedMode(mode);
    static_cast<void>(UsbFinderC_Set4KDongleRGB(CurrentDevicePath().constData(), &record));
}
