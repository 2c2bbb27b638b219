#pragma once

// Gives the memory the program has freed back to the system, where the
// allocator keeps freed pages for reuse, and the blocks it keeps for the
// calling thread's next allocations: called on the GUI thread after the
// program let go of a large part of itself (the device frame), so that a
// program resting in the tray holds only what it uses.
void ReturnFreedMemory();

// glibc keeps the blocks a thread freed last for its next allocations: up to
// seven of each of its 64 small sizes (to 1032 bytes), never merged with the
// free memory around them nor given back, and counted as in use. After a
// large part of the program was let go they lie all over it, each holding its
// page, and the next allocations take them first. Gives the calling thread's
// back to the heap (ReturnFreedMemory does, first). Not for two threads at
// once. Does nothing with another C library.
void EmptySmallBlockCache();

// Blocks of a megabyte and more (a window-sized picture decoded, a window's
// backing store) are mapped from the system each on its own and given back as
// soon as they are freed. The allocator would otherwise carve them from its
// heap once one was freed, and keep the freed pages: the device frame decodes
// its background anew at each switch to or from the summary page and frees
// the one left. Called once, before the windows are built.
void MapLargeBlocksApart();
