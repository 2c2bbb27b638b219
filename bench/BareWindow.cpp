/*
 * Builds the window only once its picture is known to exist. The caller owns the window, and the
 * window owns the background frame, which in turn owns the label.
 */
#include "BareWindow.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>

#include <cstdio>

namespace {

// The device list's size and background (DialogChange).
constexpr int listWidth = 1020;
constexpr int listHeight = 700;
const char listBackground[] = "/Picture/DialogChange/MainBack.png";

} // namespace

std::unique_ptr<QWidget> MakeBareWindow()
{
    const QString picture = qEnvironmentVariable("VELTRANE_PROGRAM_DIR") + QLatin1String(listBackground);
    // Checked here because a style sheet naming a missing picture would still give a window, only
    // without its background.
    if (!QFileInfo::exists(picture)) {
        std::fprintf(stderr, "the bare window's background %s is missing\n", qPrintable(picture));
        return nullptr;
    }
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(listWidth, listHeight);
    auto *background = new QFrame(window.get());
    background->setObjectName(QStringLiteral("background"));
    background->setGeometry(0, 0, listWidth, listHeight);
    // The name selector keeps the picture off the label, which takes on its parent's style sheet.
    background->setStyleSheet(QStringLiteral("#background{border-image: url(") + picture + QStringLiteral(");}"));
    auto *text = new QLabel(QStringLiteral("A bare window of the device list's size and background"), background);
    text->move(40, 40);
    return window;
}
