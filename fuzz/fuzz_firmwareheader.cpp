// The header of a firmware image in the program folder's bin/, and the
// version texts made from it.

#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "core/upgrade/FirmwareImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Raw data: the bytes stay in the fuzzer's own buffer, exactly as long
    // as the input, so a read past them is seen.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    FirmwareImageHeader header;
    if (!FirmwareImageHeader::Read(bytes, &header))
        return 0;
    const QString text = ImageVersionText(header.version);
    static_cast<void>(VersionComparisonText(text));
    return 0;
}
