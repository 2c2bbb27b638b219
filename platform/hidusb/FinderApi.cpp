// The UsbFinderC_* functions: finding devices and the receivers' own records.

#include "FlashStore.h"
#include "HIDUsb.h"
#include "HIDUsbControl.h"
#include "Library.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace {

// "3A1F", "3a1f", "0x3A1F": one to four hexadecimal digits.
bool ParseId(const char *text, uint16_t *value)
{
    if (!text)
        return false;
    // The second character is read only when the first is '0', so an empty string is not read past
    // its end. A bare "0x" leaves length 0 and is refused below.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    const std::size_t length = std::strlen(text);
    // At most four digits keep the result within 16 bits: "FFFF" gives 65535, so the cast at the
    // end loses nothing.
    if (length == 0 || length > 4)
        return false;
    unsigned result = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isxdigit(c))
            return false;
        // For "3A1F" the result grows 3, 58, 929, 14879, which is 0x3A1F.
        result = result * 16 + unsigned(std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    *value = uint16_t(result);
    return true;
}

// Shared body of both searches. On return *count is the number of paths listed. With a null count
// or an id that does not parse, no device is looked at and the list is empty, but the call is
// still logged.
const char *const *FindPaths(const char *function, const char *vidText, const char *pidText, int limit,
                             int *count, const std::string &extra)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    std::vector<const char *> found;
    uint16_t vid = 0;
    uint16_t pid = 0;
    // Taken before the ids are parsed, so a search with a bad id uses up a turn too, while one
    // without count does not. The raised limit is what lets *count come back larger than it went
    // in.
    if (count && library.faults.TakeOverfilledSearch())
        limit = std::numeric_limits<int>::max();
    if (count && ParseId(vidText, &vid) && ParseId(pidText, &pid)) {
        // Both ids must match. The limit is tested before each addition, so zero or a negative
        // limit lists nothing.
        auto take = [&](uint16_t deviceVid, uint16_t devicePid, const std::string &path) {
            if (deviceVid == vid && devicePid == pid && int(found.size()) < limit)
                found.push_back(library.paths.Intern(path));
        };
        // Receivers are taken before mice: with a limit of 1 and a match of each sort, only the
        // receiver is listed.
        for (const SimReceiver &receiver : library.world.receivers) {
            if (SimWorld::Present(receiver))
                take(receiver.vid, receiver.pid, receiver.path);
        }
        for (const SimMouse &mouse : library.world.mice) {
            if (SimWorld::Present(mouse))
                take(mouse.vid, mouse.pid, mouse.cablePath);
        }
    }
    // The caller's value is kept for the log before the result overwrites it; -1 marks a null
    // count.
    const int countIn = count ? *count : -1;
    if (count)
        *count = int(found.size());
    library.log.Add(function, std::string(),
                    Library::Format("vid=%s pid=%s%s count=%d found=%zu", Library::PathText(vidText).c_str(),
                                    Library::PathText(pidText).c_str(), extra.c_str(), countIn, found.size()));
    return library.paths.List(found);
}

// The receiver at path when it is present, else null. Logs the call.
SimReceiver *ReceiverAt(Library &library, const char *function, const char *path, const std::string &arguments)
{
    // Logging comes before the lookup, so calls that are then refused appear in the log as well.
    // The pointer is into the shared world, so callers use it while they hold the lock.
    library.log.Add(function, Library::PathText(path), arguments);
    return library.world.Endpoint(path).receiver;
}

} // namespace

const char *const *UsbFinderC_FindHidDevicesByDeviceId(const char *vid, const char *pid, int interfaceNumber,
                                                        int maxCount, int *count)
{
    // The smaller number wins: *count 8 with maxCount 4 lists at most 4 paths. The interface
    // number goes into the log only and does not narrow the search.
    const int limit = count ? std::min(*count, maxCount) : 0;
    return FindPaths("UsbFinderC_FindHidDevicesByDeviceId", vid, pid, limit, count,
                     Library::Format(" interface=%d max=%d", interfaceNumber, maxCount));
}

const char *const *UsbFinderC_FindHidDevicesByDefaultDeviceId(const char *vid, const char *pid, int *count)
{
    // There is no separate maximum here: *count alone carries the limit in and the number found
    // out.
    return FindPaths("UsbFinderC_FindHidDevicesByDefaultDeviceId", vid, pid, count ? *count : 0, count,
                     std::string());
}

