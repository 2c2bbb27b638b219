#pragma once

#include "HIDUsb.h"

#include <cstdint>
#include <functional>

class HotPlugNotifier;

// The one hot-plug registration. Called with the library's lock held; the
// callback itself is called by the library with the lock released.
class HotPlug
{
public:
    // Replaces the registration; returns its generation. A posted call runs
    // deliverPosted(generation) on the registering thread.
    uint64_t Register(UsbChangedCallback callback, const std::function<void(uint64_t)> &deliverPosted);
    void Unregister();
    // A device arrived or left: post one call unless one is on its way.
    void NotifyChange();
    // The callback to call now for a call of this registration, or null when
    // it has been replaced or stopped since. posted: the call came through
    // the event queue (a later change may post again).
    UsbChangedCallback Take(uint64_t generation, bool posted);

private:
    void DropNotifier();

    UsbChangedCallback callback = nullptr;
    uint64_t generation = 0;
    bool postPending = false;
    HotPlugNotifier *notifier = nullptr;
};
