#pragma once

class QWidget;

// Scales the fonts of a widget tree, parent before children, so that forms
// drawn for 96 DPI keep their size on a screen with another logical DPI.
void ScaleWidgetFonts(QWidget *widget, double factor);

// 96 / logical DPI, in single precision as the forms were laid out with.
double FontFactorForDpi(double logicalDpi);
