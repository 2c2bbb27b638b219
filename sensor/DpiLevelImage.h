#pragma once

#include "core/protocol/FlashDataMap.h"

// The DPI levels, their count and the current level of the device image as
// they were in `before`, and the image sent again: the mouse took part of a
// level-count change (its current level) and refused the rest. False when it
// refuses this too; the image then stays as the writer left it.
[[nodiscard]] bool PutDpiLevelsBack(const FlashDataMap &before);
