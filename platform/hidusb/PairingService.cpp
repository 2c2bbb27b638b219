/*
 * Runs a small pairing state machine for each receiver, stored by receiver id. Enter makes it
 * busy, and Poll or Settle ends it through Finish, which records the outcome. Later polls repeat
 * that outcome until the next Enter or Clear.
 */
#include "PairingService.h"

#include "HIDUsb.h"

// Entering again while pairing runs starts over with the new cid and a poll count of zero.
PairingService::Outcome PairingService::Enter(const SimReceiver &receiver, uint8_t cid)
{
    State &state = states[receiver.id];
    state.active = true;
    state.cid = cid;
    state.polls = 0;
    state.last = Outcome{HidPairingBusy, {}};
    return state.last;
}

// Prefers the mouse already paired with this receiver, then the first ready one that no receiver
// reaches by radio. The result points into world and is null when none fits.
SimMouse *PairingService::Candidate(const SimReceiver &receiver, uint8_t cid, SimWorld &world)
{
    auto ready = [cid](const SimMouse &mouse) { return mouse.cid == cid && mouse.on && !mouse.cabled && !mouse.bootMode; };
    if (SimMouse *own = world.PairedMouse(receiver); own && ready(*own))
        return own;
    for (SimMouse &mouse : world.mice) {
        if (ready(mouse) && !world.ReachedByRadio(mouse))
            return &mouse;
    }
    return nullptr;
}

PairingService::Outcome PairingService::Finish(State &state, SimReceiver &receiver, SimMouse *mouse,
                                               SimWorld &world)
{
    state.active = false;
    if (mouse) {
        world.Pair(*mouse, &receiver);
        state.last = Outcome{HidPairingSucceeded, receiver.address};
    } else {
        state.last = Outcome{HidPairingFailed, {}};
    }
    return state.last;
}

PairingService::Outcome PairingService::Poll(SimReceiver &receiver, SimWorld &world)
{
    // A receiver seen for the first time gets an inactive state here, so Poll returns status 0 and
    // a zero address.
    State &state = states[receiver.id];
    if (!state.active)
        return state.last;
    switch (receiver.pairingMode) {
    case PairingMode::Fail:
        return Finish(state, receiver, nullptr, world);
    // Stays busy without counting polls until Settle ends it.
    case PairingMode::Manual:
        return state.last;
    case PairingMode::Succeed:
        break;
    }
    if (SimMouse *mouse = Candidate(receiver, state.cid, world))
        return Finish(state, receiver, mouse, world);
    // The candidate is looked for first, so a mouse that becomes ready by the tenth poll still
    // pairs. Without one, polls 1 to 9 report busy and the tenth reports failure.
    if (++state.polls >= pollsBeforeGivingUp)
        return Finish(state, receiver, nullptr, world);
    return state.last;
}

// Ends the pairing whatever the receiver's mode, without checking that the mouse is ready. outcome
// is left untouched when false is returned.
bool PairingService::Settle(SimReceiver &receiver, SimMouse *mouse, SimWorld &world, Outcome *outcome)
{
    State &state = states[receiver.id];
    if (!state.active)
        return false;
    *outcome = Finish(state, receiver, mouse, world);
    return true;
}

void PairingService::Clear()
{
    states.clear();
}
