#pragma once

#include <Qt>

class QWidget;

// Where the keyboard sends a key: the widget with keyboard focus, else the
// active window; null when no window of the program is active.
QWidget *KeyboardTarget();

// A key press and release there, as the keyboard gives it (shortcuts
// first), with the modifier keys held. Returns the widget it went to; null,
// and nothing sent, when no window is active.
QWidget *ClickFocusedKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// In the child of a test that types keys on a real X server (TypedKeys):
// prints "ready" once the window running modally there has the keyboard
// (a key typed before that reaches another window, or none, on a busy
// machine), from inside the window's event loop.
void PrintReadyOnceActive(QWidget *window);
