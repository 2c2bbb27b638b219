#pragma once

#include <QString>

// Starting the program with the user's session. The choice lives in Macro.ini
// (AutoStart/Enable); the start itself is the Run value of the registry,
// named for the program, whose data is the executable's full path with back
// slashes, and beside it the desktop's autostart entry
// ($XDG_CONFIG_HOME/autostart/<value name>.desktop, ~/.config when the
// variable is unset or not absolute) that starts the same executable.
namespace Autostart {

// True only when AutoStart/Enable reads as the integer 1.
bool Enabled();

// Writes the choice ("1" or "0"), then writes or removes the desktop entry
// (an absent one counts as removed) and the Run value. True when Macro.ini,
// the desktop entry and the registry all took the change; when the entry or
// the registry did not, Macro.ini and the entry get the earlier choice back.
[[nodiscard]] bool Set(bool enabled);

// The executable's file name without its extension, as Qt reports it.
QString ValueName();
QString EntryPath();

} // namespace Autostart
