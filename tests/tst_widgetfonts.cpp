/*
 * Checks that the font factor falls as the screen's dpi rises, and that applying it to a window
 * reaches the widgets nested below. The scaling tests each build a fresh form, scale it from its
 * top window and read the point sizes back. Two object names get special handling: one keeps its
 * widget's font, the other also passes its font on to tooltips.
 */
#include <QTest>

#include "platform/Display.h"
#include "widgets/WidgetFonts.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

namespace {
QFont FontOf(double pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize);
    return font;
}

// A small form whose widgets all carry their own fonts, as designer forms do.
struct Form
{
    // The four sizes differ, so a size taken from the wrong widget shows. Each font is set
    // explicitly, as Qt would otherwise let a child inherit its parent's.
    Form()
    {
        window.setFont(FontOf(12));
        title = new QLabel(&window);
        title->setFont(FontOf(10));
        frame = new QWidget(&window);
        frame->setFont(FontOf(15));
        inner = new QLabel(frame);
        inner->setFont(FontOf(20));
    }

    // Owns the labels and the frame through Qt's parent links, so the pointers below are valid
    // only while the form lives.
    QWidget window;
    QLabel *title;
    QWidget *frame;
    QLabel *inner;
};
} // namespace

class TestWidgetFonts : public QObject
{
    Q_OBJECT

private slots:
    void factorForDpi_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("factor");
        QTest::newRow("96") << 96.0 << 1.0;
        // The expected factor is 96 / dpi: 96 / 120 = 0.8.
        QTest::newRow("120") << 120.0 << 0.8;
        QTest::newRow("144") << 144.0 << 2.0 / 3.0;
        QTest::newRow("72") << 72.0 << 4.0 / 3.0;
    }

    void factorForDpi()
    {
        QFETCH(double, dpi);
        QFETCH(double, factor);
        QVERIFY(qAbs(FontFactorForDpi(dpi) - factor) < 1e-6);
        Display::SetLogicalDpiOverride(dpi);
        QVERIFY(qAbs(FontFactorForDpi(Display::LogicalDpi()) - factor) < 1e-6);
        Display::SetLogicalDpiOverride(0);
    }

    void scalesEveryWidgetOfTheTree_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::newRow("96 keeps the sizes") << 96.0;
        QTest::newRow("120") << 120.0;
    }

    void scalesEveryWidgetOfTheTree()
    {
        QFETCH(double, dpi);
        const double factor = FontFactorForDpi(dpi);
        Form form;
        ScaleWidgetFonts(&form.window, factor);
        QCOMPARE(form.window.font().pointSizeF(), 12 * factor);
        QCOMPARE(form.title->font().pointSizeF(), 10 * factor);
        QCOMPARE(form.frame->font().pointSizeF(), 15 * factor);
        QCOMPARE(form.inner->font().pointSizeF(), 20 * factor);
    }

    void receive2KeepsItsFontButItsChildrenScale()
    {
        Form form;
        form.frame->setObjectName(QStringLiteral("Receive_2"));
        ScaleWidgetFonts(&form.window, 0.8);
        QCOMPARE(form.frame->font().pointSizeF(), 15.0);
        // The exemption stops at the named widget: its child still goes from 20 to 20 * 0.8 = 16.
        QCOMPARE(form.inner->font().pointSizeF(), 16.0);
        QCOMPARE(form.title->font().pointSizeF(), 8.0);
    }

    void noApearSetsTheToolTipFontOfTheApplication()
    {
        // The tooltip font belongs to the application and outlives the form, so it is kept to be
        // put back.
        const QFont before = QToolTip::font();
        Form form;
        form.title->setObjectName(QStringLiteral("NoApear"));
        ScaleWidgetFonts(&form.window, 0.8);
        // The tooltip gets the label's scaled size, 10 * 0.8 = 8, not its original 10.
        QCOMPARE(QToolTip::font().pointSizeF(), 8.0);
        QCOMPARE(QToolTip::font(), form.title->font());
        QToolTip::setFont(before);
    }
};

QTEST_MAIN(TestWidgetFonts)
#include "tst_widgetfonts.moc"
