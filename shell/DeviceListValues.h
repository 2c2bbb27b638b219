#pragma once

// The device list page's own values, GUI thread only: set when the page is
// built and by its language slot, read by its cards and by the dialogs it
// opens (pairing, repair, the main window's notices).

#include "core/device/DeviceAllInfo.h"

#include <QString>

// The record the list hands to the pairing dialog.
extern DeviceAllInfo pairingCandidate;

// <program folder>/Picture/DialogChange/, set when the page is built.
extern QString deviceListPictureDir;
// Option/DeviceTotal as read when the page was built: an entry whose
// driveIndex equals it is an unrecognised device.
extern int deviceListModelCount;

// The page's texts in the current language, set by its language slot.
extern QString connectPromptText;
extern QString repairNoticeText;
extern QString offlineTipText;
extern QString pairTipText;
extern QString newFirmwareTipText;
