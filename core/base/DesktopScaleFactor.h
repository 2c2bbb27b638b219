#pragma once

// The whole-number scale factor for a desktop wider than the 1920 pixels the
// forms were drawn for. It must reach Qt through QT_SCALE_FACTOR before the
// application object exists.
class DesktopScaleFactor
{
public:
    // width / 1920, remainder dropped; 0 when the width is 1920 or less,
    // meaning QT_SCALE_FACTOR is left as it is.
    static int ForWidth(int desktopWidth);

    // Sets QT_SCALE_FACTOR for a desktop of the given width (see ForWidth).
    static void Apply(int desktopWidth);
};
