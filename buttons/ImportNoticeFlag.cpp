/*
 * Defines the one program-wide flag, atomic and false at program start.
 */
#include "buttons/ImportNoticeFlag.h"

std::atomic<bool> importNoticeActive{false};
