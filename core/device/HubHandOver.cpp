/*
 * Turns the four marks into ThreadSanitizer release and acquire calls on one shared token, so the
 * sanitizer sees each side's work ordered before the other's; other builds get empty bodies.
 */
#include "core/device/HubHandOver.h"

#if defined(__SANITIZE_THREAD__)
#define VELTRANE_HUB_HAND_OVER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELTRANE_HUB_HAND_OVER 1
#endif
#endif

#ifdef VELTRANE_HUB_HAND_OVER
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);

namespace {
// Only its address matters; the byte itself is never read or written.
char handOverToken;
}

void HubHandOver::BeforeEmit() { __tsan_release(&handOverToken); }
void HubHandOver::AfterEmit() { __tsan_acquire(&handOverToken); }
void HubHandOver::BeforeSlot() { __tsan_acquire(&handOverToken); }
void HubHandOver::AfterSlot() { __tsan_release(&handOverToken); }
#else
void HubHandOver::BeforeEmit() {}
void HubHandOver::AfterEmit() {}
void HubHandOver::BeforeSlot() {}
void HubHandOver::AfterSlot() {}
#endif