DeviceIdentity UsbFinderC_GetDeviceInfo(const char *path, int index)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    DeviceIdentity identity{0, 0, 0};
    const SimEndpoint endpoint = library.world.Endpoint(path);
    // A delay is used up only when the device is present. While turns remain, the identity stays
    // all zero, just as it does for an unknown path. The index has no effect beyond the log.
    if (endpoint && !library.faults.TakeIdentityDelay(path)) {
        // A true endpoint is taken to hold either a receiver or a cable mouse, so without a
        // receiver the mouse pointer is followed unchecked. The functions below that fill a report
        // or attributes rely on the same rule.
        if (endpoint.receiver)
            identity = DeviceIdentity{endpoint.receiver->cid, endpoint.receiver->mid, endpoint.receiver->kind};
        else
            identity = DeviceIdentity{endpoint.cableMouse->cid, endpoint.cableMouse->mid, endpoint.cableMouse->cableKind};
    }
    library.log.Add("UsbFinderC_GetDeviceInfo", Library::PathText(path),
                    Library::Format("index=%d cid=%u mid=%u kind=%u", index, identity.cid, identity.mid,
                                    identity.kind));
    return identity;
}

bool UsbFinderC_GetDeviceOnLine(const char *path)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    // Present and online differ: an endpoint can exist while no mouse answers through it, and that
    // gives false here.
    const bool online = library.world.AnsweringMouse(library.world.Endpoint(path)) != nullptr;
    library.log.Add("UsbFinderC_GetDeviceOnLine", Library::PathText(path), online ? "online=1" : "online=0");
    return online;
}

bool UsbFinderC_GetDeviceOnLineWithUsbAddress(const char *path, OnlineAddressReport *report)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    library.log.Add("UsbFinderC_GetDeviceOnLineWithUsbAddress", Library::PathText(path), std::string());
    const SimEndpoint endpoint = library.world.Endpoint(path);
    // TakeFailure stands last in the chain, so a call already refused for its path or its pointer
    // does not use up a planned failure. The functions below keep this order.
    if (!endpoint || !report || library.faults.TakeFailure("UsbFinderC_GetDeviceOnLineWithUsbAddress"))
        return false;
    // A mouse that does not answer does not fail the call. The return value says only that the
    // report was filled; byte 6 says whether the mouse is online.
    const bool online = library.world.AnsweringMouse(endpoint) != nullptr;
    const PairingAddress address = endpoint.receiver ? endpoint.receiver->address : endpoint.cableMouse->address;
    uint8_t *bytes = report->bytes;
    // Clearing the report first means the bytes not set below read as zero instead of what the
    // caller's buffer held.
    std::memset(bytes, 0, HidOnlineAddressReportLength);
    bytes[0] = HidReportId;
    bytes[1] = endpoint.receiver ? endpoint.receiver->kind : endpoint.cableMouse->cableKind;
    bytes[6] = online ? 1 : 0;
    bytes[7] = address[0];
    bytes[8] = address[1];
    bytes[9] = address[2];
    return true;
}

bool UsbFinderC_GetUsbDeviceAttribute(const char *path, HIDD_ATTRIBUTES *attributes)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    library.log.Add("UsbFinderC_GetUsbDeviceAttribute", Library::PathText(path), std::string());
    const SimEndpoint endpoint = library.world.Endpoint(path);
    if (!endpoint || !attributes || library.faults.TakeFailure("UsbFinderC_GetUsbDeviceAttribute"))
        return false;
    // The size is filled in here and not checked on entry, so the caller need not set it
    // beforehand.
    attributes->size = sizeof(HIDD_ATTRIBUTES);
    attributes->vendorId = endpoint.receiver ? endpoint.receiver->vid : endpoint.cableMouse->vid;
    attributes->productId = endpoint.receiver ? endpoint.receiver->pid : endpoint.cableMouse->pid;
    attributes->versionNumber = endpoint.receiver ? endpoint.receiver->firmware : endpoint.cableMouse->firmware;
    attributes->reserved = 0;
    return true;
}

int UsbFinderC_GetVersion(const char *path)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    int version = 0;
    // Each answer is remembered under its path, so the branch below can still give a version once
    // the mouse has stopped answering.
    if (const SimMouse *mouse = library.world.AnsweringMouse(library.world.Endpoint(path))) {
        version = mouse->firmware;
        library.lastVersions[path] = version;
    } else if (path) {
        // A path that has never answered gives 0. Looking up with find instead of [] keeps such a
        // path from gaining an entry.
        const auto known = library.lastVersions.find(path);
        version = known != library.lastVersions.end() ? known->second : 0;
    }
    library.log.Add("UsbFinderC_GetVersion", Library::PathText(path), Library::Format("version=0x%04X", version));
    return version;
}

