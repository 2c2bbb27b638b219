/*
 * Sends mouse, enter and leave events to five custom widgets and checks the values, signals,
 * cursors and pixels that result. The slider sits in a PressWatcher, which notes its value at the
 * moment the press event arrives. The combo box is drawn beside a plain QComboBox prepared in the
 * same way, and its label is located by its red pixels. The card refresher is shared by the whole
 * mytoolButtonEnter class, so cleanup clears it after each test.
 */
#include <QSignalSpy>
#include <QTest>

#include "EventWait.h"

#include "widgets/MyButton.h"
#include "widgets/MyConmboBox.h"
#include "widgets/MySlider.h"
#include "widgets/MyToolButton.h"
#include "widgets/mytoolButtonEnter.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>

#include <memory>

namespace {
// Records the slider's value each time the press event reaches it.
class PressWatcher : public QWidget
{
public:
    // Set by the test once the slider exists, because the slider needs this widget as its parent
    // first. It must be set before the first press, as event dereferences it.
    QSlider *slider = nullptr;
    QVector<int> valuesSeen;

protected:
    // Reads the value while the event is being delivered, which shows whether the slider had
    // already moved. The event then goes on to the normal handling.
    bool event(QEvent *event) override
    {
        if (event->type() == MySlider::pressedEventType)
            valuesSeen << slider->value();
        return QWidget::event(event);
    }
};

// Accepts strong red: (255, 0, 0) passes, while black, white and grey fail. A pixel half blended
// with white, about (255, 128, 128), fails as well, so faint glyph edges do not widen the extent.
bool IsLabelInk(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// Horizontal extent of the label's pixels: {left, right}, or {-1, -1}.
QPair<int, int> InkExtent(const QImage &image)
{
    // -1 means no ink so far. The first column with ink fixes left, and each later one moves
    // right: ink from column 90 to 120 gives {90, 120}, gaps between letters included.
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (IsLabelInk(image.pixel(x, y))) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

// One style for every box drawn here; a widget does not own its style.
QStyle *FusionStyle()
{
    // Created on the first call, when the application is already running, and kept for the later
    // tests.
    static std::unique_ptr<QStyle> style(QStyleFactory::create("Fusion"));
    return style.get();
}

// Gives either box class the same style, colours, items and size, so that a difference in the
// pictures comes from the class itself.
template <typename Box>
void PrepareBox(Box &box, bool editable)
{
    box.setStyle(FusionStyle());
    QPalette palette = box.palette();
    // All three text roles become red, so the label is found whichever of them the style draws it
    // with.
    palette.setColor(QPalette::Text, Qt::red);
    palette.setColor(QPalette::ButtonText, Qt::red);
    palette.setColor(QPalette::WindowText, Qt::red);
    box.setPalette(palette);
    box.setEditable(editable);
    box.addItems({"A", "Ww"});
    box.setCurrentIndex(1);
    box.resize(240, 30);
}

void SendEnter(QWidget *widget)
{
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and no real pointer has to move.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &enter);
}

void SendLeave(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}
} // namespace

class TestCustomWidgets : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The refresher of a test captures a local vector by reference, and must not be called
        // after that test has returned.
        mytoolButtonEnter::SetCardRefresher({});
    }

    void sliderJumpsToThePressedValue_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("expected");
        // Half of the width gives half of the range: 50 + 0.5 * 25950 = 13025.
        QTest::newRow("middle") << 100 << 13025;
        QTest::newRow("left edge") << 0 << 50;
        QTest::newRow("three quarters") << 150 << 19512; // 50 + 0.75 * 25950 = 19512.5, truncated
    }

    // The owner hears of the press after the value has changed, once per press.
    void sliderJumpsToThePressedValue()
    {
        QFETCH(int, x);
        QFETCH(int, expected);
        PressWatcher owner;
        // Owned by the PressWatcher, which deletes it as its child and also receives its press
        // events.
        auto *slider = new MySlider(&owner);
        owner.slider = slider;
        slider->setOrientation(Qt::Horizontal);
        // The range comes before the value, since a slider clamps its value to the current range.
        // The start of 3000 differs from the result of each row, so the jump is visible.
        slider->setRange(50, 26000);
        slider->setValue(3000);
        slider->setGeometry(0, 0, 200, 20);

        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 7));
        QCOMPARE(slider->value(), expected);
        // One entry equal to the new value proves both the order and the count: an event sent
        // before the change would have recorded 3000.
        QCOMPARE(owner.valuesSeen, QVector<int>{expected});
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 7));

        // Any button jumps, and a slider without owner presses quietly.
        QTest::mousePress(slider, Qt::RightButton, Qt::NoModifier, QPoint(200 - x, 7));
        // The right press adds one event to the first; the left release in between adds none.
        QCOMPARE(owner.valuesSeen.size(), 2);
        MySlider orphan;
        orphan.setRange(0, 100);
        orphan.resize(100, 20);
        QTest::mousePress(&orphan, Qt::LeftButton, Qt::NoModifier, QPoint(40, 7));
        // Position 40 of a width of 100, over the range 0 to 100, gives 40.
        QCOMPARE(orphan.value(), 40);
    }

    // pressIndex keeps what the box showed at the press, whatever the user
    // then picks.
    void comboBoxRemembersTheIndexAtThePress()
    {
        MyConmboBox box;
        box.addItems({"a", "b", "c", "d", "e"});
        box.resize(120, 26);
        // Adding items to an empty box selects the first one, and no press has happened yet.
        QCOMPARE(box.pressIndex, 0);
        box.setCurrentIndex(3);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box, eventWaitLimitMs));
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(20, 13));
        QCOMPARE(box.pressIndex, 3);
        box.hidePopup();
        // Stands in for the user's pick; pressIndex has to stay at 3 although the box now shows
        // item 1.
        box.setCurrentIndex(1);
        QCOMPARE(box.pressIndex, 3);
    }

    // A non-editable box centres its current text in the edit field, where a
    // plain box puts it at the left; an editable one looks like a plain one.
    void comboBoxDrawsItsLabelLikeAButton()
    {
        MyConmboBox mine;
        QComboBox plain;
        PrepareBox(mine, false);
        PrepareBox(plain, false);
        // grab renders the widget into a pixmap, so the boxes need not be shown.
        const QPair<int, int> centred = InkExtent(mine.grab().toImage());
        const QPair<int, int> leftAligned = InkExtent(plain.grab().toImage());
        QVERIFY(centred.first >= 0 && leftAligned.first >= 0);
        QStyleOptionComboBox option;
        // The style works out the edit field from this option. The field's centre is the
        // reference, not the box's, because the arrow takes room on one side.
        option.initFrom(&mine);
        option.editable = false;
        const QRect field = mine.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, &mine);
        const int inkCentre = (centred.first + centred.second) / 2;
        // A few pixels of tolerance cover integer rounding and the blank margins of the glyphs.
        QVERIFY2(qAbs(inkCentre - field.center().x()) <= 3,
                 qPrintable(QString("ink centre %1, field centre %2").arg(inkCentre).arg(field.center().x())));
        // Shows that the centring is the custom box's own doing: the plain box starts its text
        // more than 40 pixels further left.
        QVERIFY(leftAligned.first < centred.first - 40);

        MyConmboBox editable;
        QComboBox plainEditable;
        PrepareBox(editable, true);
        PrepareBox(plainEditable, true);
        // Compares whole pictures, which works because both boxes have the same style, palette,
        // text and size.
        QCOMPARE(editable.grab().toImage(), plainEditable.grab().toImage());
    }

    void toolButtonActsOnThePress()
    {
        MyToolButton button;
        button.setCheckable(true);
        button.resize(40, 40);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QSignalSpy pressed(&button, &QAbstractButton::pressed);
        QSignalSpy released(&button, &QAbstractButton::released);

        // The right button neither checks nor clicks, and this runs while the button is still
        // unchecked.
        QTest::mousePress(&button, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(&button, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(!button.isChecked());
        QCOMPARE(clicked.size(), 0);

        // A double click is a press, a release, the double click and a release.
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(button.isChecked());
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // Built by hand so that exactly one double click event follows the press and release
        // above.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                                Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &doubleClick);
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));

        QCOMPARE(clicked.size(), 2);
        // The argument matches the checked state from before the event: false for the first press,
        // true for the double click. The second click leaves the button checked and does not
        // toggle it off.
        QCOMPARE(clicked.at(0).at(0).toBool(), false);
        QCOMPARE(clicked.at(1).at(0).toBool(), true);
        // The base class signals pressed and released stay silent even for the left button, so
        // users of this button have to connect to clicked.
        QCOMPARE(pressed.size(), 0);
        QCOMPARE(released.size(), 0);
        QVERIFY(button.isChecked());

        QMouseEvent rightDouble(QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::RightButton, Qt::RightButton,
                                Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &rightDouble);
        QCOMPARE(clicked.size(), 2);
    }

    void enteredCardRefreshesItsNumber_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("card");
        QTest::newRow("btn12") << "btn12" << 12;
        QTest::newRow("btn0") << "btn0" << 0;
        QTest::newRow("no digits") << "btnCard" << 0;
        QTest::newRow("no btn") << "card" << 0;
        // What is left after removing "btn" is read as the number: "btn3btn" leaves 3, while
        // "btnCard" leaves no number and counts as 0.
        QTest::newRow("every btn removed") << "btn3btn" << 3;
    }

    void enteredCardRefreshesItsNumber()
    {
        QFETCH(QString, objectName);
        QFETCH(int, card);
        QVector<int> refreshed;
        mytoolButtonEnter::SetCardRefresher([&](int number) {
            refreshed << number;
            return true;
        });
        mytoolButtonEnter button;
        button.setObjectName(objectName);
        SendEnter(&button);
        SendLeave(&button);
        // A single entry also shows that leaving the button does not refresh again.
        QCOMPARE(refreshed, QVector<int>{card});
    }

    void enteredCardWithoutRefresherDoesNothing()
    {
        mytoolButtonEnter button;
        button.setObjectName("btn1");
        SendEnter(&button);
        // Reaching this line shows that entering is harmless with no refresher set; the number
        // still comes from the name.
        QCOMPARE(button.CardNumber(), 1);
    }

    void buttonShowsAPointingHandWhileHovered()
    {
        MyButton button;
        SendEnter(&button);
        QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
        SendLeave(&button);
        QCOMPARE(button.cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestCustomWidgets)
#include "tst_customwidgets.moc"
