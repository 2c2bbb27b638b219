#pragma once

#include "core/device/OpenedDeviceCache.h"

#include "platform/hidusb/HIDUsb.h"

#include <QtGlobal>

#include <functional>

// The link to the opened device and the hot-plug watch, as the frame and the
// pages ask for them. GUI thread. (A field of the image goes through
// DeviceWriters.h, the receiver's own records through ReceiverLights.h and
// ReceiverLongRange.h, an upgrade through UpgradePlan.h.)

// Leaving the opened device for the device list: the PC driver marked absent,
// the image saved into the device's own cache, beforeClosing (the frame's own
// steps) run, the link closed, then the main window asked for the list (it
// restarts the list's hot-plug watch) and the macro page reset.
// Leaving goes on whatever the cache's save gave, which it returns. A call
// while one is under way (an up arrow pressed again in the frame's wait)
// does nothing and returns NothingToSave.
[[nodiscard]] CacheSave LeaveDevice(const std::function<void()> &beforeClosing = {});

// The factory reset of the opened mouse, in the order the mouse expects:
// battery optimisation off, the image sent as it is, the clearing request.
// The mouse answers through the data callback (event 9), not here.
void ResetDeviceToFactory();

void CloseDeviceLink();
// Makes the on-board profile of that 0-based index the mouse's active one;
// the mouse does not answer.
void SelectDeviceProfile(int index);
void SetPcDriverPresent(bool present);

// callback runs on the thread that started the watch (the GUI thread); a new
// watch replaces the one before. Whether the library took it.
bool WatchHotPlug(UsbChangedCallback callback, int interval);
// The interval every watch is given; the library ignores it.
constexpr int hotPlugWatchInterval = 600;
void StopHotPlugWatch();