bool UsbFinderC_GetSlaveVersion(const char *path, int *version)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    const SimReceiver *receiver = ReceiverAt(library, "UsbFinderC_GetSlaveVersion", path, std::string());
    // The version is the receiver's own firmware, not that of a mouse behind it. On a cable path
    // there is no receiver, so the call fails and *version is left as it was.
    if (!receiver || !version || library.faults.TakeFailure("UsbFinderC_GetSlaveVersion"))
        return false;
    *version = receiver->firmware;
    return true;
}

bool UsbFinderC_Get4KDongleRGBValue(const char *path, DongleRGB *record)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    const SimReceiver *receiver = ReceiverAt(library, "UsbFinderC_Get4KDongleRGBValue", path, std::string());
    // Only receivers of kind 1 have this record; for another kind the call fails and the caller's
    // record stays unchanged.
    if (!receiver || receiver->kind != 1 || !record || library.faults.TakeFailure("UsbFinderC_Get4KDongleRGBValue"))
        return false;
    *record = receiver->rgb;
    return true;
}

bool UsbFinderC_Set4KDongleRGB(const char *path, const DongleRGB *record)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    SimReceiver *receiver = ReceiverAt(library, "UsbFinderC_Set4KDongleRGB", path,
                                       record ? Library::Format("ledMode=%u", record->ledMode) : "record=null");
    // The mode must be 1 to 3: 0 and 4 are both refused. The check comes before the copy, so a
    // refused record leaves the receiver's old one whole.
    if (!receiver || receiver->kind != 1 || !record || record->ledMode < 1 || record->ledMode > 3
        || library.faults.TakeFailure("UsbFinderC_Set4KDongleRGB"))
        return false;
    // The record lives in memory only; unlike the long-range mode, it is not part of the
    // receiver's file.
    receiver->rgb = *record;
    return true;
}

bool UsbFinderC_GetDongleRGBBarMode(const char *path, DongleLightBar *record)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    const SimReceiver *receiver = ReceiverAt(library, "UsbFinderC_GetDongleRGBBarMode", path, std::string());
    if (!receiver || !record || library.faults.TakeFailure("UsbFinderC_GetDongleRGBBarMode"))
        return false;
    *record = receiver->lightBar;
    return true;
}

bool UsbFinderC_SetDongleRGBBarMode(const char *path, const DongleLightBar *record)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    // The text is built before the null check below because refused calls are logged too, so a
    // null record needs its own wording here.
    const std::string arguments = record
        ? Library::Format("mode=%u red=%u green=%u blue=%u speed=%u brightness=%u on=%u", record->mode, record->red,
                          record->green, record->blue, record->speed, record->brightness, record->on)
        : "record=null";
    SimReceiver *receiver = ReceiverAt(library, "UsbFinderC_SetDongleRGBBarMode", path, arguments);
    // Allowed are mode 0 to 6, speed and brightness 0 to 9, and on 0 or 1. The colours use their
    // whole byte range and need no check. One bad field refuses the whole record.
    if (!receiver || !record || record->mode > 6 || record->speed > 9 || record->brightness > 9 || record->on > 1
        || library.faults.TakeFailure("UsbFinderC_SetDongleRGBBarMode"))
        return false;
    receiver->lightBar = *record;
    return true;
}

bool UsbFinderC_GetDongleIndicatorLed(const char *path, unsigned char *record)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    const SimReceiver *receiver = ReceiverAt(library, "UsbFinderC_GetDongleIndicatorLed", path, std::string());
    if (!receiver || !record || library.faults.TakeFailure("UsbFinderC_GetDongleIndicatorLed"))
        return false;
    // The caller's buffer carries no length, so it must have room for the receiver's whole led
    // array.
    std::memcpy(record, receiver->indicatorLeds.led, sizeof receiver->indicatorLeds.led);
    return true;
}

bool UsbFinderC_SetDongleIndicatorLed(const char *path, const unsigned char *record)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    SimReceiver *receiver = ReceiverAt(library, "UsbFinderC_SetDongleIndicatorLed", path,
                                       record ? Library::Format("led1=%u led2=%u led3=%u", record[0], record[1],
                                                                record[2])
                                              : "record=null");
    // Each of the three bytes must be 0 to 3; for example 3, 0, 4 is refused and no led changes.
    // The log line above has already read all three, so a non-null record must hold at least that
    // many.
    if (!receiver || !record || record[0] > 3 || record[1] > 3 || record[2] > 3
        || library.faults.TakeFailure("UsbFinderC_SetDongleIndicatorLed"))
        return false;
    std::memcpy(receiver->indicatorLeds.led, record, sizeof receiver->indicatorLeds.led);
    return true;
}

