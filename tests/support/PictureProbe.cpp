/*
 * Compares a single pixel of a grab with the picture a widget should show at its centre.
 * CentredPicture loads the picture, picks its first opaque pixel, maps that spot through the
 * widget to the grab's root and compares the two colours; the rest of the picture is not looked
 * at.
 */
#include "PictureProbe.h"

#include "core/files/AppPaths.h"

#include <QWidget>

namespace PictureProbe {

QImage Generated(const char *page, const char *name)
{
    return QImage(AppPaths::PictureDir(QString::fromLatin1(page)) + QString::fromUtf8(name))
        .convertToFormat(QImage::Format_ARGB32);
}

QPoint OpaquePixel(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) == 255)
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}

QString CentredPicture(const QImage &shot, const QWidget *root, const QWidget *widget, const char *page,
                       const char *name)
{
    const QImage expected = Generated(page, name);
    if (expected.isNull())
        return QStringLiteral("%1 missing").arg(QString::fromUtf8(name));
    const QPoint inPicture = OpaquePixel(expected);
    // Integer halves: a picture 16 wide on a widget 25 wide starts at (25 - 16) / 2 = 4.
    const QPoint offset((widget->width() - expected.width()) / 2, (widget->height() - expected.height()) / 2);
    const QPoint at = widget->mapTo(root, offset + inPicture);
    // The mapped point serves directly as a pixel index, so the grab must have one pixel per
    // widget unit.
    const QRgb seen = shot.pixel(at);
    const QRgb wanted = expected.pixel(inPicture);
    if (seen == wanted)
        return QString();
    return QStringLiteral("%1 at %2,%3: %4 instead of %5 of %6")
        .arg(widget->objectName())
        .arg(at.x())
        .arg(at.y())
        .arg(seen, 8, 16)
        .arg(wanted, 8, 16)
        .arg(QString::fromUtf8(name));
}

} // namespace PictureProbe
