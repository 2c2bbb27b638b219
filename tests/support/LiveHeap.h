#pragma once

#include <cstddef>

// Defined where a sanitizer's allocator serves every allocation, not the C
// library's: gcc says so with a macro of its own, clang through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELTRANE_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELTRANE_SANITIZER_HEAP 1
#endif
#endif

// The bytes this process holds allocated now, as the allocator counts them
// (the sanitizer's allocator in those builds), but for the small blocks glibc
// keeps for the calling thread's next allocations, which it hands back to the
// heap first: for tests of what a step leaves behind, over enough rounds of it
// to stand above what other threads hold at the moment.
std::size_t LiveHeapBytes();
