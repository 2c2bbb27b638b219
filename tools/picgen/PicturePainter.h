#pragma once

#include "PictureManifest.h"

#include <QHash>
#include <QImage>
#include <QRectF>

// Draws one manifest picture: flat shapes in the theme colours.
//
// Styles (the colour named on the line replaces the style's own):
//   panel           filled rounded rectangle with a light edge (ComboxBackGroundColor)
//   button          filled rounded rectangle (ComboxSelectColor)
//   button-hover    the same, lighter
//   button-pressed  the same, darker
//   outline         rounded rectangle edge only (LabelColor)
//   circle          filled circle (ComboxSelectColor)
//   bar             thin filled horizontal bar, centred (SliderColor)
//   glyph           nothing but the label, large (LabelColor)
//   mouse           a shaded mouse seen from above, side buttons on its left
//                   flank (ComboxSelectColor)
//   spectrum        every hue from left to right, pale to dark from top to
//                   bottom (no colour of its own)
// Any style draws its label, if the line has one, in the middle or, marked
// "@right", near the right edge.
class PicturePainter
{
public:
    // Theme colours from the Option group of Config.ini (lists of red, green,
    // blue); keys it lacks fall back to the program's own dark theme.
    explicit PicturePainter(const QString &configIniPath);

    bool IsKnownStyle(const QString &style) const;
    bool Colour(const QString &name, QColor *colour) const;
    QImage Draw(const PictureSpec &spec) const;

private:
    QHash<QString, QColor> theme;
};

// Where the mouse of a picture of this size has its buttons, in the
// picture's pixels: the regions the button page's numbered markers are
// placed on (each marker's centre in its button's region).
struct MouseButtonAreas
{
    QRectF left;
    QRectF right;
    QRectF wheel;
    QRectF forward; // the front one of the two side buttons
    QRectF back;    // the rear one
};
MouseButtonAreas MouseButtonAreasOf(const QSizeF &size);
