#pragma once

#include <atomic>

// The receiver pairing's program-wide state. The pairing dialog and its
// openers set it on the GUI thread; the pairing result arrives on the
// library's report thread, which writes the first three, hence atomics.

// A pairing request is under way: set when one starts, cleared by its result,
// by the receiver's disappearance, and just before a new start.
extern std::atomic<bool> pairingActive;

// The dialog's state: one of PairResult.
enum PairResult {
    PairPrepared = 0,
    PairRequested = 1,
    PairSucceeded = 2,
    PairFailed = 3,
};
extern std::atomic<int> pairResult;

// The running pairing was started while a device page was open: its end puts
// devicePageActive back to 1.
extern std::atomic<bool> pairFromDevicePage;

// Set by the openers: pair the opened device (or, with no device page open,
// pairingCandidate) rather than the first card.
extern std::atomic<bool> pairWithOpenedDevice;

// The report callback of a pairing (UsbServerC_Start on the receiver).
// Runs on the library's report thread: a pairing status report ends the
// pairing with its result, tells the dialog through the hub (SigTimerStop,
// SigButtonEnable) and gives the device page back.
void PairingReportCallback(const unsigned char *header, int headerLength, const unsigned char *data,
                           int dataLength);

// A pairing started from a device page had taken devicePageActive away: its
// end puts it back. Any thread.
void GiveBackDevicePage();
