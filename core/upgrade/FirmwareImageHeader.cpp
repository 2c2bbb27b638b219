/*
 * Turns the leading bytes of a firmware image into header fields and its version number into the
 * text forms that are shown and compared.
 */
#include "core/upgrade/FirmwareImageHeader.h"

#include <QtEndian>

bool FirmwareImageHeader::Read(const QByteArray &bytes, FirmwareImageHeader *header)
{
    // This one check covers every read below, the last of which ends at byte 151 (0x57 + 64).
    if (bytes.size() < size)
        return false;
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    header->version = qFromLittleEndian<quint32>(data + versionOffset);
    header->imageType = data[imageTypeOffset];
    header->cid = data[cidOffset];
    header->mid = data[midOffset];
    const char *name = bytes.constData() + nameOffset;
    // The length limit matters for a name that fills all 64 bytes with no NUL.
    header->name = QString::fromLocal8Bit(name, int(qstrnlen(name, nameLength)));
    return true;
}

QString ImageVersionText(quint32 version)
{
    // Padded to two digits, so 0x0105 gives v1.05 and 0x010A gives v1.0A.
    const QString minor = QStringLiteral("%1").arg(version & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("v%1.%2").arg(version >> 8).arg(minor);
}

QString VersionComparisonText(const QString &versionText)
{
    if (versionText.isEmpty())
        return QStringLiteral("0.0");
    QString text = versionText;
    text.remove(QLatin1Char('v'));
    return text;
}
