#include "platform/Display.h"

#include <QGuiApplication>
#include <QScreen>
#include <atomic>

namespace {
std::atomic<int> desktopWidthOverride{0};
std::atomic<double> logicalDpiOverride{0};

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

void SetDesktopWidthOverride(int width) { desktopWidthOverride = width; }
void SetLogicalDpiOverride(double dpi) { logicalDpiOverride = dpi; }

} // namespace Display
