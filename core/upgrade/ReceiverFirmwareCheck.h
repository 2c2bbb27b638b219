#pragma once

#include "core/device/DeviceAllInfo.h"

// What bin holds for a receiver entry's model, against the mouse version
// last read from that model (the registry's MouseVer<CID><MID>). Both scans
// queue what they find: the mouse image in the settings list, the receiver
// image in the repair list, ready for an upgrade.
struct ReceiverFirmwareState
{
    // No mouse of this model has had its version read: nothing was scanned.
    bool versionUnknown = true;
    bool mouseUpdate = false;
    bool receiverUpdate = false;
};

// The receiver image is named by the entry's kind byte (DM, D2M, D4M, D8M);
// an entry whose model lacks that name has no receiver update, except for
// DM, which is scanned in any case.
ReceiverFirmwareState CheckReceiverFirmware(const DeviceAllInfo &entry);
