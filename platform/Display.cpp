#include "platform/Display.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <atomic>

namespace {
std::atomic<int> desktopWidthOverride{0};
std::atomic<double> logicalDpiOverride{0};

enum class GrabSource { Screen, Colour, Nothing };
std::atomic<GrabSource> grabSource{GrabSource::Screen};
std::atomic<QRgb> grabColour{0};

constexpr int grabSide = 2;

int EnvironmentNumber(const char *name)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : 0;
}

// In device pixels, whatever scale factor is already in force.
int PhysicalWidth(const QScreen *screen)
{
    return screen ? qRound(screen->geometry().width() * screen->devicePixelRatio()) : 0;
}
} // namespace

namespace Display {

int DesktopWidth()
{
    if (const int fixed = desktopWidthOverride.load())
        return fixed;
    if (const int fromEnvironment = EnvironmentNumber("VELTRANE_DESKTOP_WIDTH"))
        return fromEnvironment;
    if (QGuiApplication::instance())
        return PhysicalWidth(QGuiApplication::primaryScreen());
    // No application yet: ask the platform through a short-lived one. Qt reads
    // QT_SCALE_FACTOR and the high-DPI attributes again for the real one.
    int argc = 1;
    char name[] = "Veltrane";
    char *argv[] = {name, nullptr};
    QGuiApplication probe(argc, argv);
    return PhysicalWidth(QGuiApplication::primaryScreen());
}

double LogicalDpi()
{
    if (const double fixed = logicalDpiOverride.load())
        return fixed;
    if (const int fromEnvironment = EnvironmentNumber("VELTRANE_LOGICAL_DPI"))
        return fromEnvironment;
    const QScreen *screen = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

QImage GrabUnderCursor()
{
    switch (grabSource.load()) {
    case GrabSource::Nothing:
        return QImage();
    case GrabSource::Colour: {
        QImage image(grabSide, grabSide, QImage::Format_RGB32);
        image.fill(grabColour.load());
        return image;
    }
    case GrabSource::Screen:
        break;
    }
    if (!QGuiApplication::instance())
        return QImage();
    const QPoint global = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(global);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    // Window 0 is the whole screen; its coordinates start at the screen's
    // own top-left corner, in the screen's (not the desktop's) pixels.
    const QPoint onScreen = QCursor::pos(screen) - screen->geometry().topLeft();
    return screen->grabWindow(0, onScreen.x(), onScreen.y(), grabSide, grabSide).toImage();
}

void SetDesktopWidthOverride(int width) { desktopWidthOverride = width; }
void SetLogicalDpiOverride(double dpi) { logicalDpiOverride = dpi; }

void SetGrabOverride(const QColor &colour)
{
    grabColour = colour.rgb();
    grabSource = colour.isValid() ? GrabSource::Colour : GrabSource::Nothing;
}

void ClearGrabOverride() { grabSource = GrabSource::Screen; }

} // namespace Display
