/*
 * Draws one picture from its spec: a shape chosen by the style name, then an optional label on
 * top. The constructor fills the theme colours, first with built-in values and then with those of
 * the ini file, and Draw resolves the spec's colour against them. The mouse picture takes its
 * proportions from MouseBody, which MouseButtonAreasOf also uses, so the drawn side buttons and
 * wheel and the reported areas share one geometry. Sizes are fractions of the picture, so the same
 * code serves large and small ones.
 */
#include "PicturePainter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>

namespace {
// The names IsKnownStyle accepts. A new style needs an entry here and a branch in Draw; "glyph"
// has no branch because it consists of its label alone.
const QStringList styles = {
    QStringLiteral("panel"), QStringLiteral("button"), QStringLiteral("button-hover"),
    QStringLiteral("button-pressed"), QStringLiteral("outline"), QStringLiteral("circle"),
    QStringLiteral("bar"), QStringLiteral("glyph"), QStringLiteral("mouse"), QStringLiteral("spectrum")};

QString DefaultColourOf(const QString &style)
{
    if (style == QLatin1String("panel"))
        return QStringLiteral("ComboxBackGroundColor");
    if (style == QLatin1String("outline") || style == QLatin1String("glyph"))
        return QStringLiteral("LabelColor");
    if (style == QLatin1String("bar"))
        return QStringLiteral("SliderColor");
    // Reached by the buttons, the circle and the mouse; "spectrum" gets this too but computes its
    // own hues.
    return QStringLiteral("ComboxSelectColor");
}
// The body of a mouse seen from above, as tall as the picture allows.
QRectF MouseBody(const QSizeF &size)
{
    // A 100 x 200 picture gives a body 156 high and min(62, 90.48) = 62 wide, at x 19 and y 16.
    // The 14 % left free below the body holds the shadow.
    const qreal height = size.height() * 0.78;
    const qreal width = qMin(size.width() * 0.62, height * 0.58);
    return QRectF((size.width() - width) / 2, size.height() * 0.08, width, height);
}

// A mouse seen from above: shaded body, the split between the two main
// buttons, the wheel, the two side buttons on its left flank, and a shadow
// below.
void DrawMouse(QPainter &painter, const QSizeF &size, const QColor &colour)
{
    const QRectF body = MouseBody(size);
    const qreal height = body.height();
    const qreal width = body.width();
    const MouseButtonAreas areas = MouseButtonAreasOf(size);

    // The gradient's radius equals the ellipse's horizontal one, so the shadow has faded to
    // nothing at its left and right tips.
    QRadialGradient shadow(QPointF(body.center().x(), body.bottom()), width * 0.7);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(body.center().x(), body.bottom()), width * 0.7, height * 0.06);

    // Three curves make the closed outline: over the front from left to right, down the right side
    // to the bottom centre, and back up the left side. The last two mirror each other, so a change
    // to one belongs in the other.
    QPainterPath outline;
    outline.moveTo(body.left(), body.top() + height * 0.42);
    outline.cubicTo(body.left(), body.top() - height * 0.05, body.right(), body.top() - height * 0.05,
                    body.right(), body.top() + height * 0.42);
    outline.cubicTo(body.right(), body.top() + height * 0.85, body.center().x() + width * 0.32, body.bottom(),
                    body.center().x(), body.bottom());
    outline.cubicTo(body.center().x() - width * 0.32, body.bottom(), body.left(), body.top() + height * 0.85,
                    body.left(), body.top() + height * 0.42);

    // The lightest stop lies a little left of the middle and the right edge is darkest, which
    // makes the body look round and lit from the left.
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, colour.darker(150));
    shade.setColorAt(0.45, colour.lighter(125));
    shade.setColorAt(1, colour.darker(170));
    painter.setBrush(shade);
    painter.setPen(QPen(colour.lighter(160), qMax<qreal>(1, width / 90)));
    painter.drawPath(outline);

    // MouseButtonAreasOf relies on this 0.36: its main buttons end at 0.14 + 0.18 = 0.32 of the
    // height, just above the line.
    const qreal split = body.top() + height * 0.36;
    painter.setPen(QPen(colour.darker(220), qMax<qreal>(1, width / 60)));
    painter.drawLine(QPointF(body.center().x(), body.top() + height * 0.02), QPointF(body.center().x(), split));
    painter.drawLine(QPointF(body.left() + width * 0.04, split), QPointF(body.right() - width * 0.04, split));

    painter.setPen(QPen(colour.darker(220), qMax<qreal>(1, width / 90)));
    painter.setBrush(colour.darker(130));
    for (const QRectF &side : {areas.forward, areas.back})
        painter.drawRoundedRect(side, side.width() / 3, side.width() / 3);

    const QRectF wheel = areas.wheel;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.darker(260));
    painter.drawRoundedRect(wheel, wheel.width() / 2, wheel.width() / 2);
    painter.setBrush(colour.lighter(170));
    // The light strip inside the wheel keeps 40 % of its width and 70 % of its height.
    painter.drawRoundedRect(wheel.adjusted(wheel.width() * 0.3, wheel.height() * 0.15, -wheel.width() * 0.3,
                                           -wheel.height() * 0.15),
                            wheel.width() / 5, wheel.width() / 5);
}
} // namespace

