#pragma once

// A first opening shows its wait notice while the frame still builds the
// pages the device's read reaches: the handshake starts once the Worker is
// made, and the Worker waits here, after asking for the notice and before
// the read, until the frame lets the read go. One frame, one Worker: one hold.

// GUI thread: a frame begins to build the pages the read reaches; the hold
// is the holder's until released.
void HoldDeviceReads(const void *holder);
// GUI thread: the holder's pages are built, or the holder goes; another
// frame's hold, taken since, stays.
void ReleaseDeviceReadsOf(const void *holder);
// GUI thread: the device is left, or the Worker stops: whoever holds.
void ReleaseDeviceReads();
// The Worker thread: returns at once unless held.
void WaitWhileDeviceReadsHeld();
// Any thread.
bool DeviceReadsHeld();
