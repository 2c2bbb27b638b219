/*
 * Defines two atomic page flags, both false at start.
 */
#include "core/PageFlags.h"

std::atomic<bool> macroRecording{false};
std::atomic<bool> importNoticeActive{false};
