/*
 * Draws a pie sector and lets the mouse resize it by its rim. A press near the rim starts a drag,
 * moves then take the radius from the pointer's distance to the centre, and the release ends it.
 * Painting relies on the centre and radius that resizeEvent sets first.
 */
#include "advanced/PieChartWidget.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace {
constexpr double smallestRadius = 20;
// How close to the rim a press must be to grab it, and how far the rim stays
// inside the widget.
constexpr double rimReach = 5;

// Widget y grows downwards while pie angles run counter-clockwise, hence the minus: 90 degrees
// gives the point straight above the centre.
QPointF RimPoint(const QPointF &center, double radius, int degrees)
{
    const double radians = qDegreesToRadians(double(degrees));
    return center + radius * QPointF(std::cos(radians), -std::sin(radians));
}
} // namespace

PieChartWidget::PieChartWidget(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(300, 300);
}

PieChartWidget::~PieChartWidget() = default;

void PieChartWidget::resizeEvent(QResizeEvent *)
{
    center = rect().center();
    // A resize discards a dragged radius and starts over from a quarter of the shorter side: 400 x
    // 300 gives 75.
    radius = qMax(smallestRadius, qMin(width(), height()) / 4.0);
}

void PieChartWidget::mousePressEvent(QMouseEvent *event)
{
    // With a radius of 75, distances between 70 and 80 grab the rim, anywhere on the full circle
    // and not only along the drawn sector.
    if (std::fabs(QLineF(event->localPos(), center).length() - radius) < rimReach) {
        dragging = true;
        setCursor(Qt::SizeAllCursor);
    }
}

void PieChartWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging)
        return;
    // A shorter side of 300 allows at most 150 - 5 = 145. The lower limit is applied last, so it
    // wins in a very small widget.
    double wanted = qMin(QLineF(event->localPos(), center).length(), double(qMin(width(), height()) / 2) - rimReach);
    if (wanted <= smallestRadius)
        wanted = smallestRadius;
    if (!qFuzzyCompare(wanted, radius)) {
        radius = wanted;
        update();
    }
}

void PieChartWidget::mouseReleaseEvent(QMouseEvent *)
{
    dragging = false;
    setCursor(Qt::ArrowCursor);
}

void PieChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(center - QPointF(radius, radius), center + QPointF(radius, radius));

    QRadialGradient gradient(center, radius);
    gradient.setColorAt(0, QColor(50, 150, 255));
    gradient.setColorAt(1, QColor(0, 80, 200));
    painter.setBrush(gradient);
    painter.setPen(QPen(Qt::black, 2));
    // drawPie counts in sixteenths of a degree, so a span of 120 is passed as 1920.
    painter.drawPie(bounds, startAngle * 16, spanAngle * 16);

    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(center, 5, 5);

    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    painter.drawLine(center, RimPoint(center, radius, startAngle));
    painter.drawLine(center, RimPoint(center, radius, startAngle + spanAngle));
}
