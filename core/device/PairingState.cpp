/*
 * Defines the pairing flags shared by the GUI thread and the library's report thread, and ends a
 * pairing when its status report arrives. A result stops the timers, stores the flags, sends the
 * dialog 1 or 0 and gives the device page back, in that order.
 */
#include "core/device/PairingState.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/PostMsg.h"
#include "core/base/TraceCategories.h"
#include "platform/hidusb/HIDUsb.h"

#include <QDebug>

std::atomic<bool> pairingActive{false};
std::atomic<int> pairResult{PairPrepared};
std::atomic<bool> pairFromDevicePage{false};
std::atomic<bool> pairWithOpenedDevice{false};

namespace {
// Report thread: the dialog stops its timers through the hub.
void EndPairing(int result)
{
    PostMsg::GetInstance()->EmitSigTimerStop();
    pairingActive = false;
    pairResult = result;
}
} // namespace

void GiveBackDevicePage()
{
    // exchange reads and clears in one step, so a second call, even a simultaneous one, leaves
    // devicePageActive alone.
    if (pairFromDevicePage.exchange(false))
        devicePageActive = 1;
}

// Runs on the library's report thread.
void PairingReportCallback(const unsigned char *header, int headerLength, const unsigned char *data,
                           int dataLength)
{
    qCDebug(lcLink) << "in2";
    // The length test comes first: a header of 0 or 1 bytes gives event 0 instead of a read past
    // its end.
    const int event = headerLength >= 2 ? header[1] : 0;
    qCDebug(lcLink) << event;
    // A status report without its status byte says nothing.
    if (event != HidEventPairingStatus || dataLength < 1)
        return;
    switch (data[0]) {
    case HidPairingFailed:
        EndPairing(PairFailed);
        qCDebug(lcLink) << "fail";
        PostMsg::GetInstance()->EmitSigButtonEnable(0);
        GiveBackDevicePage();
        break;
    case HidPairingSucceeded:
        EndPairing(PairSucceeded);
        qCDebug(lcLink) << "success";
        PostMsg::GetInstance()->EmitSigButtonEnable(1);
        GiveBackDevicePage();
        break;
    // Any other status leaves the pairing running.
    default:
        break;
    }
}
