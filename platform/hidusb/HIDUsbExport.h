/*
 * Gives the library's functions C linkage, with default visibility while building it.
 */
#pragma once

#if defined(HIDUSB_BUILDING)
#define HIDUSB_API extern "C" __attribute__((visibility("default")))
#else
#define HIDUSB_API extern "C"
#endif
