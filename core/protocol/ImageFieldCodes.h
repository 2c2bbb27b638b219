#pragma once

// The codes the device image's fields take, each list defined once: the
// pages offer them in this order (index = item of their list), and the
// configuration import takes no other value for the field.

#include <array>

// FlashDataMap::reportRate by report-rate index, slowest first, with the
// rate each code stands for.
struct ReportRateCode
{
    int code;
    int hertz;
};
inline constexpr ReportRateCode reportRateCodes[] = {{8, 125},   {4, 250},   {2, 500},  {1, 1000},
                                                     {16, 2000}, {32, 4000}, {64, 8000}};

// FlashDataMap::performanceTime (tens of seconds), by item of the sensor
// page's performance-time list: 10 s, 30 s, 1, 2, 3, 5, 10 and 15 min.
inline constexpr std::array<int, 8> performanceTimeCodes = {1, 3, 6, 12, 18, 30, 60, 90};

// FlashDataMap::lightOffTime (tens of seconds) has two writers with two
// lists: the advanced page's sleep time (whose combo offers the first
// eight) and the lighting page's light-off time.
inline constexpr std::array<int, 11> sleepCodes = {1, 3, 6, 12, 18, 30, 60, 90, 180, 210, 240};
inline constexpr std::array<int, 11> lightOffCodes = {1, 3, 6, 30, 60, 90, 120, 150, 180, 210, 240};

// FlashDataMap::dpiLedBrightness of the DPI-indicator brightness levels
// 1..10 (uneven steps: a fixed list, not a formula).
inline constexpr std::array<int, 10> dpiLedBrightnessTable = {16, 30, 60, 90, 128, 150, 180, 210, 230, 255};

// FlashDataMap::debounceTime and releaseDebounce: milliseconds, 0..30.
inline constexpr int maxDebounceMs = 30;
// FlashDataMap::wheelDebounce: wheelDebounceStepMs x (item + 1) for the
// wheelDebounceChoices items of the button page's wheel list.
inline constexpr int wheelDebounceStepMs = 10;
inline constexpr int wheelDebounceChoices = 10;
