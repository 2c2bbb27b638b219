#include "core/PageFlags.h"

std::atomic<bool> macroRecordingActive{false};
std::atomic<bool> importNoticeActive{false};
