/*
 * Answers how wide the desktop is, what DPI it has and which pixels lie under the cursor, each
 * from an override first and from the system only after that. Width and DPI try the in-process
 * setter, then an environment variable, then the real value; a zero at either of the first two
 * steps falls through to the next. The probe's constructor reads the command line and may open an
 * X connection, and it also records the display name that ChosenX11Display returns later.
 */
#include "platform/Display.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>

#include <atomic>
#include <cstring>
#include <xcb/xcb.h>

namespace {
std::atomic<int> desktopWidthOverride{0};
std::atomic<double> logicalDpiOverride{0};

enum class GrabSource { Screen, Colour, Nothing };
std::atomic<GrabSource> grabSource{GrabSource::Screen};
std::atomic<QRgb> grabColour{0};
// Written once by the desktop probe, before the application object exists.
QByteArray chosenX11Display;

constexpr int grabSide = 2;

// Unset or unparsable text such as "1920px" gives 0, which the callers take as no override.
int EnvironmentNumber(const char *name)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : 0;
}

// Qt takes "--name" for "-name".
bool IsOption(const char *argument, const char *name)
{
    if (!argument || argument[0] != '-')
        return false;
    if (argument[1] == '-')
        ++argument;
    return std::strcmp(argument, name) == 0;
}

// The last occurrence wins, and an option at the very end without a value is ignored. The result
// points into argv, or is null.
const char *OptionValue(int argc, char **argv, const char *name)
{
    const char *value = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (IsOption(argv[i], name))
            value = argv[++i];
    }
    return value;
}

// The platforms Qt will try, in order, as it chooses them: -platform, else
// QT_QPA_PLATFORM, else its default; each entry's options after ':' dropped.
QStringList PlatformChoices(int argc, char **argv)
{
    QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (const char *fromArguments = OptionValue(argc, argv, "-platform"))
        chosen = QString::fromLocal8Bit(fromArguments);
    QStringList names;
    const QStringList entries = chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &entry : entries)
        names << entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    if (names.isEmpty())
        names << QStringLiteral("xcb");
    return names;
}

QString NoDisplayLine(const char *displayName)
{
    const QByteArray name = displayName ? QByteArray(displayName) : qgetenv("DISPLAY");
    const QString start = name.isEmpty()
        ? QStringLiteral("Veltrane needs an X display and none is set (DISPLAY is empty)")
        : QStringLiteral("Veltrane cannot open the X display \"%1\"").arg(QString::fromLocal8Bit(name));
    return start + QStringLiteral(": start one (for example with xvfb-run), or choose another platform "
                                  "with -platform offscreen or QT_QPA_PLATFORM=vnc.");
}
} // namespace

namespace Display {

DesktopProbe::DesktopProbe(int argc, char **argv)
{
    const char *displayName = OptionValue(argc, argv, "-display");
    chosenX11Display = displayName ? QByteArray(displayName) : QByteArray();
    const QStringList platforms = PlatformChoices(argc, argv);
    // The first entry that can start ends the search. With "xcb;offscreen" and no X server,
    // Connect fails, offscreen is accepted, failure stays empty and the width stays 0; with "xcb"
    // alone the loop runs out and failure is set.
    for (const QString &platform : platforms) {
        // Qt moves on to the next platform when one cannot start.
        if (platform != QLatin1String("xcb") || Connect(displayName))
            return;
    }
    failure = NoDisplayLine(displayName);
}

DesktopProbe::~DesktopProbe()
{
    Close();
}

bool DesktopProbe::Connect(const char *displayName)
{
    int screenNumber = 0;
    xcb_connection_t *opened = xcb_connect(displayName, &screenNumber);
    // xcb_connect returns an object even when it fails, so the failed one has to be disconnected
    // too.
    if (xcb_connection_has_error(opened)) {
        xcb_disconnect(opened);
        return false;
    }
    // The display name selects the screen: ":0.1" gives screenNumber 1, so one step is taken. If
    // the roots run out first, the width is 0.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(opened));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    width = screens.rem ? screens.data->width_in_pixels : 0;
    connection = opened;
    return true;
}

int DesktopProbe::Width() const
{
    if (const int fixed = desktopWidthOverride.load())
        return fixed;
    if (const int fromEnvironment = EnvironmentNumber("VELTRANE_DESKTOP_WIDTH"))
        return fromEnvironment;
    return width;
}

void DesktopProbe::Close()
{
    if (connection)
        xcb_disconnect(connection);
    // Cleared so that the destructor's call after an explicit Close does not disconnect twice. The
    // measured width remains readable.
    connection = nullptr;
}

QByteArray ChosenX11Display()
{
    return chosenX11Display;
}

double LogicalDpi()
{
    if (const double fixed = logicalDpiOverride.load())
        return fixed;
    if (const int fromEnvironment = EnvironmentNumber("VELTRANE_LOGICAL_DPI"))
        return fromEnvironment;
    // Without an application object or a primary screen the answer is 96.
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
    // screenAt finds nothing when the cursor lies in a gap between screens of unequal size.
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
    // The colour is stored before the source, so a grab that sees the switch to Colour finds the
    // new value in place.
    grabColour = colour.rgb();
    grabSource = colour.isValid() ? GrabSource::Colour : GrabSource::Nothing;
}

void ClearGrabOverride() { grabSource = GrabSource::Screen; }

} // namespace Display
