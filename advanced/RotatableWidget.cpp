/*
 * Paints a picture and the child widgets through one painter turned about the widget's centre.
 * setAngle stores the angle that both paintEvent and the size hints read, so a new angle changes
 * the wanted size as well as the drawing.
 */
#include "advanced/RotatableWidget.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

RotatableWidget::RotatableWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

RotatableWidget::~RotatableWidget() = default;

void RotatableWidget::setPixmapPath(const QString &path)
{
    pixmapPath = path;
    update();
}

void RotatableWidget::setAngle(int degrees)
{
    // The remainder keeps the sign of a negative angle: -30 stays -30 here, and adding 360 makes
    // it 330.
    int remainder = degrees % 360;
    if (remainder < 0)
        remainder += 360;
    turn = remainder;
    // The size hint depends on the angle, so the layout has to ask for it again.
    updateGeometry();
    repaint();
}

QSize RotatableWidget::sizeHint() const
{
    const QSize base = QWidget::sizeHint();
    if (turn % 180 == 0)
        return base;
    if (turn % 90 == 0)
        return base.transposed();
    const double radians = turn * 0.017453292519943295;
    const double cosine = std::fabs(std::cos(radians));
    const double sine = std::fabs(std::sin(radians));
    // The box around the turned rectangle: a base of 200 x 100 at 30 degrees gives 223 x 187.
    return QSize(qRound(base.width() * cosine + base.height() * sine),
                 qRound(base.width() * sine + base.height() * cosine));
}

QSize RotatableWidget::minimumSizeHint() const
{
    return sizeHint();
}

void RotatableWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int halfWidth = width() / 2;
    const int halfHeight = height() / 2;
    // The calls act on a point in reverse order: the centre moves to the origin, the turn happens
    // there, and the centre moves back.
    painter.translate(halfWidth, halfHeight);
    painter.rotate(turn);
    painter.translate(-halfWidth, -halfHeight);

    if (!pixmapPath.isEmpty()) {
        const QPixmap picture(pixmapPath);
        if (!picture.isNull())
            painter.drawPixmap(rect(), picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        // The painter is shifted to the child's position for its drawing; restoring it keeps the
        // shifts from adding up from child to child.
        painter.save();
        painter.translate(child->pos());
        child->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.restore();
    }
}
