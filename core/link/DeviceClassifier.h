#pragma once

#include "core/device/DeviceAllInfo.h"
#include "platform/hidusb/HIDUsb.h"

#include <QByteArray>

// Identity requests per device; only the answers before the last can name it.
constexpr int identityRequests = 10;

struct AskedIdentity
{
    DeviceIdentity identity{};
    // The device gave a CID or MID other than 0 before the last request.
    bool named = false;
};

// Asks the device at path for its identity up to identityRequests times while
// it answers CID and MID 0. GUI thread.
AskedIdentity AskDeviceIdentity(const QByteArray &path);

// When identity is one of the product line's models: record takes its wired
// flag, cid, mid, kind and driveIndex, and the answer is true. Otherwise
// record is left as it is.
bool RecogniseDevice(DeviceAllInfo &record, const DeviceIdentity &identity);
