#include "core/PageFlags.h"

std::atomic<bool> macroRecordingActive{false};
