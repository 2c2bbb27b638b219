#pragma once

#include <QPoint>

class QWidget;

// Moves dialog so that it is centred on the widget `on` as the screen shows
// it: its top-left corner is on's top-left corner plus half the difference of
// the widths and of the heights (each half truncated toward zero), plus
// offset. Without `on` the dialog stays where it is.
void CentreOn(QWidget *dialog, const QWidget *on, const QPoint &offset = QPoint());

// Warnings over the device frame sit this far left of its centre.
constexpr int frameWarningLeftShift = 20;

// Centres dialog on the available area of the primary screen.
void CentreOnScreen(QWidget *dialog);
