/*
 * Defines two atomics, both starting at 0, that threads can share without a lock.
 */
#include "core/NoticeReasons.h"

std::atomic<int> offlineReason{0};
std::atomic<int> importResult{0};
