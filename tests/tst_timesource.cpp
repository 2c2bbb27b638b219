// The program's clock: timers and waits on real time, and on the manual
// time tests use, where they fire in due order only when the clock moves.

#include "ManualTime.h"

#include "core/base/ProgramTimer.h"
#include "core/base/TimeSource.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include <thread>

// Checks timers, waits and sleeps, first on real time and then under a ManualTime object. While
// that object lives, the clock moves through Advance, WaitProcessingEvents or Sleep, and the first
// two also fire the timers that fall due on the way. The timeouts are recorded by lambdas that
// hold references to locals of the test, so the checks read plain counters and lists.
class TimeSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void realTimersAndWaitsTakeRealTime()
    {
        ProgramTimer timer;
        timer.setSingleShot(true);
        int fired = 0;
        connect(&timer, &ProgramTimer::timeout, [&fired] { ++fired; });
        QElapsedTimer elapsed;
        elapsed.start();
        timer.start(30);
        // The wait handles events, so the 30 ms timer can fire inside it; a timer that repeated
        // would fire again at 60 and make the count 2.
        TimeSource::WaitProcessingEvents(80);
        QVERIFY(elapsed.elapsed() >= 80);
        QCOMPARE(fired, 1);
        QVERIFY(!timer.isActive());
    }

    void manualTimersFireInDueOrderOnlyWhenAdvanced()
    {
        // Declared before the timers so that it is destroyed after them; the timers end while
        // manual time is still in force.
        ManualTime time;
        QStringList fired;
        ProgramTimer repeating;
        repeating.setInterval(100);
        connect(&repeating, &ProgramTimer::timeout, [&fired] { fired << "repeat"; });
        ProgramTimer once;
        once.setSingleShot(true);
        connect(&once, &ProgramTimer::timeout, [&fired] { fired << "once"; });
        repeating.start();
        once.start(150);

        QTest::qWait(20); // real time passes: nothing fires
        QVERIFY(fired.isEmpty());
        // One millisecond short of the interval; the next step of 1 reaches 100 exactly, and a due
        // time equal to the clock counts as due.
        time.Advance(99);
        QVERIFY(fired.isEmpty());
        time.Advance(1);
        QCOMPARE(fired, QStringList({"repeat"}));
        time.Advance(200); // 150 once, 200 repeat, 300 repeat
        QCOMPARE(fired, QStringList({"repeat", "once", "repeat", "repeat"}));
        QVERIFY(!once.isActive());
        QVERIFY(repeating.isActive());
        repeating.stop();
        time.Advance(1000);
        QCOMPARE(fired.size(), 4);
    }

    void aTimerStartedByAnotherFiresWithinTheSameAdvance()
    {
        ManualTime time;
        ProgramTimer first;
        ProgramTimer second;
        first.setSingleShot(true);
        second.setSingleShot(true);
        qint64 secondFiredAt = -1;
        const qint64 start = time.Now();
        // Runs when the clock reads 100, so the second timer is due at 150. Were the clock already
        // at the end of the advance, 149, it would be due at 199 and the last check would fail.
        connect(&first, &ProgramTimer::timeout, [&second] { second.start(50); });
        connect(&second, &ProgramTimer::timeout, [&] { secondFiredAt = time.Now() - start; });
        first.start(100);
        time.Advance(149);
        QCOMPARE(secondFiredAt, -1);
        time.Advance(1);
        QCOMPARE(secondFiredAt, 150);
    }

    void aWaitOnManualTimeMovesTheClockAndFiresWhatFallsDue()
    {
        ManualTime time;
        ProgramTimer timer;
        timer.setSingleShot(true);
        int fired = 0;
        connect(&timer, &ProgramTimer::timeout, [&fired] { ++fired; });
        timer.start(1300);
        const qint64 start = time.Now();
        QElapsedTimer elapsed;
        elapsed.start();
        TimeSource::WaitProcessingEvents(3000);
        // A real wait cannot end sooner.
        QVERIFY(elapsed.elapsed() < 3000);
        QCOMPARE(time.Now() - start, qint64(3000));
        QCOMPARE(fired, 1);
    }

    // A timer whose slot waits longer than the advance that fired it: the
    // clock stays where that wait left it, never goes back.
    void aWaitInsideAnAdvanceKeepsTheClockGoing()
    {
        ManualTime time;
        ProgramTimer timer;
        timer.setSingleShot(true);
        qint64 slotEnded = 0;
        connect(&timer, &ProgramTimer::timeout, [&slotEnded] {
            TimeSource::WaitProcessingEvents(6000);
            slotEnded = TimeSource::NowMs();
        });
        const qint64 start = time.Now();
        timer.start(2500);
        time.Advance(3000);
        // The timer fires at 2500 and its slot waits 6000, which gives 8500. That is past the 3000
        // the advance was heading for, so nothing is added afterwards.
        QCOMPARE(slotEnded - start, qint64(8500));
        QCOMPARE(time.Now() - start, qint64(8500));
    }

    // A sleep takes no events: a timer that falls due meanwhile fires at the
    // next move of the clock, not inside the sleep.
    void aSleepMovesTheClockWithoutFiring()
    {
        ManualTime time;
        ProgramTimer timer;
        timer.setSingleShot(true);
        int fired = 0;
        connect(&timer, &ProgramTimer::timeout, [&fired] { ++fired; });
        const qint64 start = time.Now();
        timer.start(500);
        QElapsedTimer elapsed;
        elapsed.start();
        TimeSource::Sleep(2000);
        QVERIFY(elapsed.elapsed() < 2000);
        QCOMPARE(time.Now() - start, qint64(2000));
        QCOMPARE(fired, 0);
        // A step of zero is enough: the clock already stands at 2000, past the due time of 500.
        time.Advance(0);
        QCOMPARE(fired, 1);
    }

    void restartingAndDestroyingTimers()
    {
        ManualTime time;
        int fired = 0;
        ProgramTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &ProgramTimer::timeout, [&fired] { ++fired; });
        timer.start(100);
        time.Advance(60);
        timer.start(100); // a restart counts from now
        // This brings the clock to 120, past the first due time of 100, but the restart at 60
        // moved it to 160; the next 40 reach that.
        time.Advance(60);
        QCOMPARE(fired, 0);
        time.Advance(40);
        QCOMPARE(fired, 1);

        auto *doomed = new ProgramTimer;
        connect(doomed, &ProgramTimer::timeout, [&fired] { ++fired; });
        doomed->start(10);
        delete doomed;
        time.Advance(100);
        QCOMPARE(fired, 1);
    }

    void singleShotFollowsItsContext()
    {
        ManualTime time;
        int fired = 0;
        QObject context;
        ProgramTimer::SingleShot(500, &context, [&fired] { ++fired; });
        auto *gone = new QObject;
        // Adds 10 rather than 1, so a call for the deleted context would show up as 11 instead of
        // blending in.
        ProgramTimer::SingleShot(500, gone, [&fired] { fired += 10; });
        delete gone;
        time.Advance(500);
        QCOMPARE(fired, 1);
        time.Advance(5000);
        QCOMPARE(fired, 1);
    }

    void leavingManualTimeStopsItsTimers()
    {
        int fired = 0;
        ProgramTimer timer;
        connect(&timer, &ProgramTimer::timeout, [&fired] { ++fired; });
        {
            ManualTime time;
            timer.start(10);
        }
        QVERIFY(!timer.isActive());
        // Longer than the timer's 10 ms, so a timer carried over to real time would have fired by
        // now.
        QTest::qWait(40);
        QCOMPARE(fired, 0);
    }

    void otherThreadsReadTheManualClock()
    {
        ManualTime time;
        time.Advance(1234);
        const qint64 now = time.Now();
        qint64 seen = 0;
        std::thread reader([&seen] { seen = TimeSource::NowMs(); });
        // Joining first makes the thread's write to the plain variable visible here without a
        // lock.
        reader.join();
        QCOMPARE(seen, now);
    }
};

QTEST_MAIN(TimeSourceTest)
#include "tst_timesource.moc"
