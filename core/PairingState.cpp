/*
 * Defines the pairing state as atomics, with pairResult starting at PairPrepared.
 */
#include "core/PairingState.h"

std::atomic<bool> pairingActive{false};
std::atomic<int> pairResult{PairPrepared};
std::atomic<bool> pairFromDevicePage{false};
std::atomic<bool> pairWithOpenedDevice{false};
