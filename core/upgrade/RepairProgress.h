#pragma once

// The states SigProgress carries to the upgrade dialog (its value is the
// bar's percentage where the state uses one).
enum RepairProgressState : int {
    ProgressStep = 0,          // the bar moves to value
    ProgressFailedWithOk = 1,  // the OK button offered, then as ProgressFailed
    ProgressSucceeded = 2,     // success text, bar full, buttons back
    ProgressStartHidden = 3,   // the start button hidden
    ProgressRestarted = 4,     // the start button hidden, bar at 0
    ProgressFailedHalfway = 5, // failure text with OK, bar at half
    ProgressFailed = 6,        // failure text, buttons back
};
