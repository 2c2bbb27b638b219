// The image and the report decoders.

#include "DumpCodec.h"
#include "FlashStore.h"
#include "HIDUsb.h"
#include "HidUsbLog.h"
#include "Library.h"

// Works on the caller's buffers alone, so it does not take the library's lock. Decode clears the
// image first; when it returns false over a bad record length, the image holds what was decoded up
// to there.
bool ProtocolDataParser(const unsigned char *dump, FlashDataMap *image)
{
    Library::Instance().log.Add("ProtocolDataParser", std::string(), std::string());
    if (!dump || !image)
        return false;
    return DumpCodec::Decode(dump, reinterpret_cast<uint8_t *>(image));
}

bool ProtocolDataUpdate(const FlashDataMap *image)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    // Logged before the checks, so refused calls appear in the log as well, with an empty path
    // when nothing is open.
    library.log.Add("ProtocolDataUpdate", library.server.IsOpen() ? library.server.Path() : std::string(),
                    std::string());
    // A null image ends the test before TakeFailure is asked.
    if (!image || library.faults.TakeFailure("ProtocolDataUpdate") || !library.server.IsOpen())
        return false;
    SimMouse *mouse = library.world.AnsweringMouse(library.world.Endpoint(library.server.Path().c_str()));
    if (!mouse)
        return false;
    const auto *bytes = reinterpret_cast<const uint8_t *>(image);
    // Encoding goes to a separate buffer, so a refused image leaves the mouse's flash as it was.
    std::vector<uint8_t> dump(HidDumpSize);
    if (!DumpCodec::Encode(bytes, dump.data())) {
        qCInfo(lcHidUsb, "Image refused: its records need %zu bytes, the mouse holds %d",
               DumpCodec::RecordAreaBytes(bytes), int(HidDumpRecordAreaSize));
        return false;
    }
    mouse->flash = std::move(dump);
    static_cast<void>(FlashStore::Save(*mouse)); // warned when the file did not take it
    return true;
}

void BufferToDPILed(const unsigned char *data, unsigned char *target)
{
    Library::Instance().log.Add("BufferToDPILed", std::string(), std::string());
    if (data && target)
        DumpCodec::DecodeDpiLed(data, target);
}

void BufferToLedBar(const unsigned char *data, unsigned char *target)
{
    Library::Instance().log.Add("BufferToLedBar", std::string(), std::string());
    if (data && target)
        DumpCodec::DecodeMouseLight(data, target);
}

void GetDeviceBatteryStatus(const unsigned char *data, BatteryStatus *status)
{
    Library::Instance().log.Add("GetDeviceBatteryStatus", std::string(), std::string());
    if (!data || !status)
        return;
    // Byte 0 is the level, and bit 0 of byte 1 is charging. HidSim_SetBattery also sets bit 1 at a
    // full battery, which the mask drops here.
    status->level = data[0];
    status->charging = (data[1] & 1) ? 1 : 0;
}

void GetDeviceStatusChanged(const unsigned char *data, DeviceStatusChange *status)
{
    Library::Instance().log.Add("GetDeviceStatusChanged", std::string(), std::string());
    if (!data || !status)
        return;
    // Treats the struct as a row of one-byte flags: the byte at offset n takes bit n of data[0],
    // so field order is bit order.
    uint8_t *flags = reinterpret_cast<uint8_t *>(status);
    for (std::size_t bit = 0; bit < sizeof(DeviceStatusChange); ++bit)
        flags[bit] = (data[0] >> bit) & 1;
}
