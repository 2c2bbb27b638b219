#pragma once

#include <QtGlobal>

// The program's clock. Every timer of the program (ProgramTimer) and every
// event-processing wait runs on it. Normally it is real time. A test may
// switch it to manual time, in which nothing waits: timers fire, and waits
// end, only when the clock is moved on, by the test (Advance) or by a wait
// of the program itself (which moves it by its own length).
namespace TimeSource {

// Milliseconds on a monotonic clock; callable from any thread.
qint64 NowMs();

// Keeps the event loop running for ms milliseconds and returns. On manual
// time it moves the clock on by ms instead, firing the timers that fall due.
// GUI thread.
void WaitProcessingEvents(int ms);

// Blocks the calling thread for ms milliseconds without processing events.
// On manual time it moves the clock on by ms instead, firing nothing: timers
// that fall due meanwhile fire at the next wait or Advance, as they would
// after a real sleep.
void Sleep(int ms);

bool IsManual();

// Test hooks, GUI thread only.
// Switching to manual time starts the manual clock at the current real
// time; switching back stops every timer that runs on manual time.
void SetManual(bool manual);
// Moves the manual clock on by ms: every manual timer that falls due fires,
// in the order of its due time, with posted events processed after each.
void Advance(qint64 ms);

} // namespace TimeSource
