#pragma once

class QColor;
class QImage;

// Display queries. The desktop width is needed before the application object
// exists (it decides the scale factor), so it cannot come from a live QScreen.
// Width and DPI can be fixed for tests: in-process with the setters, in a
// child process with VELTRANE_DESKTOP_WIDTH and VELTRANE_LOGICAL_DPI; the
// grab under the cursor in-process only.
namespace Display {

// Physical width of the primary screen in pixels; 0 when there is no display.
// Safe to call before the application object exists.
int DesktopWidth();

// Logical horizontal DPI of the primary screen (96 on a normal desktop).
// Needs a running QGuiApplication unless overridden.
double LogicalDpi();

// A 2 x 2 picture of the screen under the mouse cursor, its top-left pixel
// the one under the hot spot. A null image when there is nothing to grab (no
// screen, a platform that cannot read the screen). Needs a running
// QGuiApplication unless overridden.
QImage GrabUnderCursor();

void SetDesktopWidthOverride(int width);   // 0 clears
void SetLogicalDpiOverride(double dpi);     // 0 clears
// Every grab gives a 2 x 2 image of colour; an invalid QColor makes every
// grab give a null image. ClearGrabOverride grabs the screen again.
void SetGrabOverride(const QColor &colour);
void ClearGrabOverride();

} // namespace Display
