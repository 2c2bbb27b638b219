// The display's grab under the mouse cursor: what the screen shows there, no
// image where nothing is shown, and the override the light-panel tests use.

#include "EventWait.h"

#include "platform/Display.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

// Puts a known colour under the cursor, or an override in place of the screen, and checks the
// image Display::GrabUnderCursor returns for it. The override is static state of Display, so
// cleanup, which Qt Test runs after each test function, clears it before the next test grabs the
// screen. A failed check leaves the test function early, and cleanup still runs.
class TestDisplayGrab : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Display::ClearGrabOverride();
    }

    void grabsWhatTheScreenShowsUnderTheCursor()
    {
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(20, 140, 200));
        window.setPalette(palette);
        window.setGeometry(100, 100, 80, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, eventWaitLimitMs));
        // The middle of the 80 by 60 window, so the 2 by 2 grab lies well inside the filled
        // background.
        QCursor::setPos(window.mapToGlobal(QPoint(40, 30)));
        QCOMPARE(QCursor::pos(), window.mapToGlobal(QPoint(40, 30)));

        const QImage grab = Display::GrabUnderCursor();

        QCOMPARE(grab.size(), QSize(2, 2));
        QCOMPARE(grab.pixelColor(0, 0), QColor(20, 140, 200));
    }

    void nothingShownGivesNoImage()
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("a real desktop shows something everywhere");
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight() - QPoint(3, 3));
        QVERIFY(Display::GrabUnderCursor().isNull());
    }

    void overrideGivesColourOrNothing()
    {
        Display::SetGrabOverride(QColor(1, 2, 3));
        QImage grab = Display::GrabUnderCursor();
        QCOMPARE(grab.size(), QSize(2, 2));
        QCOMPARE(grab.pixelColor(1, 1), QColor(1, 2, 3));

        // An invalid colour is an override too, one that yields a null image.
        Display::SetGrabOverride(QColor());
        QVERIFY(Display::GrabUnderCursor().isNull());
    }
};

QTEST_MAIN(TestDisplayGrab)
#include "tst_displaygrab.moc"
