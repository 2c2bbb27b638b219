#pragma once

#include <QString>
#include <QStringList>

// The three forms of a macro event, over the one key vocabulary (KeyTable):
// the display name of an event-list row, the file form of a macro text file
// (a code text "0x" + two upper-case hex digits, and a kind digit) and the
// device form of a record's event (numeric code and kind; written by
// KeyTable::KeyNameToUsage). Mouse buttons are named by the current language.
namespace MacroKeyNames {

// The name of the row whose code text and kind both match, exactly: kind 1
// the keys ("0x00" the empty name), kind 0 the side modifiers, kind 4 the
// mouse buttons. The empty name for anything else.
QString KeyCodeToName(const QString &codeText, int kind);

// Code text and kind digit of the row of that name, matched as
// KeyTable::NameToEvent does; the empty list for a name in no row.
QStringList KeyNameToCode(const QString &name);

// The name of a record's key event (kind 0 or 1): the code alone picks the
// row; the kind decides only between a key and a side modifier of the same
// code (0x04, 0x08, 0x10, 0x20, 0x40), and gives the empty name for any
// other kind, except that 0x40 reads as "F7". Keypad Enter reads "Enter".
QString UsageToKeyName(int code, int kind);

// The current name of a mouse-button bit (0x01, 0x02, 0x04, 0x08, 0x10);
// the empty name for any other value.
QString MouseButtonName(int bit);

} // namespace MacroKeyNames
