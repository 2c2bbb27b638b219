#include "core/PageFlags.h"

std::atomic<bool> macroRecording{false};
