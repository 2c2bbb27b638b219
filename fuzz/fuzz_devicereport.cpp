// Reports as the library's report thread hands them to the program's
// callback. The input is split into
//   byte 0          header length (0 to 16)
//   header bytes    id, event, sequence, status, address, length, ...
//   the rest        the report's data
// Header and data each get a buffer exactly as long as they are, so a read
// past either is seen; the header's own length field may claim anything.

#include "FuzzSupport.h"

#include <algorithm>
#include <memory>

#include "core/link/DeviceDataCallback.h"
#include "core/device/DeviceGlobals.h"

namespace {

constexpr size_t maxHeaderLength = 16;

std::unique_ptr<unsigned char[]> Copy(const uint8_t *from, size_t size)
{
    std::unique_ptr<unsigned char[]> copy(new unsigned char[size]);
    std::copy(from, from + size, copy.get());
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::StartCoreApplication(argc, argv);
    // As the Worker starts it before any report can arrive.
    reloadTimer.start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t headerLength = qMin(size_t(data[0]) % (maxHeaderLength + 1), size - 1);
    const size_t dataLength = size - 1 - headerLength;
    const auto header = Copy(data + 1, headerLength);
    const auto report = Copy(data + 1 + headerLength, dataLength);
    DeviceDataCallback(header.get(), int(headerLength), report.get(), int(dataLength));
    return 0;
}
