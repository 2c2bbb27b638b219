// The report connection: UsbServerC_Start, UsbServer_Exit and the requests.

#include "HIDUsb.h"
#include "Library.h"

namespace {

// Shared path of all the request calls: log, check the connection, queue. True means only that the
// request was queued; what the device answers comes later through the report callback.
bool Request(const char *function, RequestKind kind, int argument = 0, const std::string &arguments = std::string())
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    // Logged before the check, so a call made without a connection is recorded too, with an empty
    // path.
    library.log.Add(function, library.server.IsOpen() ? library.server.Path() : std::string(), arguments);
    if (!library.server.IsOpen())
        return false;
    // The fault plan is asked only once a connection is open. A planned failure does not change
    // the return value here; it travels with the request and is acted on when the request is
    // answered.
    SimRequest request{kind, argument, library.faults.TakeFailure(function)};
    return library.server.Enqueue(request);
}

} // namespace

bool UsbServerC_Start(const char *path, const char *reportPath, UsbReportCallback callback)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    library.log.Add("UsbServerC_Start", Library::PathText(path),
                    Library::Format("reportPath=%s callback=%p", Library::PathText(reportPath).c_str(),
                                    reinterpret_cast<void *>(callback)));
    // A null or empty path is refused before the server is touched, so a connection already open
    // stays as it was.
    if (!path || !*path)
        return false;
    library.server.Open(path, callback);
    // The connection is open even when this returns false: the result only tells whether a present
    // device is at the path now.
    return bool(library.world.Endpoint(path));
}

void UsbServer_Exit(void)
{
    Library &library = Library::Instance();
    auto lock = library.Lock();
    // The path is logged before Close ends the connection it belongs to.
    library.log.Add("UsbServer_Exit", library.server.Path(), std::string());
    library.server.Close();
}

// The log gets the full int, but the mouse stores only its low byte: 257 is kept as 1.
bool UsbServer_SetPCDriverStatus(int status)
{
    return Request("UsbServer_SetPCDriverStatus", RequestKind::SetPCDriverStatus, status,
                   Library::Format("status=%d", status));
}

bool UsbServer_SetBatteryOptimizeEnable(int enable)
{
    return Request("UsbServer_SetBatteryOptimizeEnable", RequestKind::SetBatteryOptimizeEnable, enable,
                   Library::Format("enable=%d", enable));
}

// The range is not checked here: profile 4 is queued and returns true, then has no effect on the
// mouse.
bool UsbServer_SetCurrentConfig(int profile)
{
    return Request("UsbServer_SetCurrentConfig", RequestKind::SetCurrentConfig, profile,
                   Library::Format("profile=%d", profile));
}

bool UsbServer_SetClearSetting(void)
{
    return Request("UsbServer_SetClearSetting", RequestKind::SetClearSetting);
}

bool UsbServer_ReadAllFlashData(void)
{
    return Request("UsbServer_ReadAllFlashData", RequestKind::ReadAllFlashData);
}

bool UsbServer_ReadReportRate(void)
{
    return Request("UsbServer_ReadReportRate", RequestKind::ReadReportRate);
}

bool UsbServer_ReadCurrentDPI(void)
{
    return Request("UsbServer_ReadCurrentDPI", RequestKind::ReadCurrentDPI);
}

bool UsbServer_ReadDPILed(void)
{
    return Request("UsbServer_ReadDPILed", RequestKind::ReadDPILed);
}

bool UsbServer_ReadLedBar(void)
{
    return Request("UsbServer_ReadLedBar", RequestKind::ReadLedBar);
}

bool UsbServer_ReadBatteryLevel(void)
{
    return Request("UsbServer_ReadBatteryLevel", RequestKind::ReadBatteryLevel);
}

bool UsbServer_ReadVersion(void)
{
    return Request("UsbServer_ReadVersion", RequestKind::ReadVersion);
}

bool UsbServer_ReadConfig(void)
{
    return Request("UsbServer_ReadConfig", RequestKind::ReadConfig);
}

// Only the low byte is queued, so 0x1FF becomes 0xFF, while the log keeps the value as passed.
bool UsbServer_EnterDonglePairOnlyCid(int cid)
{
    return Request("UsbServer_EnterDonglePairOnlyCid", RequestKind::EnterDonglePairOnlyCid, cid & 0xFF,
                   Library::Format("cid=%d", cid));
}

bool UsbServer_ReadDonglePairStatus(void)
{
    return Request("UsbServer_ReadDonglePairStatus", RequestKind::ReadDonglePairStatus);
}
