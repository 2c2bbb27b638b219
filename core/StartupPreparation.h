#pragma once

// Everything start-up does before the application object exists, in order:
// the per-user tree and Macro.ini, both high-DPI attributes off, the scale
// factor from the desktop width, and the clean-up of Log and Exception.
void PrepareBeforeApplication();
