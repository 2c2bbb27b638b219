#pragma once

// The fire-key numbers last confirmed in the fire-key dialog, which the
// button page gives a button when the fire key comes without the dialog (a
// double click on its choice, a macro's removal). Kept for the program's
// life: the device frame, and the button page with it, is let go a while
// after the device is left, and the user's choice outlives it.
extern int fireKeyInterval;
extern int fireKeyCount;
