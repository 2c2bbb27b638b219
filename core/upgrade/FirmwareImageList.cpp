/*
 * Holds the image bytes for a later flashing in two program-wide lists, each guarded by its own
 * lock.
 */
#include "core/upgrade/FirmwareImageList.h"

#include "core/upgrade/FirmwareImageHeader.h"

FirmwareImageList upgradeImageList;
FirmwareImageList repairImageList;

void FirmwareImageList::Clear()
{
    std::lock_guard<std::mutex> hold(mutex);
    images.clear();
}

bool FirmwareImageList::Queue(const QByteArray &image)
{
    // Checked before the list is touched, so a refused image leaves the queued one in place.
    if (image.size() < FirmwareImageHeader::size) {
        qWarning("Firmware image of %d bytes not queued: shorter than its header", image.size());
        return false;
    }
    std::lock_guard<std::mutex> hold(mutex);
    // One lock spans both steps, so no reader finds the list empty in between.
    images.clear();
    images.append(image);
    return true;
}

QByteArray FirmwareImageList::First() const
{
    std::lock_guard<std::mutex> hold(mutex);
    // value(0) gives an empty array when the list has no entry.
    return images.value(0);
}

bool FirmwareImageList::IsEmpty() const
{
    std::lock_guard<std::mutex> hold(mutex);
    return images.isEmpty();
}
