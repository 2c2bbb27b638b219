#pragma once

#include <cstdint>
#include <vector>

// The settings a mouse leaves the factory with, and returns to on a factory
// reset, as the program's image (10,460 bytes). Known models (MID 21, 25,
// 30) get their own DPI steps and the buttons' functions their product data
// names (the KeyParam lists of Config.ini, key sequences included); any
// other model the generic set.
//
// DPI levels are stored with range byte 0, x and y code equal: the code is
// value / 50 - 1, or value / 25 - 1 for the model-30 sensor, whose table in
// driver_sensor.h counts in 25-DPI steps.
class FactoryDefaults
{
public:
    static std::vector<uint8_t> Image(uint8_t mid);
};
