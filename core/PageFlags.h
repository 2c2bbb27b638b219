#pragma once

#include <atomic>

// Flags a page sets for the main window and the device link to read.

// The macro page is recording a macro: set when recording starts, cleared
// when it stops or the device is left. The main window ignores every key
// meanwhile.
extern std::atomic<bool> macroRecording;

// An import's wait notice is open (set around its run by the button page).
// Nothing reads it: the notice knows its own mode.
extern std::atomic<bool> importNoticeActive;
