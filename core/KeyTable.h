#pragma once

#include <QString>

#include <cstdint>

#include "core/FlashDataMap.h"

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

// The 96 keys (the empty name, virtual key 12, usage 0x00 among them) and
// the eight side modifiers.
constexpr int keyCount = 96;
constexpr int modifierCount = 8;
constexpr uint16_t enterUsage = 0x28;
// Keypad Enter has no row of its own; labels read it as "Enter".
constexpr uint16_t keypadEnterUsage = 0x58;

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
