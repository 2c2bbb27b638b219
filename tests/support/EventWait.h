#pragma once

// How long a test waits for something the program, a child process or the
// simulated mouse is bound to deliver. It only ends a hung test: every wait
// returns as soon as its event is in, so the limit is far beyond anything a
// loaded machine stretches a delivery to.
constexpr int eventWaitLimitMs = 120000;
