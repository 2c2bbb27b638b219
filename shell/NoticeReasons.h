#pragma once

#include <atomic>

// Program-wide values the notices choose their message by. The main window
// and the wait notice set them just before they build the notice that reads
// them.

// Reason of the last SigMouseOffLineo: 0 the mouse is offline, 1 it did not
// answer in time. MouseOffLine shows the matching text.
extern std::atomic<int> offlineReason;

// Result of the last configuration import: 0 accepted, 1 the file could not
// be read or lacks the tag, 2 the file is for another model. InportFail shows
// the matching text.
extern std::atomic<int> importResult;