// Returns the button rectangles in picture coordinates for a mouse drawn at this size. DrawMouse
// paints the side buttons and the wheel from the result, so changing a fraction here also changes
// the picture.
MouseButtonAreas MouseButtonAreasOf(const QSizeF &size)
{
    const QRectF body = MouseBody(size);
    const qreal width = body.width();
    const qreal height = body.height();
    MouseButtonAreas areas;
    // The main buttons above the split (at 36 % of the height), clear of the
    // wheel and of the rounded front.
    areas.left = QRectF(body.left() + width * 0.12, body.top() + height * 0.14, width * 0.26, height * 0.18);
    // Mirrors the left button: that one spans 0.38 to 0.12 of the width left of the centre, this
    // one 0.12 to 0.38 right of it. The wheel reaches only 0.05 to either side.
    areas.right = QRectF(body.center().x() + width * 0.12, areas.left.top(), areas.left.width(), areas.left.height());
    areas.wheel = QRectF(body.center().x() - width * 0.05, body.top() + height * 0.1, width * 0.1, height * 0.14);
    // On the flank where the body is widest, inside its outline.
    areas.forward = QRectF(body.left() + width * 0.06, body.top() + height * 0.42, width * 0.08, height * 0.09);
    // The forward button is 0.09 of the height tall, so a shift of 0.14 leaves a gap of 0.05
    // between the two.
    areas.back = areas.forward.translated(0, height * 0.14);
    return areas;
}

PicturePainter::PicturePainter(const QString &configIniPath)
{
    // These keys are the only theme names Colour accepts; a further key in the ini file is not
    // read unless it is added here.
    theme = {{QStringLiteral("LabelColor"), QColor(255, 255, 255)},
             {QStringLiteral("ButtonColor"), QColor(255, 255, 255)},
             {QStringLiteral("ComboxTextColor"), QColor(230, 230, 230)},
             {QStringLiteral("ComboxSelectColor"), QColor(0, 150, 136)},
             {QStringLiteral("ComboxBackGroundColor"), QColor(40, 44, 52)},
             {QStringLiteral("SliderColor"), QColor(0, 150, 136)},
             {QStringLiteral("LinEditColor"), QColor(40, 44, 52)},
             {QStringLiteral("LinEditColorSecond"), QColor(200, 200, 200)}};
    QSettings config(configIniPath, QSettings::IniFormat);
    config.beginGroup(QStringLiteral("Option"));
    // keys() returns a separate list, so writing to the map inside the loop does not disturb the
    // iteration.
    for (const QString &key : theme.keys()) {
        // QSettings splits an unquoted ini value at its commas, so "0,150,136" arrives as three
        // strings. A missing key or fewer than three parts keeps the built-in colour.
        const QStringList rgb = config.value(key).toStringList();
        if (rgb.size() >= 3)
            theme[key] = QColor(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt());
    }
}

bool PicturePainter::IsKnownStyle(const QString &style) const
{
    return styles.contains(style);
}

// Resolves "#rrggbb" or a theme key and returns false for anything else. An unknown key leaves
// *colour untouched.
bool PicturePainter::Colour(const QString &name, QColor *colour) const
{
    if (name.startsWith(QLatin1Char('#'))) {
        *colour = QColor(name);
        return colour->isValid();
    }
    if (!theme.contains(name))
        return false;
    *colour = theme.value(name);
    return true;
}

