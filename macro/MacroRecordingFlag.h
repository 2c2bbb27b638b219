#pragma once

#include <atomic>

// The macro page is recording a macro: set when recording starts, cleared
// when it stops or the device is left. The page's edit slots refuse to
// change the lists meanwhile, and the main window ignores every key.
extern std::atomic<bool> macroRecordingActive;
