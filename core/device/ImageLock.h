#pragma once

#include "core/protocol/FlashDataMap.h"

// The one lock over deviceImage, the opened device's image (defined in
// ImageLock.cpp and reachable only through this class). Every read and every
// change of the image, the update that follows a change and any rollback
// happen under one hold:
//
//     ImageLock lock;
//     lock->reportRate = code;
//     ProtocolDataUpdate(&lock.Image());
//
// Hold it across ProtocolDataParser and ProtocolDataUpdate only, which never
// block nor call back. Never across any other library call and never across a
// hub emit: signals carry copies taken under the lock and are emitted after it
// is released (the hub refuses a blocking emit while this thread holds it).
// Re-entrant on the same thread.
class ImageLock
{
public:
    ImageLock();
    ~ImageLock();
    ImageLock(const ImageLock &) = delete;
    ImageLock &operator=(const ImageLock &) = delete;

    FlashDataMap &Image();
    FlashDataMap *operator->() { return &Image(); }

    static bool HeldByCurrentThread();
};

// A copy of deviceImage taken under the lock.
FlashDataMap DeviceImageCopy();
