/*
 * Turns a desktop width into a whole-number factor and hands it to Qt through the process
 * environment.
 */
#include "core/base/DesktopScaleFactor.h"

#include <QByteArray>
#include <QtGlobal>

namespace {
constexpr int designWidth = 1920;
}

int DesktopScaleFactor::ForWidth(int desktopWidth)
{
    // 2560 gives 1, 3840 gives 2.
    return desktopWidth > designWidth ? desktopWidth / designWidth : 0;
}

void DesktopScaleFactor::Apply(int desktopWidth)
{
    if (const int factor = ForWidth(desktopWidth))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
}
