#pragma once

// Whether the desktop shows tray icons. Without a tray host, a window hidden
// to the tray could never be brought back, so the main window minimises
// instead. Tests decide the answer instead of the desktop.
class TrayAvailability
{
public:
    static bool Available();

    // Answers `available` from now on, whatever the desktop has.
    static void Override(bool available);
    // Back to asking the desktop.
    static void ClearOverride();
};
