#pragma once

#include "PaintClock.h"

#include <QString>

#include <functional>

class QWidget;

// The driver of the step benchmark's child programs (the program's probe
// copy and the bare window): it runs their steps as a user would, on the
// GUI thread's event loop, and prints one line per figure on standard
// output for bench_steps:
//   memory <step> <private dirty kB>
//   time <what> <ms>
//   cpu <what> <ms>
//   done
// A step that does not come to its end prints "failed <why>" and ends the
// process with 1.
namespace StepProbe {

// Runs fn after ms milliseconds of the event loop.
void Later(int ms, std::function<void()> fn);
// Runs fn once ready() holds, polling; fails after limitMs.
void WhenReady(const QString &what, std::function<bool()> ready, std::function<void()> fn, int limitMs = 20000);
// Runs fn once the first widget of the class (by its meta-object name) has
// been painted.
void AfterFirstPaint(const char *className, std::function<void()> fn);

void PrintMemory(const QString &step);
// The clock that prints each timed step.
PaintClock &Clock();
// Clicks the widget as a mouse would (press and release at its centre),
// with the clock armed for the targets; fn runs once all were painted.
void TimedClick(QWidget *button, const QVector<QPair<QString, PaintClock::Target>> &targets,
                std::function<void()> fn);

[[noreturn]] void Fail(const QString &why);
[[noreturn]] void Done();

} // namespace StepProbe
