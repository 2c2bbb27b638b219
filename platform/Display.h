#pragma once

#include <QByteArray>
#include <QString>

class QColor;
class QImage;
struct xcb_connection_t;

// Display queries. The desktop width is needed before the application object
// exists (it decides the scale factor), so it cannot come from a live QScreen.
// Width and DPI can be fixed for tests: in-process with the setters, in a
// child process with VELTRANE_DESKTOP_WIDTH and VELTRANE_LOGICAL_DPI; the
// grab under the cursor in-process only.
namespace Display {

// The desktop of the platform the application is about to use, as its
// arguments (-platform, -display) and QT_QPA_PLATFORM choose it, reached
// without an application object. Only X11 (xcb) is asked; the headless and
// remote platforms have no desktop to measure.
//
// The connection is kept until Close(): an X server started without -noreset
// resets when its last client leaves, and the application's own connection
// would meet the server in the middle of that reset.
class DesktopProbe
{
public:
    DesktopProbe(int argc, char **argv);
    ~DesktopProbe();
    DesktopProbe(const DesktopProbe &) = delete;
    DesktopProbe &operator=(const DesktopProbe &) = delete;

    // False when the platform needs a display that cannot be reached; the
    // application object would abort there.
    bool Reached() const { return failure.isEmpty(); }
    // One line for the user when the display was not reached.
    QString Failure() const { return failure; }

    // Physical width of the desktop in pixels; 0 when the platform has none.
    int Width() const;

    // Call once the application object has its own connection.
    void Close();

private:
    bool Connect(const char *displayName);

    xcb_connection_t *connection = nullptr;
    int width = 0;
    QString failure;
};

// The X display the application was told to use with -display, as the
// desktop probe saw it; empty when none was named (DISPLAY then names it).
QByteArray ChosenX11Display();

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
