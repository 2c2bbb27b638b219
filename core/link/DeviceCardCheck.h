#pragma once

// What the device list checks before it builds cards: identical devices (one
// model twice on one kind of connection), which it refuses, and the receiver
// entries of a model that is also plugged in by cable, which get no card.
// Works on cardDevices (DeviceListGlobals.h); GUI thread only.

#include "core/device/DeviceAllInfo.h"

// Connection row of the duplicate count: 0 cable, 1 to 4 the receivers of
// rate class 1, 2, 4 and 8 (kinds 0, 4, 1 and 5); -1 for a receiver of
// another kind (counted nowhere).
int ConnectionRow(const DeviceAllInfo &entry);

// Counts the card entries by connection row and drive index, refreshing each
// entry's online state and address on the way, and sets
// duplicateDevicesFound when a count is above 1 (two unrecognised devices on
// one row included). Without duplicates, every receiver entry of a model that
// exactly one cable connects is removed from the cards; scannedDevices keeps
// them. Returns duplicateDevicesFound.
bool CheckCardDevices();
