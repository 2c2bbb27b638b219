// The staged progress bar on the program's manual clock: the creep toward
// the next boundary, the quick fill to a reported one, the end at 100 %, and
// counts and reports the stages do not foresee.

#include "ManualTime.h"

#include "settings/MyProgressBar.h"

#include "core/base/ProgramTimer.h"

#include <QTest>

namespace {

bool AnyTimerRuns(const MyProgressBar &bar)
{
    // Finds timers through the bar's child objects, so a timer without the bar as parent would go
    // unnoticed.
    for (const ProgramTimer *timer : bar.findChildren<ProgramTimer *>()) {
        if (timer->isActive())
            return true;
    }
    return false;
}

} // namespace

class TestMyProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void creepsAndWaitsShortOfFirstBoundary()
    {
        // Declared ahead of the bar, so the manual clock is in place before the bar exists and
        // goes away after it.
        ManualTime time;
        MyProgressBar bar;
        QCOMPARE(bar.text(), QStringLiteral("0.0%"));
        bar.start(4, 100);
        QCOMPARE(bar.text(), QStringLiteral("0.0%"));

        // Four stages put the first boundary at 25 %. At 100 ms a percent, 2400 ms give 24, and
        // the bar waits there however long the report takes.
        time.Advance(2400);
        QCOMPARE(bar.text(), QStringLiteral("24.0%"));
        time.Advance(60000);
        QCOMPARE(bar.text(), QStringLiteral("24.0%"));
        QCOMPARE(bar.value(), 24);
    }

    void reportFillsToBoundaryThenCreepsOn()
    {
        ManualTime time;
        MyProgressBar bar;
        bar.start(4, 100);
        time.Advance(1000);
        QCOMPARE(bar.text(), QStringLiteral("10.0%"));

        bar.mUpdate();
        time.Advance(5);
        QCOMPARE(bar.value(), 11);
        // From 10 to 25 takes fifteen steps, 75 ms in all: one in the 5 ms above, fourteen here.
        time.Advance(70); // fifteen 5 ms steps, before the next creep
        QCOMPARE(bar.text(), QStringLiteral("25.0%"));

        // The next boundary is 50, so the creep stops at 49.
        time.Advance(60000);
        QCOMPARE(bar.text(), QStringLiteral("49.0%"));
    }

    void lastReportEndsAtFullWithNoTimer()
    {
        ManualTime time;
        MyProgressBar bar;
        bar.start(3, 100);
        time.Advance(500);
        for (int report = 0; report < 3; ++report) {
            bar.mUpdate();
            // A third of the bar is about 34 steps or 170 ms, so each fill ends before the next
            // report.
            time.Advance(300);
        }
        time.Advance(1000);
        QCOMPARE(bar.text(), QStringLiteral("100.0%"));
        QVERIFY(!AnyTimerRuns(bar));

        // A report beyond the last stage must not restart a timer.
        bar.mUpdate();
        time.Advance(1000);
        QCOMPARE(bar.text(), QStringLiteral("100.0%"));
        QVERIFY(!AnyTimerRuns(bar));
    }

    void countsWithoutInnerBoundaries_data()
    {
        QTest::addColumn<int>("count");

        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("negative") << -3;
    }

    void countsWithoutInnerBoundaries()
    {
        QFETCH(int, count);
        ManualTime time;
        MyProgressBar bar;
        // These counts all act as a single stage: at 10 ms a percent the bar waits at 99, and one
        // report completes it.
        bar.start(count, 10);

        time.Advance(5000);
        QCOMPARE(bar.text(), QStringLiteral("99.0%"));
        bar.mUpdate();
        time.Advance(100);
        QCOMPARE(bar.text(), QStringLiteral("100.0%"));
        QVERIFY(!AnyTimerRuns(bar));
    }

    void reportBeforeStartChangesNothing()
    {
        ManualTime time;
        MyProgressBar bar;
        // With no stages set, a report has no boundary to fill to.
        bar.mUpdate();
        time.Advance(1000);
        QCOMPARE(bar.text(), QStringLiteral("0.0%"));
        QVERIFY(!AnyTimerRuns(bar));

        // A later start runs as usual.
        bar.start(2, 100);
        time.Advance(10000);
        QCOMPARE(bar.text(), QStringLiteral("49.0%"));
    }
};

QTEST_MAIN(TestMyProgressBar)
#include "tst_myprogressbar.moc"
