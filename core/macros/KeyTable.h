#pragma once

#include <QString>

#include <cstdint>
#include <iterator>

#include "core/protocol/FlashDataMap.h"

// The one vocabulary of keyboard keys: each key's display name, its Windows
// virtual-key code and the code that goes to the mouse (a HID keyboard usage,
// or for the eight side modifiers one bit of the modifier byte), plus the
// five mouse-button bits of macro events. Names are matched exactly and
// case-sensitively; no lookup fails loudly, each has its own no-match result.
//
// Five modifier bits equal a keyboard usage (0x04 "A"/"LAlt", 0x08 "E"/"LWin",
// 0x10 "M"/"RCtrl", 0x20 "3"/"RShift", 0x40 "F7"/"RAlt"): the event kind
// decides between them.
namespace KeyTable {

struct KeyEvent
{
    uint8_t kind = EventKeyboardUsage; // MacroEventKind
    uint16_t code = 0;
};

constexpr uint16_t enterUsage = 0x28;
// Keypad Enter has no row of its own; labels read it as "Enter".
constexpr uint16_t keypadEnterUsage = 0x58;

// A key of the vocabulary: its display name (UTF-8), virtual-key code and
// HID keyboard usage. F1 to F12 are looked up by name after the mouse-button
// names (NameToEvent).
struct KeyRow
{
    const char *name;
    int virtualKey;
    uint16_t usage;
    bool nameLookedUpLast = false;
};
constexpr bool lookedUpLast = true;

// The keys, the key of the empty name (virtual key 12, usage 0x00) among
// them. Names, usages and virtual keys are each unique, no key shares a side
// modifier's name or virtual key, and a usage fits the one byte of a macro
// file's code and is not keypad Enter's (static asserts in KeyTable.cpp): a
// key added here is a key of every lookup, or the build stops.
inline constexpr KeyRow keyRows[] = {
    {"A", 65, 0x04}, {"B", 66, 0x05}, {"C", 67, 0x06}, {"D", 68, 0x07},
    {"E", 69, 0x08}, {"F", 70, 0x09}, {"G", 71, 0x0A}, {"H", 72, 0x0B},
    {"I", 73, 0x0C}, {"J", 74, 0x0D}, {"K", 75, 0x0E}, {"L", 76, 0x0F},
    {"M", 77, 0x10}, {"N", 78, 0x11}, {"O", 79, 0x12}, {"P", 80, 0x13},
    {"Q", 81, 0x14}, {"R", 82, 0x15}, {"S", 83, 0x16}, {"T", 84, 0x17},
    {"U", 85, 0x18}, {"V", 86, 0x19}, {"W", 87, 0x1A}, {"X", 88, 0x1B},
    {"Y", 89, 0x1C}, {"Z", 90, 0x1D},

    {"1", 49, 0x1E}, {"2", 50, 0x1F}, {"3", 51, 0x20}, {"4", 52, 0x21},
    {"5", 53, 0x22}, {"6", 54, 0x23}, {"7", 55, 0x24}, {"8", 56, 0x25},
    {"9", 57, 0x26}, {"0", 48, 0x27},

    {"Enter", 13, enterUsage}, {"Esc", 27, 0x29}, {"BackSpace", 8, 0x2A}, {"Tab", 9, 0x2B},
    {"Space", 32, 0x2C}, {"-", 189, 0x2D}, {"=", 187, 0x2E}, {"[", 219, 0x2F},
    {"]", 221, 0x30}, {"\\", 220, 0x31}, {";", 186, 0x33}, {"'", 222, 0x34},
    {"`", 192, 0x35}, {",", 188, 0x36}, {".", 190, 0x37}, {"/", 191, 0x38},
    {"CapsLock", 20, 0x39},

    {"F1", 112, 0x3A, lookedUpLast}, {"F2", 113, 0x3B, lookedUpLast}, {"F3", 114, 0x3C, lookedUpLast},
    {"F4", 115, 0x3D, lookedUpLast}, {"F5", 116, 0x3E, lookedUpLast}, {"F6", 117, 0x3F, lookedUpLast},
    {"F7", 118, 0x40, lookedUpLast}, {"F8", 119, 0x41, lookedUpLast}, {"F9", 120, 0x42, lookedUpLast},
    {"F10", 121, 0x43, lookedUpLast}, {"F11", 122, 0x44, lookedUpLast}, {"F12", 123, 0x45, lookedUpLast},

    {"Screen", 44, 0x46}, {"Scroll", 145, 0x47}, {"Pause", 19, 0x48}, {"Insert", 45, 0x49},
    {"Home", 36, 0x4A}, {"PgUp", 33, 0x4B}, {"Del", 46, 0x4C}, {"End", 35, 0x4D},
    {"PgDn", 34, 0x4E}, {u8"\u2192", 39, 0x4F}, {u8"\u2190", 37, 0x50}, {u8"\u2193", 40, 0x51},
    {u8"\u2191", 38, 0x52}, {"NumLock", 144, 0x53}, {"Num/", 111, 0x54}, {"Num*", 106, 0x55},
    {"Num-", 109, 0x56}, {"Num+", 107, 0x57},

    {"Num1", 97, 0x59}, {"Num2", 98, 0x5A}, {"Num3", 99, 0x5B}, {"Num4", 100, 0x5C},
    {"Num5", 101, 0x5D}, {"Num6", 102, 0x5E}, {"Num7", 103, 0x5F}, {"Num8", 104, 0x60},
    {"Num9", 105, 0x61}, {"Num0", 96, 0x62}, {"Num.", 110, 0x63},

    {"APPs", 93, 0x65}, {"", 12, 0x00},
};
constexpr int keyCount = int(std::size(keyRows));

// A side modifier: its name, virtual-key code and the name a combination
// gives it (no side). The row's place is its bit of the modifier byte, in
// the order of the boot keyboard report; the left bits first, so that a name
// without a side finds the left one.
struct SideModifierRow
{
    const char *name;
    int virtualKey;
    const char *combinationName;
};
inline constexpr SideModifierRow sideModifierRows[] = {
    {"LCtrl", 162, "Ctrl"}, {"LShift", 160, "Shift"}, {"LAlt", 164, "Alt"}, {"LWin", 91, "Win"},
    {"RCtrl", 163, "Ctrl"}, {"RShift", 161, "Shift"}, {"RAlt", 165, "Alt"}, {"RWin", 92, "Win"},
};
constexpr int modifierCount = int(std::size(sideModifierRows));
static_assert(modifierCount == 8 * sizeof(uint8_t), "a side modifier per bit of the modifier byte");

// The mouse buttons of macro events, in name-lookup order: left, right,
// middle, back, forward (their names are the language's, LanguageText.h);
// a button bound to a mouse button holds the same bit as its value.
inline constexpr uint16_t mouseButtonBits[] = {0x01, 0x02, 0x04, 0x08, 0x10};
constexpr int mouseButtonCount = int(std::size(mouseButtonBits));

// The label one key of a combination shows for the low byte of an event's
// code and the event's kind: key names, "Ctrl", "Shift", "Alt", "Win" for
// either side; the empty text when nothing matches.
QString CodeToLabel(int codeByte, int kind);

// A combination name ("Ctrl", "Shift", "Alt", "Win" for the left bits, or a
// key name) as an event; any other text (side names included) gives a
// keyboard event of usage 0x00.
KeyEvent LabelToEvent(const QString &label);

// An event name (a key, a side modifier or one of the five mouse-button
// names of LanguageText.h) as an event. The keys and modifiers are tried
// first, then the mouse-button names, then F1 to F12, so a translated
// button name that equals a key name converts as that key unless the key is
// F1 to F12.
// Last come the mouse-button names of every loaded language, so that an
// event named before a language switch still converts.
// Returns false and leaves event as it was when the name has no row.
bool NameToEvent(const QString &name, KeyEvent &event);

// The name of the row of exactly that kind and code: the keys for kind 1,
// the side modifiers for kind 0, the current mouse-button names for kind 4.
// Returns false and leaves name as it was when no row has both.
bool EventToName(const KeyEvent &event, QString &name);

// Sets kind and code of event index of record from name: a name without a
// row gives kind 1 and leaves the code. An index outside the record's
// events changes nothing.
void KeyNameToUsage(const QString &name, int index, MacroRecord &record);

// Display name of a virtual-key code: of the keys only (the combination
// dialog), or of the keys and the side modifiers (the single-key dialog and
// macro recording). Codes without a row (16, 17, 18 among them) give the
// empty name, as does code 12, the key whose name is empty.
QString VirtualKeyName(int virtualKey);
QString VirtualKeyNameWithSides(int virtualKey);
// The same with the side modifiers, telling a key without a row (false) from
// code 12, whose name is empty (true).
bool FindVirtualKeyNameWithSides(int virtualKey, QString &name);

} // namespace KeyTable
