#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

class QWidget;

// Probes of rendered pixels: does a grab show a generated picture where a
// widget's style sheet puts it?
namespace PictureProbe {

// A picture of the generated Picture tree (<program folder>/Picture/<page>/),
// as ARGB32; null when missing.
QImage Generated(const char *page, const char *name);

// The first opaque pixel of a picture, so that a probe does not land on a
// transparent spot that shows what lies beneath; (-1, -1) when none.
QPoint OpaquePixel(const QImage &picture);

// Whether shot, a grab of root, shows the picture centred on widget (a
// descendant of root) at the picture's first opaque pixel: empty when it
// does, else what was seen there.
QString CentredPicture(const QImage &shot, const QWidget *root, const QWidget *widget, const char *page,
                       const char *name);

} // namespace PictureProbe
