#pragma once

#include "core/protocol/FlashDataMap.h"

// A simulated mouse's DPI levels as the program reads them, and the sensor
// page's level buttons that show them.
namespace SensorLevels {

// Object names of the DPI editor's eight level buttons, level 0 first.
extern const char *const buttonNames[8];

// The mouse's flash as the program's image.
FlashDataMap MouseImage(const char *mouseId = "mouse25");

// A level's DPI as the page shows it.
int LevelDpi(const FlashDataMap &image, int level);

} // namespace SensorLevels
