#include "settings/WiredModeText.h"

QString wiredModeText;
