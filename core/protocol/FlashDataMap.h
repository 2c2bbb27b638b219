#pragma once

// The mouse's whole configuration as the device library exchanges it: the
// library's parser fills it from the mouse's dump and its update takes it
// whole. The layout is a wire format shared with the library, so every
// offset below is fixed; bytes named reserved are never read or changed by
// the program and go back to the library as the parser left them.
//
// Every member has a zero initialiser, so any new record, however it is
// declared, is all zero.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/hidusb/HIDUsbTypes.h"

// The image's slots: eight DPI levels, and sixteen buttons, each with its
// binding, key sequence and macro record. The arrays below are sized by
// these names; code that walks or indexes the levels or buttons uses them.
// The counts are the wire format's, so a count changed here does not
// compile, and the first error says why (the layout checks below follow).
inline constexpr int DpiLevelSlots = 8;
inline constexpr int ButtonSlots = 16;
static_assert(DpiLevelSlots == 8, "the image's wire format holds eight DPI levels: DpiLevelSlots cannot change");
static_assert(ButtonSlots == 16, "the image's wire format holds sixteen buttons: ButtonSlots cannot change");

#pragma pack(push, 1)

struct DpiLevel {
    uint8_t xCode = 0;     // sensor DPI code, x axis
    uint8_t yCode = 0;     // sensor DPI code, y axis
    uint8_t rangeBits = 0; // range byte belonging to the two codes
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

struct ButtonBinding {
    uint8_t kind = 0;  // function kind of the button assignment model
    uint8_t value = 0;
    uint8_t extra = 0;
};

// One key, consumer or mouse-button event of a key sequence or a macro.
// Multi-byte fields are little-endian on the wire, as on the hosts this
// program is built for (checked below).
struct MacroEvent {
    uint8_t action = 0; // MacroEventAction
    uint8_t kind = 0;   // MacroEventKind: how code is read
    uint16_t code = 0;  // modifier bit, keyboard or consumer usage, mouse-button bit
    uint32_t delay = 0; // ms; 10 in every event of a key sequence
};

// Bits of FlashDataMap::fastClickFlags, one per button: set = press
// trigger, clear = bottom trigger.
constexpr uint8_t leftFastClickBit = 0x01;
constexpr uint8_t rightFastClickBit = 0x02;

enum MacroEventAction : uint8_t {
    EventPress = 0,
    EventRelease = 1,
};

enum MacroEventKind : uint8_t {
    EventModifierBit = 0,
    EventKeyboardUsage = 1,
    EventConsumerUsage = 2, // key sequences only
    EventMouseButtonBit = 4, // macro records only
};

// What a button of function kind 5 sends: up to three keys held together
// (press events first, releases in reverse order) or one consumer usage.
struct KeySequence {
    static constexpr int maxEvents = 6;
    uint8_t eventCount = 0; // events in use, two per key
    uint8_t reserved[3] = {};
    MacroEvent events[maxEvents];
};

// The macro a button of function kind 6 plays.
struct MacroRecord {
    static constexpr int nameBytes = 30;
    static constexpr int maxEvents = 70;
    uint8_t nameLength = 0;
    uint8_t name[nameBytes] = {}; // UTF-8, zero-padded
    uint8_t eventCount = 0;
    MacroEvent events[maxEvents];
};

struct FlashDataMap {
    uint8_t reportRate = 0;      // a code of reportRateCodes (core/protocol/ImageFieldCodes.h)
    uint8_t dpiLevelCount = 0;   // 1..DpiLevelSlots
    uint8_t currentDpiLevel = 0; // 0-based
    uint8_t reserved03 = 0;
    uint8_t fastClickFlags = 0;  // leftFastClickBit, rightFastClickBit
    uint8_t liftOffDistance = 0; // 1 = 1 mm, 2 = 2 mm, 3 = 0.7 mm
    uint8_t debounceTime = 0;    // ms, 0..30
    uint8_t motionSync = 0;
    uint8_t lightOffTime = 0;    // code 1..240
    uint8_t straightLine = 0;
    uint8_t rippleControl = 0;
    uint8_t lightsOffWhileMoving = 0;
    uint8_t performanceMode = 0;
    uint8_t performanceTime = 0; // tens of seconds
    uint8_t sensorMode = 0;
    int8_t angleAdjust = 0;      // degrees, -30..30
    uint8_t angleAdjustEnabled = 0;
    uint8_t reserved11[25] = {};
    uint8_t kfps20Mode = 0;
    uint8_t wheelDebounce = 0;   // ms
    uint8_t releaseDebounce = 0;
    uint8_t reserved2D[3] = {};
    DpiLevel dpiLevels[DpiLevelSlots];
    uint8_t dpiLedMode = 0;
    uint8_t dpiLedBrightness = 0;
    uint8_t dpiLedSpeed = 0;
    uint8_t dpiLedOn = 0;
    uint8_t lightMode = 0;       // 0..6
    uint8_t lightRed = 0;
    uint8_t lightGreen = 0;
    uint8_t lightBlue = 0;
    uint8_t lightSpeed = 0;      // 0..9
    uint8_t lightBrightness = 0; // 0..9
    uint8_t lightOn = 0;
    ButtonBinding buttonBindings[ButtonSlots];
    uint8_t reserved9B = 0;
    KeySequence keySequences[ButtonSlots];
    MacroRecord macroRecords[ButtonSlots];
};

#pragma pack(pop)

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "event codes and delays are stored little-endian");
static_assert(sizeof(MacroEvent) == 8, "MacroEvent is 8 bytes");
static_assert(sizeof(DpiLevel) == 6, "DpiLevel is 6 bytes");
static_assert(sizeof(ButtonBinding) == 3, "ButtonBinding is 3 bytes");
static_assert(sizeof(KeySequence) == 52, "KeySequence is 52 bytes");
static_assert(sizeof(MacroRecord) == 592, "MacroRecord is 592 bytes");
static_assert(sizeof(FlashDataMap) == FlashDataMapSize, "FlashDataMap is 10,460 bytes");

