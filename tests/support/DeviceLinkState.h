#pragma once

#include "core/DeviceAllInfo.h"

#include <functional>

// Helpers of the tests that run the device link (Worker, data callback)
// against the simulated library.
namespace DeviceLinkState {

// The link's flags, records and image back to their start values.
void Reset();

// A device of the loaded world as the device list hands it over: the
// default world's model-25 mouse behind its 4K receiver, unless told.
DeviceAllInfo Record(const char *deviceId = "receiver4k", quint8 kind = 1, quint8 cid = 7, quint8 mid = 25);

// What opening the device's card does before the handshake: the hub's
// SigSelectMouseInfo, the device page's path, the page marked active.
void Open(const DeviceAllInfo &device);

// Processes events until no handshake runs, the library has nothing queued
// nor in delivery, and what they queued for this thread has been delivered;
// false on time-out.
bool Settle(int timeoutMs = 10000);

// Runs body on a thread of its own (as the library's report thread would)
// while this thread processes events, so blocking-queued emits complete.
void OffGuiThread(const std::function<void()> &body);

// Every page's boxes filled, as the device link fills them for a mouse
// without data (SigFormReset), and the opened model's four profiles.
void FillPagesWithDefaults();

// The receiver's light record with that LED mode, sent from a thread of the
// link as the data callback sends it (the emitter waits until the slots have
// run); whether the hub delivered it.
bool SendLedMode(int mode);

} // namespace DeviceLinkState
