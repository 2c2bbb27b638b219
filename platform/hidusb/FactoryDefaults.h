#pragma once

#include <cstdint>
#include <vector>

// The settings a mouse leaves the factory with, and returns to on a factory
// reset, as the program's image (10,460 bytes). Known models (MID 21, 25,
// 30) get their own DPI steps; any other model the generic set.
//
// DPI levels are stored as the sensor code value / 50 - 1 with range byte 0
// (50-DPI units), x and y code equal.
class FactoryDefaults
{
public:
    static std::vector<uint8_t> Image(uint8_t mid);
};
