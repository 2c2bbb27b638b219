#pragma once

// Gives the memory the program has freed back to the system, where the
// allocator keeps freed pages for reuse: called after the program let go of
// a large part of itself (the device frame), so that a program resting in
// the tray holds only what it uses.
void ReturnFreedMemory();
