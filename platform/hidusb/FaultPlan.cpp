/*
 * Holds the misbehaviour a test has scripted and hands it out one call at a time. FailNext,
 * DelayIdentity, OverfillSearches and ScriptRawReplies load the plan. The matching Take methods
 * tell whether the current call is affected and use up one turn in the same step, so asking twice
 * for one call changes what later calls see.
 */
#include "FaultPlan.h"

#include <set>

// Names match by exact spelling, so an entry must equal the string its function passes to
// TakeFailure. FailNext does not consult this list.
bool FaultPlan::CanFail(const std::string &function)
{
    static const std::set<std::string> names = {
        "ProtocolDataUpdate",
        "UsbFinderC_Set4KDongleRGB",
        "UsbFinderC_SetDongleRGBBarMode",
        "UsbFinderC_SetDongleIndicatorLed",
        "UsbFinderC_SetLongRangeMode",
        "UsbFinderC_SetDongleIDToMouse",
        "UsbFinderC_Get4KDongleRGBValue",
        "UsbFinderC_GetDongleRGBBarMode",
        "UsbFinderC_GetDongleIndicatorLed",
        "UsbFinderC_GetLongRangeMode",
        "UsbFinderC_GetSlaveVersion",
        "UsbFinderC_GetUsbDeviceAttribute",
        "UsbFinderC_GetDeviceOnLineWithUsbAddress",
        "UsbFinderC_OpenDevice",
        "UsbFinderC_ReadWriteDeviceData",
        "UsbServer_SetPCDriverStatus",
        "UsbServer_SetBatteryOptimizeEnable",
        "UsbServer_SetCurrentConfig",
        "UsbServer_SetClearSetting",
        "UsbServer_ReadAllFlashData",
        "UsbServer_ReadReportRate",
        "UsbServer_ReadCurrentDPI",
        "UsbServer_ReadDPILed",
        "UsbServer_ReadLedBar",
        "UsbServer_ReadBatteryLevel",
        "UsbServer_ReadVersion",
        "UsbServer_ReadConfig",
        "UsbServer_EnterDonglePairOnlyCid",
        "UsbServer_ReadDonglePairStatus",
        "UsbUpgrade_Start",
    };
    return names.count(function) > 0;
}

bool FaultPlan::Take(std::map<std::string, int> &counters, const std::string &key)
{
    const auto found = counters.find(key);
    if (found == counters.end())
        return false;
    // With a count of 2, the first call leaves 1, the second reaches 0 and erases the entry, and
    // the third finds nothing and returns false.
    if (--found->second <= 0)
        counters.erase(found);
    return true;
}

void FaultPlan::FailNext(const std::string &function, int count)
{
    // A new count replaces what was left instead of adding to it; zero or less cancels the pending
    // failures.
    if (count > 0)
        failures[function] = count;
    else
        failures.erase(function);
}

bool FaultPlan::TakeFailure(const std::string &function)
{
    return Take(failures, function);
}

void FaultPlan::DelayIdentity(const std::string &path, int count)
{
    if (count > 0)
        identityDelays[path] = count;
    else
        identityDelays.erase(path);
}

bool FaultPlan::TakeIdentityDelay(const std::string &path)
{
    return Take(identityDelays, path);
}

void FaultPlan::OverfillSearches(int count)
{
    overfilledSearches = count > 0 ? count : 0;
}

bool FaultPlan::TakeOverfilledSearch()
{
    if (overfilledSearches <= 0)
        return false;
    --overfilledSearches;
    return true;
}

void FaultPlan::ScriptRawReplies(std::deque<int> replies)
{
    // Replies still waiting from an earlier script are dropped.
    rawReplies = std::move(replies);
}

int FaultPlan::TakeRawReply()
{
    // 0 stands for the true reply, so an empty queue means normal behaviour.
    if (rawReplies.empty())
        return 0;
    const int reply = rawReplies.front();
    rawReplies.pop_front();
    return reply;
}
