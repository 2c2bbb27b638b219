#pragma once

#include <cstddef>

// The bytes this process holds allocated now, as the allocator counts them
// (the sanitizer's allocator in those builds), but for the small blocks glibc
// keeps for the calling thread's next allocations, which it hands back to the
// heap first: for tests of what a step leaves behind, over enough rounds of it
// to stand above what other threads hold at the moment.
std::size_t LiveHeapBytes();
