#include "core/device/ImageLock.h"

#include <mutex>

// The opened device's image; all zero at start.
static FlashDataMap deviceImage;

namespace {
// std::recursive_mutex rather than QMutex: its waits are visible to the
// thread sanitizer, which the suite runs under.
std::recursive_mutex imageMutex;
thread_local int heldDepth = 0;
}

ImageLock::ImageLock()
{
    imageMutex.lock();
    ++heldDepth;
}

ImageLock::~ImageLock()
{
    --heldDepth;
    imageMutex.unlock();
}

FlashDataMap &ImageLock::Image()
{
    return deviceImage;
}

bool ImageLock::HeldByCurrentThread()
{
    return heldDepth > 0;
}

FlashDataMap DeviceImageCopy()
{
    ImageLock lock;
    return lock.Image();
}
