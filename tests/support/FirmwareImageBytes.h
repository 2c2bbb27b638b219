#pragma once

#include <QByteArray>

// A synthetic firmware image file: the 728-byte header with the given
// fields (the name written as it stands, without a NUL when it fills all
// 64 bytes) and bodySize bytes after it.
namespace FirmwareImageBytes {

QByteArray Make(quint32 version, quint8 imageType, quint8 cid, quint8 mid, const QByteArray &name,
                int bodySize = 32);

} // namespace FirmwareImageBytes
