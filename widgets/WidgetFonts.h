#pragma once

class QString;
class QWidget;

// Scales the fonts of a widget tree, parent before children, so that forms
// drawn for 96 DPI keep their size on a screen with another logical DPI.
void ScaleWidgetFonts(QWidget *widget, double factor);
// The same, but the widget named keptName keeps the font it inherits (its
// children are still scaled).
void ScaleWidgetFonts(QWidget *widget, double factor, const QString &keptName);

// 96 / logical DPI, in single precision as the forms were laid out with.
double FontFactorForDpi(double logicalDpi);
