/*
 * Defines the one shared recording flag, false at program start.
 */
#include "macro/MacroRecordingFlag.h"

std::atomic<bool> macroRecordingActive{false};
