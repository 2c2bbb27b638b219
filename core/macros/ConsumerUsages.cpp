#include "core/macros/ConsumerUsages.h"

// The object names follow the form, not the meaning: "Mute" sends Stop,
// "VolumeUp" sends Mute.
const ConsumerUsage consumerUsages[consumerUsageCount] = {
    {0x0183, "Player", "0x0183"},        // AL consumer control configuration
    {0x00CD, "StartPause_2", "0x00CD"},  // play/pause
    {0x00B5, "BackMusic_2", "0x00B5"},   // next track
    {0x00B6, "TopMusic_2", "0x00B6"},    // previous track
    {0x00B7, "Mute", "0x00B7"},          // stop
    {0x00E2, "VolumeUp", "0x00E2"},      // mute
    {0x00E9, "VolumeDown", "0x00E9"},    // volume up
    {0x00EA, "VolumeDown_4", "0x00EA"},  // volume down
    {0x018A, "VolumeDown_5", "0x018A"},  // email reader
    {0x0192, "VolumeDown_6", "0x0192"},  // calculator
    {0x0194, "VolumeDown_3", "0x0194"},  // local machine browser
    {0x0223, "VolumeDown_8", "0x0223"},  // home
    {0x0221, "VolumeDown_9", "0x0221"},  // search
    {0x0225, "VolumeDown_7", "0x0225"},  // forward
    {0x0224, "VolumeDown_10", "0x0224"}, // back
    {0x0226, "VolumeDown_12", "0x0226"}, // stop
    {0x0227, "VolumeDown_13", "0x0227"}, // refresh
    {0x022A, "VolumeDown_11", "0x022A"}, // bookmarks
};

const ConsumerUsage *ConsumerUsageOfLowByte(int lowByte)
{
    for (const ConsumerUsage &entry : consumerUsages) {
        if ((entry.usage & 0xFF) == lowByte)
            return &entry;
    }
    return nullptr;
}
