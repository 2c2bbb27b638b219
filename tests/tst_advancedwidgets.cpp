// The advanced page's painted widgets: the rotatable picture, the curve plot
// and the pie chart, driven by their own events.

#include "ProgramFolder.h"
#include "ScopedFlag.h"

#include "advanced/CurvePlotWidget.h"
#include "advanced/PieChartWidget.h"
#include "advanced/RotatableWidget.h"
#include "core/product/Pictures.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTransform>

namespace {

// A single painted pixel ends the scan with false. An image without pixels counts as transparent,
// since neither loop runs.
bool AllTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// Paints the widget into an image of its own size that starts fully transparent. DrawChildren
// without DrawWindowBackground leaves the widget's background out, so alpha stays 0 wherever
// neither the widget nor a child paints.
QImage Render(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The pixel of a data point on a 721 x 381 plot with its 80-pixel margin.
QPoint PlotPixel(const QSize &size, double x, double y)
{
    // 7000 data units span the width between the two margins. At 721 wide that is 561 pixels, so x
    // = 2000 lands at 160.29 + 80 = 240.29, rounded to 240.
    const double px = x * (size.width() - 160) / 7000.0 + 80;
    // Pixel rows grow downwards while data values grow upwards, so the value is subtracted from
    // the bottom margin's edge. At 381 high, y = 0 gives 301 and y = 70 gives 301 - 221 = 80.
    const double py = (size.height() - 80) - y * (size.height() - 160) / 70.0;
    return QPointF(px, py).toPoint();
}

// Sends the move straight to the widget's handlers, done by the time it returns. A move event has
// no button of its own, so a held one travels in the button state: the default is a hover,
// Qt::LeftButton a drag.
void Move(QWidget &widget, const QPoint &at, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent event(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

// Qt Test runs a slot with a matching _data slot once per row, and QFETCH reads that row's columns
// by name and type. The tests build their own widgets, so points, angles and drags do not carry
// over.
class TestAdvancedWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
    }

    // --- rotatable picture

    void angleIsKeptInOneTurn_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<int>("kept");
        QTest::newRow("-30") << -30 << 330;
        QTest::newRow("360") << 360 << 0;
        // A full negative turn has to give 0: adding 360 to the remainder without reducing again
        // would keep 360.
        QTest::newRow("-360") << -360 << 0;
        QTest::newRow("725") << 725 << 5;
        // The C++ remainder of -725 by 360 is -5, and one turn more makes 355.
        QTest::newRow("-725") << -725 << 355;
    }

    void angleIsKeptInOneTurn()
    {
        QFETCH(int, degrees);
        QFETCH(int, kept);
        RotatableWidget widget;
        widget.setAngle(degrees);
        QCOMPARE(widget.angle(), kept);
    }

    void sizeHintIsTurnedBox_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QSize>("hint");
        QTest::newRow("0") << 0 << QSize(100, 50);
        QTest::newRow("90") << 90 << QSize(50, 100);
        QTest::newRow("180") << 180 << QSize(100, 50);
        QTest::newRow("270") << 270 << QSize(50, 100);
        // The box around a turned w x h rectangle is w·|cos| + h·|sin| wide and w·|sin| + h·|cos|
        // high. At 45 degrees both are 150 · 0.7071 = 106.07, hence 106.
        QTest::newRow("45") << 45 << QSize(106, 106);
    }

    void sizeHintIsTurnedBox()
    {
        QFETCH(int, degrees);
        QFETCH(QSize, hint);
        // A layout's hint of 100 x 50 is the base hint.
        RotatableWidget widget;
        auto *layout = new QHBoxLayout(&widget);
        // Default margins would add to the hint and break the 100 x 50 base the rows count on.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *filler = new QWidget;
        filler->setFixedSize(100, 50);
        layout->addWidget(filler);
        widget.setAngle(degrees);
        QCOMPARE(widget.sizeHint(), hint);
        QCOMPARE(widget.minimumSizeHint(), hint);
    }

