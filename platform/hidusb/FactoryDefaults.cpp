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
// report-rate switches, a fire key (interval 10, three shots) and the rest
// disabled. These are the defaults of the product data's KeyParam lists,
// which the program gives a button back when its macro is deleted.
const uint8_t bindings[16][3] = {
    {1, 1, 0}, {1, 2, 0}, {1, 4, 0}, {1, 8, 0}, {1, 16, 0},
    {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {7, 0, 0}, {7, 0, 0},
    {4, 10, 3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
};

// A button a model leaves the factory with a key sequence on (kind 5), in
// place of its function above: a key combination or a consumer usage, as
// its product data's KeyParam list names it. Every event waits 10 ms.
struct SequenceEvent {
    uint8_t action; // 0 press, 1 release
    uint8_t kind;   // 0 modifier bit, 1 keyboard usage, 2 consumer usage
    uint16_t code;
};
struct KeyDefault {
    uint8_t mid;
    uint8_t button;
    uint8_t eventCount;
    SequenceEvent events[4];
};

constexpr uint8_t keySequenceKind = 5;
constexpr uint8_t keySequenceEventDelay = 10;

const KeyDefault keyDefaults[] = {
    {21, 6, 2, {{0, 2, 0x00CD}, {1, 2, 0x00CD}}},                              // play/pause
    {25, 3, 4, {{0, 0, 0x01}, {0, 1, 0x06}, {1, 1, 0x06}, {1, 0, 0x01}}},     // Ctrl+C
    {25, 5, 2, {{0, 2, 0x00E9}, {1, 2, 0x00E9}}},                              // volume up
};

const ModelDefaults &DefaultsOf(uint8_t mid)
{
    for (const ModelDefaults &model : models) {
        if (model.mid == mid)
            return model;
    }
    return genericModel;
}

// The binding {5, 0, 0} and the sequence: its event count, three bytes
// unused, then per event action, kind, code and delay (little-endian).
void PutKeyDefault(std::vector<uint8_t> &image, const KeyDefault &key)
{
    uint8_t *binding = &image[imageBindings + key.button * 3];
    binding[0] = keySequenceKind;
    binding[1] = 0;
    binding[2] = 0;
    uint8_t *sequence = &image[imageKeySequences + key.button * keySequenceSize];
    sequence[0] = key.eventCount;
    for (std::size_t e = 0; e < key.eventCount; ++e) {
        uint8_t *event = sequence + 4 + e * 8;
        event[0] = key.events[e].action;
        event[1] = key.events[e].kind;
        event[2] = uint8_t(key.events[e].code & 0xFF);
        event[3] = uint8_t(key.events[e].code >> 8);
        event[4] = keySequenceEventDelay;
    }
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
    for (const KeyDefault &key : keyDefaults) {
        if (key.mid == mid)
            PutKeyDefault(image, key);
    }
    return image;
}
