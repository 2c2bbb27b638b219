#pragma once

#include <QPoint>

class QCheckBox;
class QComboBox;
class QWidget;

// A choice the user made in a box that Macro.ini (or the system) must keep.
// When it does not take the choice, the box shows again what is kept,
// without emitting, and a FileNotice over the page tells so (centred on it,
// moved by offset).

// Stores the language index chosen in box; on success it becomes the
// program's language (languageIndex) and true comes back: the caller then
// tells the pages.
[[nodiscard]] bool KeepLanguageChoice(QComboBox *box, int index, QWidget *over, const QPoint &offset = QPoint());

// After a check box's choice was not taken: shows kept in box and tells
// the setting was not saved.
void ShowSettingNotKept(QCheckBox *box, bool kept, QWidget *over, const QPoint &offset = QPoint());
