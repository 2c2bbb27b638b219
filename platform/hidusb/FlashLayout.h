#pragma once

// Where things lie in the program's image and in the mouse's flash dump.
// The library keeps its own copy of the image offsets: it treats the image
// as raw bytes and never includes the program's headers.

#include "HIDUsb.h"

#include <cstddef>

namespace FlashLayout {

// The program's image.
constexpr std::size_t imageSize = FlashDataMapSize;
constexpr std::size_t imageGeneralSize = 0x30;      // 0x00..0x2F
constexpr std::size_t imageCurrentDpiLevel = 0x02;
constexpr std::size_t imageFastClick = 0x04;
constexpr std::size_t imageDpiLevelCount = 0x01;
constexpr std::size_t imageDpiLevels = 0x30;        // eight 6-byte levels
constexpr std::size_t dpiLevelSize = 6;
constexpr std::size_t dpiLevelsSize = 48;
constexpr std::size_t imageDpiLed = 0x60;           // mode, brightness, speed, on
constexpr std::size_t dpiLedSize = 4;
constexpr std::size_t imageMouseLight = 0x64;       // mode, r, g, b, speed, brightness, on
constexpr std::size_t mouseLightSize = 7;
constexpr std::size_t imageBindings = 0x6B;
constexpr std::size_t bindingsSize = 48;
constexpr std::size_t imageSpare9B = 0x9B;
constexpr std::size_t imageKeySequences = 0x9C;
constexpr std::size_t keySequenceSize = 52;
constexpr std::size_t imageMacroRecords = 0x3DC;
constexpr std::size_t macroRecordSize = 592;
constexpr std::size_t buttonCount = 16;
constexpr std::size_t recordCount = 2 * buttonCount;

// The flash dump.
constexpr std::size_t dumpSize = HidDumpSize;
constexpr std::size_t dumpReportRate = HidAddressReportRate;
constexpr std::size_t dumpDpiLevelCount = imageDpiLevelCount;
constexpr std::size_t dumpCurrentDpiLevel = HidAddressCurrentDpi;
constexpr std::size_t dumpDpiLed = HidAddressDpiLed;
constexpr std::size_t dumpDpiLedSize = 8;
constexpr std::size_t dumpDpiLevels = 0x54;
constexpr std::size_t dumpMouseLight = HidAddressMouseLight;
constexpr std::size_t dumpMouseLightSize = 9;
constexpr std::size_t dumpBindings = 0xB0;
constexpr std::size_t dumpSpare9B = 0xE0;
constexpr std::size_t dumpRecordArea = HidDumpRecordAreaOffset;
constexpr std::size_t dumpRecordAreaSize = HidDumpRecordAreaSize;
constexpr std::size_t recordLengthSize = 2;

static_assert(imageMacroRecords + buttonCount * macroRecordSize == imageSize, "macro records end the image");
static_assert(imageKeySequences + buttonCount * keySequenceSize == imageMacroRecords, "key sequences precede the macros");
static_assert(dumpDpiLevels + dpiLevelsSize <= dumpMouseLight, "DPI levels before the light block");
static_assert(dumpBindings + bindingsSize == dumpSpare9B, "byte 0x9B follows the bindings");
static_assert(dumpSpare9B < dumpRecordArea, "settings area before the records");

} // namespace FlashLayout
