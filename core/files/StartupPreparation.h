#pragma once

// Everything start-up does before the application object exists, in order:
// the per-user tree and Macro.ini, both high-DPI attributes off, the scale
// factor from the desktop's physical width (0: no desktop, no factor), and the
// clean-up of Log and Exception.
void PrepareBeforeApplication(int desktopWidth);
