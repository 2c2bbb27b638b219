#pragma once

#include <QPointF>
#include <QWidget>

// One pie sector with a radial gradient, a centre dot and dashed radii along
// its edges; dragging its rim changes the radius.
class PieChartWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PieChartWidget(QWidget *parent = nullptr);
    ~PieChartWidget() override;

    QPointF Center() const { return center; }
    double Radius() const { return radius; }
    bool Dragging() const { return dragging; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointF center;
    double radius = 0;
    int startAngle = 0;
    int spanAngle = 120;
    bool dragging = false;
};
