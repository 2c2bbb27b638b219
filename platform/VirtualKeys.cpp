/*
 * Turns a Qt key event into a Windows virtual-key code by asking up to two of three tables. A
 * keypad event is looked up by its Qt key, which already reflects Num Lock; another event on X11
 * is looked up by its scan code, reduced to the kernel's input code. Where that first lookup gives
 * None, or neither case applies, the table of plain Qt keys has the last word. Nothing is kept
 * between calls, and None being 0 lets a lookup serve directly as a condition.
 */
#include "platform/VirtualKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace VirtualKeys {
namespace {

// X11 key codes are the kernel's input codes plus 8.
constexpr quint32 x11KeyCodeOffset = 8;

// The kernel's codes of the keys outside the keypad, by physical position.
int FromInputCode(quint32 code)
{
    // Eleven bytes hold the longest row, ten letters, and the terminating zero qstrlen needs. The
    // letters are capitals because the virtual-key code of a letter is its ASCII capital.
    static const char letterRows[][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const quint32 letterRowStart[] = {16, 30, 44};
    for (int row = 0; row < 3; ++row) {
        const quint32 length = quint32(qstrlen(letterRows[row]));
        // Code 18 lies in the first row at 18 - 16 = 2 and gives E.
        if (code >= letterRowStart[row] && code < letterRowStart[row] + length)
            return letterRows[row][code - letterRowStart[row]];
    }
    // Digit 0 comes after 9 on the keyboard (code 11) but before 1 in ASCII, so it cannot join
    // this range and has its own case.
    if (code >= 2 && code <= 10) // 1 to 9
        return '1' + int(code - 2);
    if (code >= 59 && code <= 68) // F1 to F10
        return F1 + int(code - 59);
    switch (code) {
    case 1: return Escape;
    case 11: return Digit0;
    case 12: return OemMinus;
    case 13: return OemPlus;
    case 14: return Back;
    case 15: return Tab;
    case 26: return Oem4;
    case 27: return Oem6;
    case 28: return Return;
    case 29: return LControl;
    case 39: return Oem1;
    case 40: return Oem7;
    case 41: return Oem3;
    case 42: return LShift;
    case 43: return Oem5;
    case 51: return OemComma;
    case 52: return OemPeriod;
    case 53: return Oem2;
    case 54: return RShift;
    case 56: return LMenu;
    case 57: return Space;
    case 58: return Capital;
    case 69: return NumLock;
    case 70: return ScrollLock;
    // F11 and F12 do not follow F10 in the kernel's numbering, which continues with Num Lock at
    // 69, so the range above cannot cover them.
    case 87: return F1 + 10;
    case 88: return F1 + 11;
    case 97: return RControl;
    case 99: return Snapshot;
    case 100: return RMenu;
    case 102: return Home;
    case 103: return Up;
    case 104: return Prior;
    case 105: return Left;
    case 106: return Right;
    case 107: return End;
    case 108: return Down;
    case 109: return Next;
    case 110: return Insert;
    case 111: return Delete;
    case 119: return Pause;
    case 125: return LWin;
    case 126: return RWin;
    case 127: return Apps;
    }
    return None; // the keypad and keys without a code
}

// Keys of the keypad: what Num Lock makes of them, as the Qt key says.
int FromKeypadKey(int key)
{
    // Key_7 gives 0x60 + 7 = 0x67, not the 0x37 of the 7 in the digit row.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return Numpad0 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return Multiply;
    case Qt::Key_Plus: return Add;
    case Qt::Key_Minus: return Subtract;
    // The layout decides whether the decimal key types a point or a comma; both mean the same key.
    case Qt::Key_Period:
    case Qt::Key_Comma: return Decimal;
    case Qt::Key_Slash: return Divide;
    case Qt::Key_Enter:
    case Qt::Key_Return: return Return;
    case Qt::Key_Clear: return Clear;
    }
    return None; // navigation keys: as off the keypad
}

int FromQtKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return LetterA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return Digit0 + (key - Qt::Key_0);
    // F24 gives 0x70 + 23 = 0x87.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape: return Escape;
    // Qt reports Shift+Tab as Key_Backtab, though the key pressed is still Tab.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Tab;
    case Qt::Key_Backspace: return Back;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Return;
    case Qt::Key_Insert: return Insert;
    case Qt::Key_Delete: return Delete;
    case Qt::Key_Pause: return Pause;
    case Qt::Key_Print: return Snapshot;
    case Qt::Key_Clear: return Clear;
    case Qt::Key_Home: return Home;
    case Qt::Key_End: return End;
    case Qt::Key_Left: return Left;
    case Qt::Key_Up: return Up;
    case Qt::Key_Right: return Right;
    case Qt::Key_Down: return Down;
    case Qt::Key_PageUp: return Prior;
    case Qt::Key_PageDown: return Next;
    // Without the physical key the side is unknown: the left one.
    case Qt::Key_Shift: return LShift;
    case Qt::Key_Control: return LControl;
    case Qt::Key_Meta: return LWin;
    case Qt::Key_Alt: return LMenu;
    case Qt::Key_AltGr: return RMenu;
    case Qt::Key_CapsLock: return Capital;
    case Qt::Key_NumLock: return NumLock;
    case Qt::Key_ScrollLock: return ScrollLock;
    case Qt::Key_Menu: return Apps;
    case Qt::Key_Space: return Space;
    case Qt::Key_Minus: return OemMinus;
    case Qt::Key_Equal: return OemPlus;
    case Qt::Key_BracketLeft: return Oem4;
    case Qt::Key_BracketRight: return Oem6;
    case Qt::Key_Backslash: return Oem5;
    case Qt::Key_Semicolon: return Oem1;
    case Qt::Key_Apostrophe: return Oem7;
    case Qt::Key_QuoteLeft: return Oem3;
    case Qt::Key_Comma: return OemComma;
    case Qt::Key_Period: return OemPeriod;
    case Qt::Key_Slash: return Oem2;
    }
    // Shifted symbols end here too: without a physical key, Key_Exclam is not traced back to the
    // key 1.
    return None;
}

bool HasX11KeyCodes()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

int FromKeyEvent(const QKeyEvent &event)
{
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const int code = FromKeypadKey(event.key()))
            return code;
    } else if (HasX11KeyCodes() && event.nativeScanCode() > x11KeyCodeOffset) {
        // The test for a scan code above 8 keeps this unsigned subtraction from wrapping when an
        // event carries 0. Scan code 10 becomes 2, the key 1, with or without Shift.
        if (const int code = FromInputCode(event.nativeScanCode() - x11KeyCodeOffset))
            return code;
    }
    return FromQtKey(event.key());
}

bool IsAlt(int code)
{
    return code == LMenu || code == RMenu;
}

bool IsControl(int code)
{
    return code == LControl || code == RControl;
}

} // namespace VirtualKeys
