#include "PicturePainter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>

namespace {
const QStringList styles = {
    QStringLiteral("panel"), QStringLiteral("button"), QStringLiteral("button-hover"),
    QStringLiteral("button-pressed"), QStringLiteral("outline"), QStringLiteral("circle"),
    QStringLiteral("bar"), QStringLiteral("glyph")};

QString DefaultColourOf(const QString &style)
{
    if (style == QLatin1String("panel"))
        return QStringLiteral("ComboxBackGroundColor");
    if (style == QLatin1String("outline") || style == QLatin1String("glyph"))
        return QStringLiteral("LabelColor");
    if (style == QLatin1String("bar"))
        return QStringLiteral("SliderColor");
    return QStringLiteral("ComboxSelectColor");
}
} // namespace

PicturePainter::PicturePainter(const QString &configIniPath)
{
    theme = {{QStringLiteral("LabelColor"), QColor(255, 255, 255)},
             {QStringLiteral("ButtonColor"), QColor(255, 255, 255)},
             {QStringLiteral("ComboxTextColor"), QColor(230, 230, 230)},
             {QStringLiteral("ComboxSelectColor"), QColor(0, 150, 136)},
             {QStringLiteral("ComboxBackGroundColor"), QColor(40, 44, 52)},
             {QStringLiteral("SliderColor"), QColor(0, 150, 136)},
             {QStringLiteral("LinEditColor"), QColor(255, 255, 255)},
             {QStringLiteral("LinEditColorSecond"), QColor(200, 200, 200)}};
    QSettings config(configIniPath, QSettings::IniFormat);
    config.beginGroup(QStringLiteral("Option"));
    for (const QString &key : theme.keys()) {
        const QStringList rgb = config.value(key).toStringList();
        if (rgb.size() >= 3)
            theme[key] = QColor(rgb.at(0).toInt(), rgb.at(1).toInt(), rgb.at(2).toInt());
    }
}

bool PicturePainter::IsKnownStyle(const QString &style) const
{
    return styles.contains(style);
}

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
    image.fill(Qt::transparent);
    QColor colour;
    Colour(spec.colourName.isEmpty() ? DefaultColourOf(spec.style) : spec.colourName, &colour);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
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
        const qreal side = qMin(spec.width, spec.height) - 1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF((spec.width - side) / 2, (spec.height - side) / 2, side, side));
    } else if (spec.style == QLatin1String("bar")) {
        const qreal thickness = qMax<qreal>(2, spec.height / 3.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(0, (spec.height - thickness) / 2, spec.width, thickness),
                                thickness / 2, thickness / 2);
    }

    if (!spec.label.isEmpty()) {
        QColor textColour = theme.value(QStringLiteral("LabelColor"));
        if (spec.style == QLatin1String("glyph") || spec.style == QLatin1String("outline"))
            textColour = colour;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(qMax(6, int(spec.height * (spec.style == QLatin1String("glyph") ? 0.75 : 0.45))));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(textColour);
        painter.drawText(image.rect(), Qt::AlignCenter, spec.label);
    }
    return image;
}
