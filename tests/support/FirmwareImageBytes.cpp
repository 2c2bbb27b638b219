/*
 * Builds an image in memory by laying a pattern over the whole buffer and then writing the known
 * header fields over it, so the fill has to come first.
 */
#include "FirmwareImageBytes.h"

#include "core/upgrade/FirmwareImageHeader.h"

#include <QtEndian>

namespace FirmwareImageBytes {

QByteArray Make(quint32 version, quint8 imageType, quint8 cid, quint8 mid, const QByteArray &name,
                int bodySize)
{
    QByteArray image(FirmwareImageHeader::size + bodySize, '\0');
    auto *data = reinterpret_cast<uchar *>(image.data());
    // Bytes the reader must pass over are not zero, so a misplaced read shows.
    for (int i = 0; i < image.size(); ++i)
        data[i] = uchar(0xA5 ^ i);
    qToLittleEndian<quint32>(version, data + FirmwareImageHeader::versionOffset);
    data[FirmwareImageHeader::imageTypeOffset] = imageType;
    data[FirmwareImageHeader::cidOffset] = cid;
    data[FirmwareImageHeader::midOffset] = mid;
    // Cut or padded to exactly nameLength, so the replace below keeps the image's size: a 5-byte
    // name gets 59 zero bytes, a 70-byte one loses its last 6.
    QByteArray nameField = name.left(FirmwareImageHeader::nameLength);
    nameField.append(QByteArray(FirmwareImageHeader::nameLength - nameField.size(), '\0'));
    image.replace(FirmwareImageHeader::nameOffset, FirmwareImageHeader::nameLength, nameField);
    return image;
}

} // namespace FirmwareImageBytes
