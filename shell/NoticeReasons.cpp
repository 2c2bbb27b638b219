/*
 * Defines the two atomic reason codes, both 0 until first set.
 */
#include "shell/NoticeReasons.h"

std::atomic<int> offlineReason{0};
std::atomic<int> importResult{0};
