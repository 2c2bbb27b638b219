#pragma once

#include "SimWorld.h"

#include <map>
#include <string>

// The receivers' pairing mode (rules in HIDUsbControl.h). Guarded by the
// library's lock.
class PairingService
{
public:
    struct Outcome {
        uint8_t status = 0; // HidPairingStatus
        PairingAddress address{};
    };

    // The receiver starts pairing for mice of this customer id.
    Outcome Enter(const SimReceiver &receiver, uint8_t cid);
    // The receiver's status, settling the pairing when its mode says so.
    Outcome Poll(SimReceiver &receiver, SimWorld &world);
    // Ends a running pairing with this mouse, or as failed without one.
    // False when the receiver is not pairing.
    bool Settle(SimReceiver &receiver, SimMouse *mouse, SimWorld &world, Outcome *outcome);
    void Clear();

private:
    struct State {
        bool active = false;
        uint8_t cid = 0;
        int polls = 0;
        Outcome last;
    };
    static constexpr int pollsBeforeGivingUp = 10;

    SimMouse *Candidate(const SimReceiver &receiver, uint8_t cid, SimWorld &world);
    Outcome Finish(State &state, SimReceiver &receiver, SimMouse *mouse, SimWorld &world);

    std::map<std::string, State> states;
};
