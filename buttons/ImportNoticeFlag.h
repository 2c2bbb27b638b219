#pragma once

#include <atomic>

// An import's wait notice is open (set around its run by the button page).
// Nothing reads it: the notice knows its own mode.
extern std::atomic<bool> importNoticeActive;
