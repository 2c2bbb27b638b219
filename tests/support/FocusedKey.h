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
