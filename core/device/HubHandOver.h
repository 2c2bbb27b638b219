#pragma once

// A blocking-queued emit hands its arguments, which live on the emitter's
// stack, to the GUI thread and waits on a semaphore inside Qt Core until the
// slot has run. Qt is not built with ThreadSanitizer, so that wait is
// invisible to it and every argument read in the slot looks like a race.
// These marks state the hand-over: the emitter releases before it emits and
// acquires once the emit returns; the slot side acquires before the slot
// and releases after it. The GUI thread takes every hand-over in turn, so
// one token stands for all of them. Outside ThreadSanitizer builds they are
// empty.
namespace HubHandOver {

void BeforeEmit();
void AfterEmit();
void BeforeSlot();
void AfterSlot();

} // namespace HubHandOver
