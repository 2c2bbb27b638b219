#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

// The axis titles every curve plot paints; set by the advanced page's
// language pass.
extern QString plotAxisTitleX;
extern QString plotAxisTitleY;

// A smoothed curve through pixel points (uniform Catmull-Rom as cubic
// segments, each end standing in for its missing neighbour); empty for fewer
// than two points.
QPainterPath SmoothCurve(const QVector<QPointF> &pixels);

// A self-painted plot of eight generated points over a fixed grid, with a
// filled smooth curve, point markers and value labels for the point under
// the mouse. With editable set a left press may drag a point.
class CurvePlotWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CurvePlotWidget(QWidget *parent = nullptr);
    ~CurvePlotWidget() override;

    int editable = 0;

    const QVector<QPointF> &Points() const { return points; }
    int DragIndex() const { return dragIndex; }
    int HoverIndex() const { return hoverIndex; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // False when the widget is no larger than its margins: there is no plot
    // area to map to, so nothing is painted or hit.
    bool HasPlotArea() const;
    QPointF DataToPixel(double x, double y) const;
    QPointF DataToPixel(const QPointF &point) const { return DataToPixel(point.x(), point.y()); }
    QPointF PixelToData(const QPointF &pixel) const;
    // Index of the first point within reach (data units) of pixel; -1 none.
    int PointInReach(const QPointF &pixel, double reach) const;
    void GenerateRandomPoints();

    void DrawGrid(QPainter &painter) const;
    void DrawAxes(QPainter &painter) const;
    void DrawCurve(QPainter &painter) const;
    void DrawPoints(QPainter &painter) const;
    void DrawPointLabels(QPainter &painter) const;
    void DrawLabel(QPainter &painter, int index, const QString &text, Qt::Alignment alignment) const;

    QVector<QPointF> points;
    int dragIndex = -1;
    double xMin = 0.0;
    double xMax = 7000.0;
    double yMin = 0.0;
    double yMax = 70.0;
    QVector<double> xTicks{0, 500, 1000, 2000, 3000, 4000, 5000, 6000, 7000};
    QVector<double> yTicks{0, 5, 10, 20, 30, 40, 50, 60, 70};
    int margin = 80;
    int hoverIndex = -1;
};
