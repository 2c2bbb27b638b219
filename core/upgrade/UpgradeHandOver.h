#pragma once

#include "platform/hidusb/HIDUsbTypes.h"

// The upgrade callback's road to the GUI thread. Runs on the library's
// upgrade thread: copies the packet (the library reuses its buffer) and
// queues handle(copy) on the GUI thread; nothing else happens there. A null
// packet, or no application to queue on, is dropped.
void HandOverUpgradePacket(const UpgradePacket *packet, void (*handle)(UpgradePacket));

// What an UpgradePacket says, and the time-out every start passes along.
namespace UpgradeCodes {
constexpr int upgradeReport = 7; // reportType of an upgrade report
constexpr int progressPacket = 1; // kind: value is the percentage
constexpr int endPacket = 2;      // kind: value says how it ended
constexpr int endSucceeded = 1;   // value of a successful end
constexpr int startTimeout = 10000;
} // namespace UpgradeCodes
