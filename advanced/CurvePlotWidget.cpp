/*
 * Draws a smooth curve through generated points and lets the mouse hover over them or, when
 * editable, drag them. Points are kept in data units; DataToPixel maps them for painting and
 * PixelToData maps the mouse back. The mouse handlers only change points, dragIndex and hoverIndex
 * and then call update, leaving the drawing to paintEvent. Both mappings rely on a plot area
 * larger than zero, which callers check with HasPlotArea.
 */
#include "advanced/CurvePlotWidget.h"

#include <QDebug>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

#include <random>

#include "core/base/TraceCategories.h"

QString plotAxisTitleX;
QString plotAxisTitleY;

namespace {

constexpr int pointCount = 8;
// Both reaches are in data units, not pixels. On a plot area 700 pixels wide, 50 units are 5
// pixels sideways, while vertically they cover 50 of the 70 units.
constexpr double grabReach = 50;
constexpr double hoverReach = 60;

// The plots' own generator, never seeded: the curves are the same at every
// start, drawn in the order the plots are built.
int NextPlotValue()
{
    static std::minstd_rand generator;
    return int(generator() & 0x7fffffff);
}

} // namespace

QPainterPath SmoothCurve(const QVector<QPointF> &pixels)
{
    QPainterPath path;
    const int n = pixels.size();
    if (n < 2)
        return path;
    path.moveTo(pixels[0]);
    for (int i = 0; i < n - 1; ++i) {
        // The first and last segments have no outer neighbour, so the end point is used twice.
        const QPointF &previous = i == 0 ? pixels[i] : pixels[i - 1];
        const QPointF &afterNext = i == n - 2 ? pixels[i + 1] : pixels[i + 2];
        // For (0,0), (60,30), (120,0) the first segment gets c1 = (10,5) and c2 = (40,30). The
        // next one starts with c1 = (80,30), in line with c2 through (60,30), so the curve has no
        // corner there.
        const QPointF c1 = pixels[i] + (pixels[i + 1] - previous) / 6;
        const QPointF c2 = pixels[i + 1] - (afterNext - pixels[i]) / 6;
        path.cubicTo(c1, c2, pixels[i + 1]);
    }
    return path;
}

CurvePlotWidget::CurvePlotWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Without mouse tracking, Qt sends move events only while a button is held, and hovering would
    // not work.
    setAttribute(Qt::WA_MouseTracking);
    GenerateRandomPoints();
}

CurvePlotWidget::~CurvePlotWidget() = default;

void CurvePlotWidget::GenerateRandomPoints()
{
    points.clear();
    for (int i = 0; i < pointCount; ++i) {
        // Dividing by pointCount - 1 puts the last point on xMax: 0, 1000, up to 7000. The heights
        // fall between 10 and 59, inside the y range.
        const double x = xMin + i * (xMax - xMin) / (pointCount - 1);
        points.append(QPointF(x, 10 + NextPlotValue() % 50));
    }
}

bool CurvePlotWidget::HasPlotArea() const
{
    // With a margin of 80 on each side, the widget must be more than 160 pixels wide and high.
    return width() - 2 * margin > 0 && height() - 2 * margin > 0;
}

// Pixel y grows downwards, so the data y is subtracted from the bottom edge. In an 860 x 300
// widget, (1000, 35) lands on x = 100 + 80 = 180 and y = 220 - 70 = 150.
QPointF CurvePlotWidget::DataToPixel(double x, double y) const
{
    const double w = width() - 2.0 * margin;
    const double h = height() - 2.0 * margin;
    return QPointF((x - xMin) * w / (xMax - xMin) + margin, (height() - margin) - (y - yMin) * h / (yMax - yMin));
}

// Inverse of DataToPixel: (180, 150) in the same widget gives (1000, 35) again. It divides by the
// plot size, so HasPlotArea must hold.
QPointF CurvePlotWidget::PixelToData(const QPointF &pixel) const
{
    const double w = width() - 2.0 * margin;
    const double h = height() - 2.0 * margin;
    return QPointF((xMax - xMin) * (pixel.x() - margin) / w + xMin, yMax - (yMax - yMin) * (pixel.y() - margin) / h);
}

int CurvePlotWidget::PointInReach(const QPointF &pixel, double reach) const
{
    if (!HasPlotArea())
        return -1;
    const QPointF data = PixelToData(pixel);
    for (int i = 0; i < points.size(); ++i) {
        const double distance = QLineF(data, points[i]).length();
        qCDebug(lcPages) << "a1" << distance;
        // The lowest index within reach wins, even if a later point is closer.
        if (distance < reach)
            return i;
    }
    return -1;
}

void CurvePlotWidget::mousePressEvent(QMouseEvent *event)
{
    if (editable && event->button() == Qt::LeftButton) {
        const int index = PointInReach(event->localPos(), grabReach);
        if (index != -1) {
            dragIndex = index;
            setCursor(Qt::ClosedHandCursor);
            update();
            return;
        }
    }
    // A press that grabs nothing clears an earlier drag and goes on to the base class.
    dragIndex = -1;
    setCursor(Qt::ArrowCursor);
    QWidget::mousePressEvent(event);
}

void CurvePlotWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A running drag comes before hovering and leaves hoverIndex as it was.
    if (editable && dragIndex != -1) {
        if (HasPlotArea()) {
            const QPointF data = PixelToData(event->localPos());
            // The point is held inside the axes but may pass its neighbours in x; the curve still
            // joins the points in index order.
            points[dragIndex] = QPointF(qBound(xMin, data.x(), xMax), qBound(yMin, data.y(), yMax));
            update();
        }
        return;
    }
    const int index = PointInReach(event->localPos(), hoverReach);
    if (index != -1) {
        hoverIndex = index;
        update();
        return;
    }
    hoverIndex = -1;
    update();
    setCursor(Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

// Releasing whichever button ends the drag; the button is not checked.
void CurvePlotWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragIndex != -1) {
        dragIndex = -1;
        setCursor(Qt::ArrowCursor);
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void CurvePlotWidget::resizeEvent(QResizeEvent *)
{
    update();
}

void CurvePlotWidget::paintEvent(QPaintEvent *)
{
    if (!HasPlotArea())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front, so the markers cover the curve and the labels cover everything
    // else.
    DrawGrid(painter);
    DrawAxes(painter);
    DrawCurve(painter);
    DrawPoints(painter);
    DrawPointLabels(painter);
}

void CurvePlotWidget::DrawGrid(QPainter &painter) const
{
    painter.save();
    painter.setPen(QPen(QColor(255, 255, 255, 100), 1, Qt::DashLine));
    for (double t : xTicks)
        painter.drawLine(DataToPixel(t, yMax), DataToPixel(t, yMin));
    for (double t : yTicks)
        painter.drawLine(DataToPixel(xMin, t), DataToPixel(xMax, t));
    painter.restore();
}

void CurvePlotWidget::DrawAxes(QPainter &painter) const
{
    painter.save();
    painter.setPen(QPen(Qt::white, 2));
    const QPointF origin = DataToPixel(xMin, yMin);
    const QPointF xEnd = DataToPixel(xMax, yMin);
    const QPointF yEnd = DataToPixel(xMin, yMax);
    painter.drawLine(origin, xEnd);
    painter.drawLine(origin, yEnd);

    painter.setPen(QPen(Qt::white, 1));
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    for (double t : xTicks) {
        const QPointF at = DataToPixel(t, yMin);
        painter.drawLine(at, at + QPointF(0, 5));
        painter.drawText(int(at.x() - 15), int(at.y() + 20), QString::number(int(t)));
    }
    for (double t : yTicks) {
        const QPointF at = DataToPixel(xMin, t);
        painter.drawLine(at, at - QPointF(5, 0));
        painter.drawText(int(at.x() - 30), int(at.y() + 5), QString::number(int(t)));
    }
    painter.drawText(int(xEnd.x() * 0.5), int(xEnd.y() + 40), plotAxisTitleX);
    // After the turn by 270 degrees, text runs upwards. With yEnd at (80, 80), the origin moves to
    // (80, 40) and the text offset (-160, -40) puts the title's start at pixel (40, 200).
    painter.translate(int(yEnd.x()), int(yEnd.y() * 0.5));
    painter.rotate(270);
    painter.drawText(int(yEnd.x() - 240), int(yEnd.y() * 0.5 - 80), plotAxisTitleY);
    painter.restore();
}

void CurvePlotWidget::DrawCurve(QPainter &painter) const
{
    if (points.size() < 2)
        return;
    painter.save();
    QVector<QPointF> pixels;
    for (const QPointF &point : points)
        pixels.append(DataToPixel(point));
    const QPainterPath path = SmoothCurve(pixels);
    // The copy is closed down to the x axis for the fill, while path stays open so that the
    // outline has no sides or base.
    QPainterPath fill = path;
    fill.lineTo(DataToPixel(points.last()));
    fill.lineTo(DataToPixel(points.last().x(), yMin));
    fill.lineTo(DataToPixel(points.first().x(), yMin));
    fill.closeSubpath();
    painter.fillPath(fill, QColor(255, 192, 203, 100));
    painter.setPen(QPen(Qt::white, 2));
    // drawPath would otherwise fill the open curve with the current brush.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void CurvePlotWidget::DrawPoints(QPainter &painter) const
{
    painter.save();
    painter.setBrush(Qt::yellow);
    for (int i = 0; i < points.size(); ++i) {
        painter.setPen(i == dragIndex ? QPen(Qt::red, 2) : QPen(Qt::black, 1));
        painter.drawEllipse(DataToPixel(points[i]).toPoint(), 8, 8);
    }
    painter.restore();
}

// The 120 x 50 box grows by 20 on each side to 160 x 90. For a point at (180, 150) it starts at
// (100, 50) and ends 10 pixels above the point. Pen, brush and font are changed without being
// restored, so the caller must save and restore the painter.
void CurvePlotWidget::DrawLabel(QPainter &painter, int index, const QString &text, Qt::Alignment alignment) const
{
    const QPointF at = DataToPixel(points[index]);
    painter.setPen(Qt::white);
    painter.setBrush(QColor(0, 0, 0, 180));
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    const QRect box = QRect(int(at.x() - 60), int(at.y() - 80), 120, 50).adjusted(-20, -20, 20, 20);
    painter.drawRoundedRect(box, 3, 3, Qt::AbsoluteSize);
    painter.drawText(box, int(alignment), text);
}

void CurvePlotWidget::DrawPointLabels(QPainter &painter) const
{
    painter.save();
    if (dragIndex != -1) {
        const QPointF &point = points[dragIndex];
        DrawLabel(painter, dragIndex,
                  QStringLiteral("X: %1, Y: %2").arg(point.x(), 0, 'f', 1).arg(point.y(), 0, 'f', 1), Qt::AlignCenter);
    }
    // Both labels can appear during a drag, since hoverIndex is kept; the hover label is painted
    // last.
    if (hoverIndex != -1) {
        const QPointF &point = points[hoverIndex];
        DrawLabel(painter, hoverIndex,
                  QStringLiteral("X: %1\nY: %2").arg(point.x(), 0, 'f', 1).arg(point.y(), 0, 'f', 1),
                  Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);
    }
    painter.restore();
}
