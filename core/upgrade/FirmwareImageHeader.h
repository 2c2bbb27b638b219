#pragma once

#include <QByteArray>
#include <QString>

// The first 728 bytes of a firmware image in <program folder>/bin. The
// library gets the whole file; the program reads nothing of it but these
// fields (little-endian):
//   0x10  version, 32 bits: minor = low byte, major = the bits above it
//   0x14  image type (mouseImageType or receiverImageType)
//   0x15  customer id, 0x16 model id
//   0x57  name, 64 bytes in the local 8-bit code page, ended by the first NUL
struct FirmwareImageHeader
{
    static constexpr int size = 728;
    static constexpr int versionOffset = 0x10;
    static constexpr int imageTypeOffset = 0x14;
    static constexpr int cidOffset = 0x15;
    static constexpr int midOffset = 0x16;
    static constexpr int nameOffset = 0x57;
    static constexpr int nameLength = 64;

    static constexpr int mouseImageType = 210;
    static constexpr int receiverImageType = 211;

    quint32 version = 0;
    quint8 imageType = 0;
    quint8 cid = 0;
    quint8 mid = 0;
    QString name;

    // False, header untouched, when bytes is shorter than the header: a
    // truncated file has no fields to trust.
    static bool Read(const QByteArray &bytes, FirmwareImageHeader *header);
};

// "v<major>.<MINOR>": major in decimal (above 255 when the upper version
// bytes are set), minor as two upper-case hexadecimal digits.
QString ImageVersionText(quint32 version);

// The form version texts are compared in: every lower-case "v" dropped; an
// empty text (no version known) is "0.0".
QString VersionComparisonText(const QString &versionText);
