#pragma once

#include <cstddef>

// The bytes of this process's memory the system holds in RAM now (its
// resident set): for tests of what the program gives back to the system.
std::size_t ResidentBytes();