// Copies are plain byte copies, and offsetof needs a standard layout.
static_assert(std::is_trivially_copyable<FlashDataMap>::value, "FlashDataMap copies bytewise");
static_assert(std::is_standard_layout<FlashDataMap>::value, "FlashDataMap has a fixed layout");

static_assert(offsetof(DpiLevel, xCode) == 0, "layout");
static_assert(offsetof(DpiLevel, yCode) == 1, "layout");
static_assert(offsetof(DpiLevel, rangeBits) == 2, "layout");
static_assert(offsetof(DpiLevel, red) == 3, "layout");
static_assert(offsetof(DpiLevel, green) == 4, "layout");
static_assert(offsetof(DpiLevel, blue) == 5, "layout");
static_assert(offsetof(ButtonBinding, kind) == 0, "layout");
static_assert(offsetof(ButtonBinding, value) == 1, "layout");
static_assert(offsetof(ButtonBinding, extra) == 2, "layout");

static_assert(offsetof(MacroEvent, action) == 0, "layout");
static_assert(offsetof(MacroEvent, kind) == 1, "layout");
static_assert(offsetof(MacroEvent, code) == 2, "layout");
static_assert(offsetof(MacroEvent, delay) == 4, "layout");
static_assert(offsetof(KeySequence, eventCount) == 0, "layout");
static_assert(offsetof(KeySequence, events) == 4, "layout");
static_assert(offsetof(MacroRecord, nameLength) == 0, "layout");
static_assert(offsetof(MacroRecord, name) == 1, "layout");
static_assert(offsetof(MacroRecord, eventCount) == 31, "layout");
static_assert(offsetof(MacroRecord, events) == 32, "layout");

static_assert(offsetof(FlashDataMap, reportRate) == 0x00, "layout");
static_assert(offsetof(FlashDataMap, dpiLevelCount) == 0x01, "layout");
static_assert(offsetof(FlashDataMap, currentDpiLevel) == 0x02, "layout");
static_assert(offsetof(FlashDataMap, reserved03) == 0x03, "layout");
static_assert(offsetof(FlashDataMap, fastClickFlags) == 0x04, "layout");
static_assert(offsetof(FlashDataMap, liftOffDistance) == 0x05, "layout");
static_assert(offsetof(FlashDataMap, debounceTime) == 0x06, "layout");
static_assert(offsetof(FlashDataMap, motionSync) == 0x07, "layout");
static_assert(offsetof(FlashDataMap, lightOffTime) == 0x08, "layout");
static_assert(offsetof(FlashDataMap, straightLine) == 0x09, "layout");
static_assert(offsetof(FlashDataMap, rippleControl) == 0x0A, "layout");
static_assert(offsetof(FlashDataMap, lightsOffWhileMoving) == 0x0B, "layout");
static_assert(offsetof(FlashDataMap, performanceMode) == 0x0C, "layout");
static_assert(offsetof(FlashDataMap, performanceTime) == 0x0D, "layout");
static_assert(offsetof(FlashDataMap, sensorMode) == 0x0E, "layout");
static_assert(offsetof(FlashDataMap, angleAdjust) == 0x0F, "layout");
static_assert(offsetof(FlashDataMap, angleAdjustEnabled) == 0x10, "layout");
static_assert(offsetof(FlashDataMap, reserved11) == 0x11, "layout");
static_assert(offsetof(FlashDataMap, kfps20Mode) == 0x2A, "layout");
static_assert(offsetof(FlashDataMap, wheelDebounce) == 0x2B, "layout");
static_assert(offsetof(FlashDataMap, releaseDebounce) == 0x2C, "layout");
static_assert(offsetof(FlashDataMap, reserved2D) == 0x2D, "layout");
static_assert(offsetof(FlashDataMap, dpiLevels) == 0x30, "layout");
static_assert(offsetof(FlashDataMap, dpiLedMode) == 0x60, "layout");
static_assert(offsetof(FlashDataMap, dpiLedBrightness) == 0x61, "layout");
static_assert(offsetof(FlashDataMap, dpiLedSpeed) == 0x62, "layout");
static_assert(offsetof(FlashDataMap, dpiLedOn) == 0x63, "layout");
static_assert(offsetof(FlashDataMap, lightMode) == 0x64, "layout");
static_assert(offsetof(FlashDataMap, lightRed) == 0x65, "layout");
static_assert(offsetof(FlashDataMap, lightGreen) == 0x66, "layout");
static_assert(offsetof(FlashDataMap, lightBlue) == 0x67, "layout");
static_assert(offsetof(FlashDataMap, lightSpeed) == 0x68, "layout");
static_assert(offsetof(FlashDataMap, lightBrightness) == 0x69, "layout");
static_assert(offsetof(FlashDataMap, lightOn) == 0x6A, "layout");
static_assert(offsetof(FlashDataMap, buttonBindings) == 0x6B, "layout");
static_assert(offsetof(FlashDataMap, reserved9B) == 0x9B, "layout");
static_assert(offsetof(FlashDataMap, keySequences) == 0x9C, "layout");
static_assert(offsetof(FlashDataMap, macroRecords) == 0x3DC, "layout");
static_assert(offsetof(FlashDataMap, macroRecords) + sizeof(FlashDataMap::macroRecords) == FlashDataMapSize,
              "the macro records end the image");
