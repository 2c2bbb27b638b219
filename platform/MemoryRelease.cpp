#include "platform/MemoryRelease.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MapLargeBlocksApart()
{
#if defined(__GLIBC__)
    // A threshold set by hand stays: no freed block raises it.
    constexpr int largeBlockBytes = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
#endif
}

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    // Also the free pages between those in use, in every thread's arena.
    malloc_trim(0);
#endif
}
