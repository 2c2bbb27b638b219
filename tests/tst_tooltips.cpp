// The sensor page's "?" icons show their explanation as a plain tooltip of
// the theme: the icon's picture stays on the icon.

#include "EventWait.h"
#include "ProgramFolder.h"
#include "DeviceFrameFixture.h"

#include "sensor/Sensor.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolTip>

namespace {

// The tooltip on screen, rendered.
QImage ShownTip()
{
    // Qt's tooltip label is a private class, so it is looked up by class name among the top-level
    // widgets; with no tip on screen the caller gets a null image.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    return QImage();
}

QImage TipOf(QWidget *widget)
{
    QToolTip::hideText();
    QToolTip::showText(widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2)), widget->toolTip(),
                       widget);
    return ShownTip();
}

// Pixels of the tips picture's teal (Option/ComboxSelectColor).
int TealPixels(const QImage &image)
{
    int teal = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // The comparison adds 0 or 1. A pixel of 20, 150, 140 counts, while 55, 130, 120 does
            // not, as its green is just 75 above its red.
            teal += colour.red() < 60 && colour.green() > 110 && colour.blue() > 100 && colour.green() - colour.red() > 80;
        }
    }
    return teal;
}

} // namespace

// Takes the tooltip of a plain label made here as the reference and compares the tip of each icon
// label on the page with it: no teal pixels, and the same colour at two sample points.
class TestToolTips : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
    }

    void cleanupTestCase()
    {
        QToolTip::hideText();
        QVERIFY(world.Close());
    }

    void tipsIconsShowPlainTooltips()
    {
        Sensor page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, eventWaitLimitMs));

        QLabel plain(QStringLiteral("plain"));
        plain.setToolTip(QStringLiteral("A plain tooltip of the theme"));
        plain.show();
        const QImage reference = TipOf(&plain);
        QVERIFY(!reference.isNull());
        const QColor background = reference.pixelColor(2, reference.height() / 2);

        int icons = 0;
        for (QLabel *label : page.findChildren<QLabel *>()) {
            // What remains are labels with a tooltip but no text, taken to be the icons.
            if (label->toolTip().isEmpty() || !label->text().isEmpty())
                continue;
            const QImage tip = TipOf(label);
            const QString name = label->parentWidget()->objectName() + QLatin1Char('/') + label->objectName();
            QVERIFY2(!tip.isNull(), qPrintable(name));
            QVERIFY2(TealPixels(tip) == 0, qPrintable(name));
            QCOMPARE(tip.pixelColor(2, tip.height() / 2), background);
            // Counted from the right edge, because the tips can differ in width with their texts.
            QCOMPARE(tip.pixelColor(tip.width() - 3, 2), reference.pixelColor(reference.width() - 3, 2));
            ++icons;
        }
        // A fixed count, so the loop cannot pass by finding no icons.
        QCOMPARE(icons, 6);
    }
};

QTEST_MAIN(TestToolTips)
#include "tst_tooltips.moc"
