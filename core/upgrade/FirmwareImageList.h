#pragma once

#include <QByteArray>
#include <QList>

#include <mutex>

// The image a later flashing hands to the library: after a scan zero or one
// whole image file. Read from the GUI thread and from the library's upgrade
// thread, hence the lock.
//
// First() gives a copy that shares the bytes with the list: it stays valid
// for as long as the caller keeps it, also when a later scan replaces the
// queued image. A flashing keeps its copy until the library has finished
// with it.
class FirmwareImageList
{
public:
    void Clear();
    // Replaces the content with image. An image shorter than a firmware
    // header is refused (false): the library must never get one.
    bool Queue(const QByteArray &image);
    // The first queued image; empty when none is.
    QByteArray First() const;
    bool IsEmpty() const;

private:
    mutable std::mutex mutex;
    QList<QByteArray> images;
};

// Filled by the settings form of the scan: the settings page's upgrade and
// the device opening's checks.
extern FirmwareImageList upgradeImageList;
// Filled by the repair form: the update-and-repair dialog and the receiver
// checks of the device list and the main window.
extern FirmwareImageList repairImageList;
