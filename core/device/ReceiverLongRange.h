#pragma once

// The receiver's long-range radio mode, switched by its own library call (it
// is not part of the device image).

// Sends the mode to the opened device's receiver when the device answers;
// false, with nothing sent and nothing reported, when it does not. The
// library's answer to the switch itself is not used.
[[nodiscard]] bool SendLongRangeMode(bool on);
