#pragma once

#include <cstdint>

// The 18 consumer (multimedia) usages a mouse button can send, in the order
// they are tested, each with the button page's function button for it and
// the keyOptions language key of that button's text. Their low bytes are
// all different, so the low byte alone names a usage of this set.
struct ConsumerUsage
{
    uint16_t usage;
    const char *functionButton; // object name on the button page
    const char *languageKey;
};

constexpr int consumerUsageCount = 18;
extern const ConsumerUsage consumerUsages[consumerUsageCount];

// The usage whose low byte is lowByte; nullptr for any other value (a full
// usage above 0xFF included).
const ConsumerUsage *ConsumerUsageOfLowByte(int lowByte);
