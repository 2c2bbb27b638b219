#pragma once

// Display queries. The desktop width is needed before the application object
// exists (it decides the scale factor), so it cannot come from a live QScreen.
// Both values can be fixed for tests: in-process with the setters, in a child
// process with VELTRANE_DESKTOP_WIDTH and VELTRANE_LOGICAL_DPI.
namespace Display {

// Physical width of the primary screen in pixels; 0 when there is no display.
// Safe to call before the application object exists.
int DesktopWidth();

// Logical horizontal DPI of the primary screen (96 on a normal desktop).
// Needs a running QGuiApplication unless overridden.
double LogicalDpi();

void SetDesktopWidthOverride(int width);   // 0 clears
void SetLogicalDpiOverride(double dpi);     // 0 clears

} // namespace Display