QImage PicturePainter::Draw(const PictureSpec &spec) const
{
    QImage image(spec.width, spec.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before anything is drawn; what the
    // style leaves uncovered stays transparent.
    image.fill(Qt::transparent);
    QColor colour;
    Colour(spec.colourName.isEmpty() ? DefaultColourOf(spec.style) : spec.colourName, &colour);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the centre of a one-pixel pen on pixel centres, so borders stay
    // sharp and are not cut off at the edge.
    const QRectF area = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Corners are at most 6 pixels round, less on small pictures: 40 x 16 gives 16 / 4 = 4.
    const qreal radius = qMin<qreal>(6, qMin(spec.width, spec.height) / 4.0);

    if (spec.style == QLatin1String("panel")) {
        painter.setPen(QPen(colour.lighter(160), 1));
        painter.setBrush(colour);
        painter.drawRoundedRect(area, radius, radius);
    } else if (spec.style.startsWith(QLatin1String("button"))) {
        if (spec.style.endsWith(QLatin1String("-hover")))
            colour = colour.lighter(125);
        else if (spec.style.endsWith(QLatin1String("-pressed")))
            colour = colour.darker(135);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(area, radius, radius);
    } else if (spec.style == QLatin1String("outline")) {
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, radius, radius);
    } else if (spec.style == QLatin1String("circle")) {
        // The largest circle that fits, less one pixel for the smoothed edge: 30 x 20 gives a side
        // of 19 at (5.5, 0.5).
        const qreal side = qMin(spec.width, spec.height) - 1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF((spec.width - side) / 2, (spec.height - side) / 2, side, side));
    } else if (spec.style == QLatin1String("spectrum")) {
        // Every hue from left to right, pale at the top, full in the middle,
        // dark at the bottom: a board to pick a colour from.
        for (int x = 0; x < spec.width; ++x) {
            // Hues run from 0 to 359, since 360 would be red again. A picture one pixel wide takes
            // hue 0 instead of dividing by zero.
            const int hue = spec.width > 1 ? x * 359 / (spec.width - 1) : 0;
            for (int y = 0; y < spec.height; ++y) {
                const qreal t = spec.height > 1 ? qreal(y) / (spec.height - 1) : 0.5;
                const QColor pure = QColor::fromHsv(hue, 255, 255);
                // The upper half raises the saturation from 0 to full, the lower half lowers the
                // brightness from 1.0 to 0.5. At a height of 101, row 0 is white, row 25 half
                // saturated, row 50 pure and row 100 at half brightness.
                const QColor shade = t < 0.5 ? QColor::fromHsvF(pure.hueF(), t * 2, 1.0)
                                             : QColor::fromHsvF(pure.hueF(), 1.0, 1.0 - (t - 0.5));
                image.setPixelColor(x, y, shade);
            }
        }
    } else if (spec.style == QLatin1String("mouse")) {
        DrawMouse(painter, image.size(), colour);
    } else if (spec.style == QLatin1String("bar")) {
        // A third of the height but at least 2 pixels, centred: a height of 12 gives a bar 4 thick
        // starting at y 4.
        const qreal thickness = qMax<qreal>(2, spec.height / 3.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(0, (spec.height - thickness) / 2, spec.width, thickness),
                                thickness / 2, thickness / 2);
    }

    if (!spec.label.isEmpty()) {
        QColor textColour = theme.value(QStringLiteral("LabelColor"));
        // These two styles paint no filled shape behind the text, so the label carries the
        // picture's own colour.
        if (spec.style == QLatin1String("glyph") || spec.style == QLatin1String("outline"))
            textColour = colour;
        QFont font(QStringLiteral("DejaVu Sans"));
        const qreal share = spec.style == QLatin1String("glyph") ? 0.75 : spec.style == QLatin1String("mouse") ? 0.16 : 0.45;
        // The size follows the picture's height, not the length of the label: a glyph 40 high gets
        // 30 pixels. The floor of 6 keeps the size above zero, which setPixelSize requires.
        font.setPixelSize(qMax(6, int(spec.height * share)));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(textColour);
        // On a mouse the label sits on the body, below the buttons; a label
        // at the right keeps a third of the height from the edge.
        if (spec.labelAtRight)
            painter.drawText(image.rect().adjusted(0, 0, -spec.height / 3, 0), Qt::AlignRight | Qt::AlignVCenter,
                             spec.label);
        else if (spec.style == QLatin1String("mouse"))
            painter.drawText(image.rect().adjusted(0, spec.height / 3, 0, 0), Qt::AlignCenter, spec.label);
        else
            painter.drawText(image.rect(), Qt::AlignCenter, spec.label);
    }
    return image;
}
