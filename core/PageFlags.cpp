#include "PageFlags.h"

std::atomic<bool> macroRecording{false};
