#include "LiveHeap.h"

#include "platform/MemoryRelease.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(VELTRANE_SANITIZER_HEAP)
// The sanitizer runtime's own count (sanitizer/allocator_interface.h, which
// the compiler does not always ship).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

std::size_t LiveHeapBytes()
{
#if defined(VELTRANE_SANITIZER_HEAP)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    // glibc counts the blocks it keeps for this thread's next allocations as
    // in use: whichever blocks the last steps happened to free last.
    EmptySmallBlockCache();
    const struct mallinfo2 counts = mallinfo2();
    // Blocks in use within the heaps, and those mapped on their own.
    return counts.uordblks + counts.hblkhd;
#else
#error "LiveHeapBytes needs the allocator's own count"
#endif
}
