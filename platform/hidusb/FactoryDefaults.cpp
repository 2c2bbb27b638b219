#include "FactoryDefaults.h"

#include "FlashLayout.h"

#include <array>

using namespace FlashLayout;

namespace {

// Each model's values stay within what its product data allows: no more
// levels than it offers, every level in its first DPI range (range byte 0).
struct ModelDefaults {
    uint8_t mid;
    uint8_t levelCount;
    uint8_t currentLevel;
    uint8_t dpiPerCode; // the sensor's code counts DPI / dpiPerCode - 1
    std::array<uint16_t, 8> dpi;
};

const ModelDefaults models[] = {
    {21, 6, 1, 50, {400, 800, 1600, 2400, 3200, 6400, 12800, 1000}},
    {25, 6, 2, 50, {400, 800, 1200, 1600, 3200, 6400, 12800, 1000}},
    {30, 4, 1, 25, {400, 800, 1600, 3200, 1000, 1200, 2000, 2400}},
};
const ModelDefaults genericModel = {0, 6, 1, 50, {400, 800, 1600, 3200, 6400, 12800, 1000, 2000}};

const uint8_t levelColours[8][3] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0},
    {0, 255, 255}, {255, 0, 255}, {255, 255, 255}, {255, 128, 0},
};

// kind, value, extra per button: the usual five buttons, the DPI keys, two
// report-rate switches, a fire key, and DPI cycling on the spare buttons.
const uint8_t bindings[16][3] = {
    {1, 1, 0}, {1, 2, 0}, {1, 4, 0}, {1, 8, 0}, {1, 16, 0},
    {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {7, 0, 0}, {7, 0, 0},
    {4, 10, 0}, {0, 0, 0}, {2, 1, 0}, {2, 1, 0}, {2, 1, 0}, {2, 1, 0},
};

const ModelDefaults &DefaultsOf(uint8_t mid)
{
    for (const ModelDefaults &model : models) {
        if (model.mid == mid)
            return model;
    }
    return genericModel;
}

} // namespace

std::vector<uint8_t> FactoryDefaults::Image(uint8_t mid)
{
    const ModelDefaults &model = DefaultsOf(mid);
    std::vector<uint8_t> image(imageSize, 0);
    image[0x00] = 1;    // 1000 Hz
    image[0x01] = model.levelCount;
    image[0x02] = model.currentLevel;
    image[0x05] = 1;    // lift-off 1 mm
    image[0x06] = 4;    // debounce 4 ms
    image[0x08] = 6;    // lights off after 1 min
    image[0x0D] = 6;    // performance time 1 min
    image[0x2B] = 10;   // wheel debounce 10 ms
    for (std::size_t level = 0; level < 8; ++level) {
        uint8_t *entry = &image[imageDpiLevels + level * dpiLevelSize];
        const uint8_t code = uint8_t(model.dpi[level] / model.dpiPerCode - 1);
        entry[0] = code;
        entry[1] = code;
        entry[2] = 0;
        entry[3] = levelColours[level][0];
        entry[4] = levelColours[level][1];
        entry[5] = levelColours[level][2];
    }
    const uint8_t dpiLed[dpiLedSize] = {1, 128, 5, 1};            // steady, brightness, speed, on
    const uint8_t mouseLight[mouseLightSize] = {1, 255, 0, 0, 4, 9, 1}; // steady red
    for (std::size_t i = 0; i < dpiLedSize; ++i)
        image[imageDpiLed + i] = dpiLed[i];
    for (std::size_t i = 0; i < mouseLightSize; ++i)
        image[imageMouseLight + i] = mouseLight[i];
    for (std::size_t button = 0; button < buttonCount; ++button) {
        for (std::size_t b = 0; b < 3; ++b)
            image[imageBindings + button * 3 + b] = bindings[button][b];
    }
    return image;
}
