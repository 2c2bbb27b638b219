#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One request queued on the report connection.
enum class RequestKind {
    SetPCDriverStatus,
    SetBatteryOptimizeEnable,
    SetCurrentConfig,
    SetClearSetting,
    ReadAllFlashData,
    ReadReportRate,
    ReadCurrentDPI,
    ReadDPILed,
    ReadLedBar,
    ReadBatteryLevel,
    ReadVersion,
    ReadConfig,
    EnterDonglePairOnlyCid,
    ReadDonglePairStatus,
};

struct SimRequest {
    RequestKind kind;
    int argument = 0;
    bool failed = false; // a fault the test asked for
};

// One report on its way to the report callback.
struct SimReport {
    uint8_t event = 0;
    uint8_t status = 0;
    uint8_t address = 0;
    std::vector<uint8_t> data;
};

// Answers requests for the report server; called with the library's lock held.
class RequestTarget
{
public:
    virtual ~RequestTarget() = default;
    // Whether the device behind path can answer the request now.
    virtual bool CanAnswer(const SimRequest &request, const std::string &path) = 0;
    // Carries the request out; the reports it gives go out in order.
    virtual void Answer(const SimRequest &request, const std::string &path, std::vector<SimReport> *reports) = 0;
};
