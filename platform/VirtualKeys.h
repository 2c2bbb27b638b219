#pragma once

class QKeyEvent;

// Windows virtual-key codes of the keys a Qt key event stands for. The
// physical key decides where the platform names one (X11 key codes), so the
// keyboard layout and the held modifiers do not change the code: Shift+1 is
// the key 1, a letter is its key whatever the layout types. Without a
// physical key (the headless platform, synthetic events) the Qt key decides.
// Left and right modifiers differ where the physical key is known; the
// keypad follows Num Lock as Windows does (keypad 5 without it is the clear
// key, code 12).
namespace VirtualKeys {

enum Code : int {
    None = 0,
    Back = 0x08,
    Tab = 0x09,
    Clear = 0x0C,
    Return = 0x0D,
    Pause = 0x13,
    Capital = 0x14,
    Escape = 0x1B,
    Space = 0x20,
    Prior = 0x21,
    Next = 0x22,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Snapshot = 0x2C,
    Insert = 0x2D,
    Delete = 0x2E,
    Digit0 = 0x30,
    LetterA = 0x41,
    LWin = 0x5B,
    RWin = 0x5C,
    Apps = 0x5D,
    Numpad0 = 0x60,
    Multiply = 0x6A,
    Add = 0x6B,
    Subtract = 0x6D,
    Decimal = 0x6E,
    Divide = 0x6F,
    F1 = 0x70,
    F10 = 0x79,
    NumLock = 0x90,
    ScrollLock = 0x91,
    LShift = 0xA0,
    RShift = 0xA1,
    LControl = 0xA2,
    RControl = 0xA3,
    LMenu = 0xA4,
    RMenu = 0xA5,
    Oem1 = 0xBA,     // ;
    OemPlus = 0xBB,  // =
    OemComma = 0xBC, // ,
    OemMinus = 0xBD, // -
    OemPeriod = 0xBE,
    Oem2 = 0xBF, // /
    Oem3 = 0xC0, // `
    Oem4 = 0xDB, // [
    Oem5 = 0xDC, // backslash
    Oem6 = 0xDD, // ]
    Oem7 = 0xDE, // '
};

// The code of the event's key; None for a key Windows has no code for.
int FromKeyEvent(const QKeyEvent &event);

bool IsAlt(int code);
bool IsControl(int code);

} // namespace VirtualKeys
