#pragma once

#include <cstddef>

// The bytes this process holds allocated now, as the allocator counts them
// (the sanitizer's allocator in those builds): for tests of what a step
// leaves behind, over enough rounds of it to stand above the few blocks an
// allocator keeps at hand.
std::size_t LiveHeapBytes();
