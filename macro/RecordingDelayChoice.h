#pragma once

#include <optional>

// How the macro page's recording puts a delay between two events, as the
// user last chose it: the time that passed (asRecorded), or the fixed delay
// of the page's delay box (fixedMs). Kept for the program's life: the device
// frame, and the macro page with it, is let go a while after the device is
// left, and the user's choice outlives it. Empty until the user first
// changes either: a page built then shows its form's own.
struct RecordingDelayChoice
{
    bool asRecorded = true;
    int fixedMs = 0;
};

extern std::optional<RecordingDelayChoice> recordingDelayChoice;
