#pragma once

#include <QLoggingCategory>

// The program's own traces. Their debug messages are off unless
// QT_LOGGING_RULES turns them on (for example "veltrane.*.debug=true"); a
// warning that reports a real failure is no trace and always goes out.
Q_DECLARE_LOGGING_CATEGORY(lcLink)  // "veltrane.link": the handshake, the pairing reports
Q_DECLARE_LOGGING_CATEGORY(lcFrame) // "veltrane.frame": the main window, the device frame, its notices and dialogs
Q_DECLARE_LOGGING_CATEGORY(lcPages) // "veltrane.pages": the pages and their widgets
