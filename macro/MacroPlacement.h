#pragma once

#include <QPoint>

// Where the macro page's dialogs stand, from the page's centre: the list's
// questions and the notices, and the event dialogs.
constexpr QPoint listDialogOffset(-100, -50);
constexpr QPoint eventDialogOffset(-50, -70);
