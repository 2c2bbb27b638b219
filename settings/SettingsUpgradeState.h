#pragma once

#include "platform/hidusb/HIDUsbTypes.h"

#include <QByteArray>

// The settings page's upgrade values that outlive one step. All of them
// belong to the GUI thread: the library's upgrade callbacks only post their
// packets there.

// Per part: what its last run came to.
enum UpgradePartState : int {
    PartIdle = 0,
    PartFlashing = 1,
    PartSucceeded = 2,
    PartFailed = 3,
    PartSkipped = 4, // ended without flashing
};

extern int dongleUpgradeState;
extern int mouseUpgradeState;
// 210 or 211: the part handed to the library last.
extern int flashingType;
// 2 when both parts are flashed in one run (the bar halves), else 1.
extern int upgradeStageCount;
// The image handed to the library last; it stays valid while it flashes.
extern QByteArray flashingImage;

// The UpgradeCallbacks given to the library for the receiver and the mouse.
// They run on the library's thread and post the packet to the GUI thread.
void DongleUpgradeCallback(const UpgradePacket *packet);
void MouseUpgradeCallback(const UpgradePacket *packet);
