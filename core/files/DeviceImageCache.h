#pragma once

// The last known image of every opened device, kept so that its pages can
// be shown while the mouse is offline: <UserDir>/Device_Info/<name>, one
// block as QDataStream::writeBytes writes it (32-bit big-endian byte count
// 10460, then the image's 10,460 bytes).

#include <QString>
#include <QtGlobal>

#include "core/protocol/FlashDataMap.h"

// "Device_CID<CC>_MID<MM>.bin", both ids as two upper-case hex digits.
QString DeviceCacheName(quint8 cid, quint8 mid);
QString DeviceCachePath(const QString &name);

// Replaces the file atomically: a failed or interrupted write leaves the
// earlier file as it was. Whether the file now holds image: false, silently,
// when the name is empty (no dump has named a device yet) and, with a log
// line, when the write fails.
[[nodiscard]] bool WriteDeviceCache(const QString &name, const FlashDataMap &image);

// True when the file holds a whole image, which is then copied into *out (a
// block claiming more bytes gives its first 10,460). A missing file, or a
// block too short to be a whole image, gives false and leaves *out as it
// was: callers treat that as no cache.
bool ReadDeviceCache(const QString &name, FlashDataMap *out);
