#include "platform/MemoryRelease.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc
#include <system_error>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void EmptySmallBlockCache()
{
#if defined(__GLIBC__)
    // glibc has no call that empties that cache but the end of a thread,
    // which gives the thread's own cache back to the heap: the blocks are
    // taken out here, seven of each of its 64 sizes, and freed on a thread
    // of their own.
    constexpr int sizes = 64;
    constexpr int kept = 7;
    static void *blocks[sizes * kept];
    int taken = 0;
    for (int size = 0; size < sizes; ++size) {
        for (int block = 0; block < kept; ++block)
            blocks[taken++] = std::malloc(std::size_t(16 * size + 24));
    }
    const auto freeAll = [taken] {
        for (int block = 0; block < taken; ++block)
            std::free(blocks[block]);
    };
    try {
        std::thread(freeAll).join();
    } catch (const std::system_error &) {
        // No thread to be had: they stay in this thread's cache.
        freeAll();
    }
#endif
}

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
    EmptySmallBlockCache();
    // Also the free pages between those in use, in every thread's arena.
    malloc_trim(0);
#endif
}
