#pragma once

#include <QString>

// The home text "WiredMode": the message of the firmware warning that the
// settings page, the main window and the device list's card opening show.

// The text in the language of that index (outside 0..2, English).
QString WiredModeText(int language);

// The same in the current language, set by the settings page's language slot.
extern QString wiredModeText;
