#pragma once

#include <QString>

// The home text "WiredMode" in the current language, set by the settings
// page's language slot: the message of the firmware warning that the
// settings page, the main window and the device list's card opening show.
extern QString wiredModeText;
