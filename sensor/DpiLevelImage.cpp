/*
 * Copies the DPI levels, their count and the current level from a saved image into the device
 * image within one ChangeDeviceImage call, whose answer it returns.
 */
#include "sensor/DpiLevelImage.h"

#include "core/device/DeviceWriters.h"

#include <algorithm>
#include <iterator>

bool PutDpiLevelsBack(const FlashDataMap &before)
{
    return ChangeDeviceImage([&before](FlashDataMap &image) {
        std::copy(std::begin(before.dpiLevels), std::end(before.dpiLevels), std::begin(image.dpiLevels));
        image.dpiLevelCount = before.dpiLevelCount;
        image.currentDpiLevel = before.currentDpiLevel;
    });
}