    void missingPicturePaintsOnlyChildren()
    {
        RotatableWidget widget;
        widget.resize(60, 60);
        widget.setPixmapPath(QStringLiteral("/nonexistent/picture.png"));
        QVERIFY(AllTransparent(Render(widget)));
        // The child is added after the transparency check because Render draws children too and
        // would find its red background.
        auto *child = new QLabel(&widget);
        child->setStyleSheet(QStringLiteral("background: red;"));
        child->setGeometry(0, 0, 20, 20);
        child->show();
        widget.show();
        const QImage painted = widget.grab().toImage();
        QCOMPARE(QColor(painted.pixel(5, 5)), QColor(Qt::red));
    }

    void pictureTurnsWithAngle()
    {
        RotatableWidget widget;
        widget.resize(74, 92);
        widget.setPixmapPath(Pictures::Path(QStringLiteral("Advanced"), QStringLiteral("Component.png")));
        const QImage straight = Render(widget);
        QVERIFY(!AllTransparent(straight));
        // The widget keeps its size, so the two images are comparable pixel by pixel and a
        // difference comes from the turn.
        widget.setAngle(-30);
        QVERIFY(Render(widget) != straight);
    }

    // --- curve plot

    void plotsTakeSuccessiveValues()
    {
        CurvePlotWidget first;
        CurvePlotWidget second;
        QCOMPARE(first.Points().size(), 8);
        // One differing height is enough. Two plots may share some values by chance, but must not
        // repeat the whole series.
        bool differs = false;
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(first.Points()[i].x(), i * 1000.0);
            const double y = first.Points()[i].y();
            // Comparing y with its integer part demands whole numbers, from 10 to 59 with both
            // ends included.
            QVERIFY(y >= 10 && y <= 59 && y == int(y));
            differs = differs || first.Points()[i].y() != second.Points()[i].y();
        }
        QVERIFY(differs);
    }

    void pressGrabsOnlyWhenEditable()
    {
        CurvePlotWidget plot;
        plot.resize(721, 381);
        // Index 2 sits at x = 2000. Its height varies from plot to plot, so the pixel is worked
        // out from the point itself.
        const QPoint third = PlotPixel(plot.size(), 2000, plot.Points()[2].y());
        QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, third);
        QCOMPARE(plot.DragIndex(), -1);
        QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, third);
        // Hovering works while the plot is not editable; grabbing a point needs both editable and
        // the left button.
        Move(plot, third);
        QCOMPARE(plot.HoverIndex(), 2);

        plot.editable = 1;
        QTest::mousePress(&plot, Qt::RightButton, Qt::NoModifier, third);
        QCOMPARE(plot.DragIndex(), -1);
        QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, third);
        QCOMPARE(plot.DragIndex(), 2);
    }

    void dragIsClampedToRanges_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPointF>("point");
        // Above the plot means a high value, so a drag to the upper left ends at x = 0 and y = 70.
        // Unclamped, the row below would read back as about x = 61390 and y = -1488.
        QTest::newRow("far left, above") << QPoint(-500, -500) << QPointF(0, 70);
        QTest::newRow("far right, below") << QPoint(5000, 5000) << QPointF(7000, 0);
    }

    void dragIsClampedToRanges()
    {
        QFETCH(QPoint, to);
        QFETCH(QPointF, point);
        CurvePlotWidget plot;
        plot.resize(721, 381);
        plot.editable = 1;
        const QPoint fourth = PlotPixel(plot.size(), 3000, plot.Points()[3].y());
        QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, fourth);
        QCOMPARE(plot.DragIndex(), 3);
        Move(plot, to, Qt::LeftButton);
        // The point keeps index 3 even when dragged to x = 0, past its lower neighbours: the list
        // is not sorted again by x.
        QCOMPARE(plot.Points()[3], point);
        QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(plot.DragIndex(), -1);
    }

    void lowerIndexWinsInReach()
    {
        // Point 2 dragged onto point 1: both are in reach, the lower index
        // takes the hover and the press.
        CurvePlotWidget plot;
        plot.resize(721, 381);
        plot.editable = 1;
        const QPoint second = PlotPixel(plot.size(), 1000, plot.Points()[1].y());
        QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, PlotPixel(plot.size(), 2000, plot.Points()[2].y()));
        QCOMPARE(plot.DragIndex(), 2);
        Move(plot, second, Qt::LeftButton);
        QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, second);
        // Mouse positions are whole pixels and one pixel is about 12.5 data units, so the points
        // cannot be expected to meet exactly. Point 1 at x = 1000 lies at 160.14; pixel 160 reads
        // back as about 998.2.
        QVERIFY(qAbs(plot.Points()[2].x() - plot.Points()[1].x()) < 20);
        // A move without a button after the release makes the plot look for the hovered point
        // afresh, now with two candidates.
        Move(plot, second);
        QCOMPARE(plot.HoverIndex(), 1);
        QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(plot.DragIndex(), 1);
    }

    // The painted plot at the places its maps give: each point's marker at
    // its data position, the stroke through the spline's middle between the
    // two neighbours that bend it most, the fill below the stroke and
    // nothing above it, each tick's number, and the two axis titles.
    void paintedPlotFollowsItsFormulas()
    {
        CurvePlotWidget plot;
        plot.resize(721, 381);
        const QSize size = plot.size();
        const QVector<QPointF> &points = plot.Points();
        QVector<QPointF> pixels;
        for (const QPointF &point : points)
            pixels.append(QPointF(point.x() * (size.width() - 160) / 7000.0 + 80,
                                  (size.height() - 80) - point.y() * (size.height() - 160) / 70.0));
        // Both images show the same plot with the same points and differ in the titles alone, so
        // ink found in a title's box but missing from the untitled image belongs to the title.
        QImage image, untitled;
        {
            const ScopedValue titleX(plotAxisTitleX, QStringLiteral("XXXXXXXX"));
            const ScopedValue titleY(plotAxisTitleY, QStringLiteral("YYYYYYYY"));
            image = Render(plot);
        }
        {
            const ScopedValue titleX(plotAxisTitleX, QString());
            const ScopedValue titleY(plotAxisTitleY, QString());
            untitled = Render(plot);
        }
        // Ink: a pixel painted at least half opaque.
        const auto inked = [](const QImage &in, const QRect &area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += area.contains(x, y) && in.rect().contains(x, y) && qAlpha(in.pixel(x, y)) > 128;
            return count;
        };

        for (int i = 0; i < points.size(); ++i)
            QCOMPARE(QColor(image.pixel(pixels[i].toPoint())), QColor(Qt::yellow));

        // The segment whose middle the spline's tangents move furthest from
        // the chord's middle: a wrong divisor misses it there.
        int segment = 1;
        double bend = 0;
        // A segment needs a neighbour on either side for its tangents, so with 8 points the index
        // runs from 1 to 5 and the two end segments are left out.
        for (int i = 1; i + 2 < pixels.size(); ++i) {
            // The curve's middle minus the chord's middle is (p2 - p0 - p3 + p1) / 16. For heights
            // 200, 100, 100, 200 that is -200 / 16 = -12.5, so the stroke passes at 87.5 instead
            // of 100.
            const double shift = qAbs(pixels[i + 1].y() - pixels[i - 1].y() - pixels[i + 2].y() + pixels[i].y()) / 16;
            if (shift > bend) {
                bend = shift;
                segment = i;
            }
        }
        // The stroke is looked for within one pixel of its place. A bend under 3 pixels would let
        // a wrongly shaped curve pass as well.
        QVERIFY2(bend >= 3, qPrintable(QString::number(bend)));
        const QPointF p0 = pixels[segment - 1], p1 = pixels[segment], p2 = pixels[segment + 1], p3 = pixels[segment + 2];
        const QPointF c1 = p1 + (p2 - p0) / 6, c2 = p2 - (p3 - p1) / 6;
        // A cubic Bézier at its half-way parameter weighs its ends by 1 and its control points by
        // 3, over 8.
        const QPoint middle = ((p1 + 3 * c1 + 3 * c2 + p2) / 8).toPoint();
        int whitest = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            const QRgb pixel = image.pixel(middle + QPoint(0, dy));
            if (qAlpha(pixel) > 200)
                whitest = qMax(whitest, qGray(pixel));
        }
        QVERIFY2(whitest > 200, qPrintable(QStringLiteral("stroke at %1,%2").arg(middle.x()).arg(middle.y())));
        const QRgb below = image.pixel(middle + QPoint(0, 8));
        QVERIFY(qAlpha(below) > 50 && qAlpha(below) < 160 && qRed(below) > qBlue(below));
        QCOMPARE(qAlpha(image.pixel(middle + QPoint(0, -8))), 0);

        // Tick numbers from their baseline starts.
        QFont font = plot.font();
        font.setPointSize(8);
        // Measured against the image, so the 8-point size turns into pixels at the resolution the
        // plot was rendered with.
        const QFontMetrics metrics(font, &image);
        const auto label = [&metrics](const QPoint &start, const QString &text) {
            // The box reaches from the baseline up by the ascent, since text is placed by its
            // baseline and not by its top.
            return QRect(start.x(), start.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.ascent());
        };
        for (int t : {0, 500, 1000, 4000, 7000}) {
            // For t = 500 this is int(40.07 + 65) = 105, with the baseline at 301 + 20 = 321.
            const QPoint at(int(t * (size.width() - 160) / 7000.0 + 80 - 15), size.height() - 80 + 20);
            QVERIFY2(inked(image, label(at, QString::number(t))) > 5, qPrintable(QString::number(t)));
        }
        for (int t : {0, 5, 10, 40, 70}) {
            const QPoint at(80 - 30, int((size.height() - 80) - t * (size.height() - 160) / 70.0 + 5));
            QVERIFY2(inked(image, label(at, QString::number(t))) > 3, qPrintable(QString::number(t)));
        }

        // The titles: x below the axis from half the axis end's x; y turned
        // to read upwards, placed in its turned coordinates.
        const QPoint xTitle(int((size.width() - 80) * 0.5), size.height() - 80 + 40);
        const QRect xBox = label(xTitle, QStringLiteral("XXXXXXXX"));
        QVERIFY(inked(image, xBox) > 20);
        QCOMPARE(inked(untitled, xBox), 0);
        // The rotation acts first and the shift second. Turned by 270 degrees, (x, y) becomes (y,
        // -x), so the title's start (-160, -40) goes to (-40, 160) and then, moved by (80, 40), to
        // pixel (40, 200).
        QTransform turn;
        turn.translate(80, int(80 * 0.5));
        turn.rotate(270);
        const QRect yBox = turn.mapRect(label(QPoint(80 - 240, int(80 * 0.5 - 80)), QStringLiteral("YYYYYYYY")));
        QVERIFY2(yBox.intersects(image.rect()), qPrintable(QStringLiteral("%1,%2").arg(yBox.x()).arg(yBox.y())));
        QVERIFY(inked(image, yBox) > 20);
        QCOMPARE(inked(untitled, yBox), 0);
    }

    void smoothCurveNeedsTwoPoints()
    {
        QVERIFY(SmoothCurve({}).isEmpty());
        QVERIFY(SmoothCurve({QPointF(5, 5)}).isEmpty());
        const QPainterPath path = SmoothCurve({QPointF(0, 0), QPointF(10, 20), QPointF(30, 5)});
        QCOMPARE(path.currentPosition(), QPointF(30, 5));
        // A point lying on the outline may count as inside or not, so a one-pixel box around it is
        // accepted too.
        QVERIFY(path.contains(QPointF(10, 20)) || path.intersects(QRectF(9.5, 19.5, 1, 1)));
    }

    void tinyPlotMapsPaintsAndHitsNothing_data()
    {
        QTest::addColumn<QSize>("size");
        // The margins take 160 pixels each way. The rows leave a plot area of zero, of negative
        // width, and of negative height beside a usable width: one direction without room is
        // enough to switch the plot off.
        QTest::newRow("exactly the margins") << QSize(160, 160);
        QTest::newRow("smaller") << QSize(100, 300);
        QTest::newRow("flat") << QSize(400, 120);
    }

    void tinyPlotMapsPaintsAndHitsNothing()
    {
        QFETCH(QSize, size);
        CurvePlotWidget plot;
        plot.resize(size);
        plot.editable = 1;
        QVERIFY(AllTransparent(Render(plot)));
        const QVector<QPointF> before = plot.Points();
        // The corner and the middle each get a hover, a press, a drag and a release, and none may
        // leave an index set or a point moved.
        for (const QPoint &at : {QPoint(0, 0), QPoint(size.width() / 2, size.height() / 2)}) {
            Move(plot, at);
            QTest::mousePress(&plot, Qt::LeftButton, Qt::NoModifier, at);
            Move(plot, at + QPoint(3, 3), Qt::LeftButton);
            QTest::mouseRelease(&plot, Qt::LeftButton, Qt::NoModifier, at);
        }
        QCOMPARE(plot.HoverIndex(), -1);
        QCOMPARE(plot.DragIndex(), -1);
        QCOMPARE(plot.Points(), before);
    }

    // --- pie chart

    void pieCentreAndRadius_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("radius");
        // QRect's centre is in whole pixels: (0 + 299) / 2 gives 149. The radius is a quarter of
        // the shorter side, so the 400-wide row keeps 75.
        QTest::newRow("300 x 300") << QSize(300, 300) << QPointF(149, 149) << 75.0;
        QTest::newRow("400 x 300") << QSize(400, 300) << QPointF(199, 149) << 75.0;
    }

    void pieCentreAndRadius()
    {
        QFETCH(QSize, size);
        QFETCH(QPointF, centre);
        QFETCH(double, radius);
        PieChartWidget pie;
        pie.resize(size);
        // Qt holds back a hidden widget's resize event until it is shown, so show() comes before
        // centre and radius are read.
        pie.show();
        QCOMPARE(pie.Center(), centre);
        QCOMPARE(pie.Radius(), radius);
    }

    void pieDragStartsNearRim_data()
    {
        QTest::addColumn<int>("outside");
        QTest::addColumn<bool>("drags");
        QTest::newRow("4 outside") << 4 << true;
        QTest::newRow("5 outside") << 5 << false;
        QTest::newRow("4 inside") << -4 << true;
    }

    void pieDragStartsNearRim()
    {
        QFETCH(int, outside);
        QFETCH(bool, drags);
        PieChartWidget pie;
        pie.resize(300, 300);
        pie.show();
        // Straight right of the centre, the distance to the rim is simply the offset: 4 pixels
        // either way start a drag, 5 outside do not.
        QTest::mousePress(&pie, Qt::LeftButton, Qt::NoModifier, QPoint(149 + 75 + outside, 149));
        QCOMPARE(pie.Dragging(), drags);
    }

    void pieRadiusIsClamped_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<double>("radius");
        // The cursor is 1851 pixels from the centre here, and the radius stops at 145; on the
        // centre it stops at 20. In between it equals the cursor's distance.
        QTest::newRow("far outside") << QPoint(2000, 149) << 145.0;
        QTest::newRow("onto the centre") << QPoint(149, 149) << 20.0;
        QTest::newRow("inside") << QPoint(149 + 100, 149) << 100.0;
    }

    void pieRadiusIsClamped()
    {
        QFETCH(QPoint, to);
        QFETCH(double, radius);
        PieChartWidget pie;
        pie.resize(300, 300);
        pie.show();
        QTest::mousePress(&pie, Qt::LeftButton, Qt::NoModifier, QPoint(149 + 75, 149));
        Move(pie, to, Qt::LeftButton);
        QCOMPARE(pie.Radius(), radius);
        QTest::mouseRelease(&pie, Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY(!pie.Dragging());
        // Distance 30 lies within the limits, so a drag still running would show as a changed
        // radius.
        Move(pie, QPoint(149 + 30, 149));
        QCOMPARE(pie.Radius(), radius);
    }
};

// Provides the QApplication that widgets need. The .moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAdvancedWidgets)
#include "tst_advancedwidgets.moc"
