#include "core/base/TraceCategories.h"

// Info and above by default: the debug traces stay silent.
Q_LOGGING_CATEGORY(lcLink, "veltrane.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFrame, "veltrane.frame", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPages, "veltrane.pages", QtInfoMsg)