bool UsbFinderC_GetLongRangeMode(const char *path, unsigned char *mode)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    const SimReceiver *receiver = ReceiverAt(library, "UsbFinderC_GetLongRangeMode", path, std::string());
    // A receiver without the feature fails the call instead of reporting mode 0, so the caller can
    // tell "off" from "not available".
    if (!receiver || !receiver->hasLongRange || !mode || library.faults.TakeFailure("UsbFinderC_GetLongRangeMode"))
        return false;
    *mode = receiver->longRange ? 1 : 0;
    return true;
}

bool UsbFinderC_SetLongRangeMode(const char *path, int on)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    SimReceiver *receiver = ReceiverAt(library, "UsbFinderC_SetLongRangeMode", path, Library::Format("on=%d", on));
    if (!receiver || !receiver->hasLongRange || library.faults.TakeFailure("UsbFinderC_SetLongRangeMode"))
        return false;
    // Any non-zero value turns the mode on, so the stored value is a plain yes or no.
    receiver->longRange = on != 0;
    // The mode is part of the receiver's file, so it is written at once. A failed write does not
    // fail the call: the new mode stays in force in memory.
    static_cast<void>(FlashStore::Save(*receiver)); // warned when the file did not take it
    return true;
}

bool UsbFinderC_SetDongleIDToMouse(const char *path, const unsigned char *address)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    library.log.Add("UsbFinderC_SetDongleIDToMouse", Library::PathText(path),
                    address ? Library::Format("address=%02X%02X%02X", address[0], address[1], address[2])
                            : "address=null");
    // Only a mouse on its cable can be given an address; a receiver's path leaves this pointer
    // null and the call fails.
    SimMouse *mouse = library.world.Endpoint(path).cableMouse;
    if (!mouse || !address || library.faults.TakeFailure("UsbFinderC_SetDongleIDToMouse"))
        return false;
    const PairingAddress wanted{address[0], address[1], address[2]};
    SimReceiver *owner = nullptr;
    // Looks for the receiver that has the wanted address. When none has it, owner stays null and
    // the mouse still takes the address.
    for (SimReceiver &receiver : library.world.receivers) {
        if (receiver.address == wanted)
            owner = &receiver;
    }
    // The pairing and the address change inside one ChangeWorld call, so they are handed over as a
    // single change.
    library.ChangeWorld([&] {
        library.world.Pair(*mouse, owner);
        mouse->address = wanted;
    });
    return true;
}

bool UsbFinderC_OpenDevice(const char *path)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    library.log.Add("UsbFinderC_OpenDevice", Library::PathText(path), std::string());
    if (!library.world.Endpoint(path) || library.faults.TakeFailure("UsbFinderC_OpenDevice"))
        return false;
    // ReadWriteDeviceData takes no path and uses this one. A failed open returns earlier and
    // leaves the previous path in place.
    library.rawDevicePath = path;
    return true;
}

bool UsbFinderC_ReadWriteDeviceData(const unsigned char *report, unsigned char *reply, int length)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    library.log.Add("UsbFinderC_ReadWriteDeviceData", library.rawDevicePath, Library::Format("length=%d", length));
    // The stored path is looked up again on each exchange, so a device that has gone since
    // OpenDevice fails here. Two bytes are the least that hold one data byte and the checksum.
    if (!report || !reply || length < 2 || !library.world.Endpoint(library.rawDevicePath.c_str())
        || library.faults.TakeFailure("UsbFinderC_ReadWriteDeviceData"))
        return false;
    // Taken after the checks, so an exchange that fails leaves the scripted reply for the next
    // one.
    const int scripted = library.faults.TakeRawReply();
    // The true reply echoes the report except for its last byte, which is worked out anew below
    // whatever the caller sent there.
    for (int i = 0; i < length - 1; ++i)
        reply[i] = report[i];
    // Byte 2 is inverted before the sum is taken, so the checksum still fits and only the content
    // is wrong. At length 3 byte 2 is the checksum itself, hence the length test.
    if (scripted == HidSimRawReplyWrongByte2 && length > 3)
        reply[2] = uint8_t(~reply[2]);
    unsigned sum = 0;
    for (int i = 0; i < length - 1; ++i)
        sum += reply[i];
    // Makes all the bytes add up to 0x55 modulo 256. For data bytes 08 and 01 the sum is 9 and the
    // checksum 0x4C.
    reply[length - 1] = uint8_t((0x55 - sum) & 0xFF);
    // One more than the right value can never match, even when 0xFF wraps to 0.
    if (scripted == HidSimRawReplyWrongChecksum)
        reply[length - 1] = uint8_t(reply[length - 1] + 1);
    return true;
}
