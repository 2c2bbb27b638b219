#pragma once

#include "platform/hidusb/HIDUsbTypes.h"

// The upgrade callback's road to the GUI thread. Runs on the library's
// upgrade thread: copies the packet (the library reuses its buffer) and
// queues handle(copy) on the GUI thread; nothing else happens there. A null
// packet, or no application to queue on, is dropped.
void HandOverUpgradePacket(const UpgradePacket *packet, void (*handle)(UpgradePacket));
