#pragma once

// A first opening shows its wait notice while the frame still builds the
// pages the device's read reaches: the handshake starts once the Worker is
// made, and the Worker waits here, after asking for the notice and before
// the read, until the frame lets the read go. One frame, one Worker: one hold.

// GUI thread: a frame begins to build the pages the read reaches.
void HoldDeviceReads();
// GUI thread: the pages are built, the device is left, or the Worker stops.
void ReleaseDeviceReads();
// The Worker thread: returns at once unless held.
void WaitWhileDeviceReadsHeld();
// Any thread.
bool DeviceReadsHeld();
