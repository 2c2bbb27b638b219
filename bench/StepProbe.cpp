/*
 * Runs the probe's steps as a chain of callbacks on the application's event loop. TimedClick arms
 * the shared clock, clicks, and polls through WhenReady until all targets are painted, then calls
 * the next step. Figures go to standard output, and Fail or Done ends the process at once.
 */
#include "StepProbe.h"

#include "BenchProcess.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace StepProbe {

namespace {

constexpr int pollMs = 20;

class FirstPaint : public QObject
{
public:
    FirstPaint(const char *className, std::function<void()> fn) : watched(className), fn(std::move(fn))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->inherits(watched)) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Once the whole first frame is drawn.
            QTimer::singleShot(0, QCoreApplication::instance(), fn);
            // Deferred because the object is still inside its own eventFilter; the timer holds its
            // own copy of fn.
            deleteLater();
        }
        return false;
    }

private:
    const char *watched;
    std::function<void()> fn;
};

void Print(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    // _exit does not flush stdio buffers, so lines still held there would be lost.
    std::fflush(stdout);
}

} // namespace

void Later(int ms, std::function<void()> fn)
{
    QTimer::singleShot(ms, QCoreApplication::instance(), std::move(fn));
}

void WhenReady(const QString &what, std::function<bool()> ready, std::function<void()> fn, int limitMs)
{
    // When the condition already holds, fn runs inside the caller, before WhenReady returns.
    if (ready()) {
        fn();
        return;
    }
    // The limit drops by 20 ms a poll, so 20000 allows 1000 waits. Fail does not return.
    if (limitMs <= 0)
        Fail(QStringLiteral("no end to: ") + what);
    Later(pollMs, [=] { WhenReady(what, ready, fn, limitMs - pollMs); });
}

void AfterFirstPaint(const char *className, std::function<void()> fn)
{
    new FirstPaint(className, std::move(fn));
}

void PrintMemory(const QString &step)
{
    Print(QStringLiteral("memory %1 %2").arg(step).arg(BenchProcess::PrivateDirtyKb()));
}

PaintClock &Clock()
{
    // Built at first use, which must come after the application exists, as the clock installs its
    // filter on it.
    static PaintClock clock([](const QString &what, double ms, double cpuMs) {
        Print(QStringLiteral("time %1 %2").arg(what).arg(ms, 0, 'f', 3));
        Print(QStringLiteral("cpu %1 %2").arg(what).arg(cpuMs, 0, 'f', 3));
    });
    return clock;
}

void TimedClick(QWidget *button, const QVector<QPair<QString, PaintClock::Target>> &targets, std::function<void()> fn)
{
    if (!button)
        Fail(QStringLiteral("nothing to click for ") + targets.first().first);
    // Armed before the click, since the release inside mouseClick starts the timing. The list of
    // targets must not be empty: its first name labels the wait.
    Clock().Arm(button, targets);
    QTest::mouseClick(button, Qt::LeftButton);
    WhenReady(targets.first().first, [] { return !Clock().Waiting(); }, std::move(fn));
}

void Fail(const QString &why)
{
    Print(QStringLiteral("failed ") + why);
    _exit(1);
}

void Done()
{
    Print(QStringLiteral("done"));
    // Past the program's own shutdown: only the figures count here.
    _exit(0);
}

} // namespace StepProbe
