/*
 * Turns requests from the report connection into changes on the simulated receiver or mouse and
 * into the reports that answer them. Pairing requests go to the pairing service, the others to the
 * mouse that currently answers through the path, and requests marked as failed skip the device
 * entirely. The endpoint is looked up afresh for each call because devices can come and go between
 * calls. Answer dereferences that lookup unchecked, so an unfailed request needs a true CanAnswer
 * first, with the library's lock held across both.
 */
#include "RequestExecutor.h"

#include "FlashLayout.h"
#include "FlashStore.h"
#include "HIDUsb.h"

RequestExecutor::RequestExecutor(SimWorld &world, PairingService &pairing, std::map<std::string, int> &lastVersions)
    : world(world), pairing(pairing), lastVersions(lastVersions)
{
}

// Pairing requests are answered by the receiver itself, so they work even when no mouse is paired
// or switched on.
bool RequestExecutor::ForReceiver(RequestKind kind)
{
    return kind == RequestKind::EnterDonglePairOnlyCid || kind == RequestKind::ReadDonglePairStatus;
}

// A pairing request needs a present receiver at path, so the path of a mouse on its cable gives
// false. Any other request needs a mouse that answers through the path right now.
bool RequestExecutor::CanAnswer(const SimRequest &request, const std::string &path)
{
    const SimEndpoint endpoint = world.Endpoint(path.c_str());
    if (ForReceiver(request.kind))
        return endpoint.receiver != nullptr;
    return world.AnsweringMouse(endpoint) != nullptr;
}

// Copies length bytes starting at address, so address 4 with length 2 gives bytes 4 and 5. The
// caller must make sure the flash holds at least address + length bytes, as the iterators are not
// checked.
SimReport RequestExecutor::FlashRead(const SimMouse &mouse, uint8_t address, std::size_t length)
{
    SimReport report;
    report.event = HidEventDataRead;
    report.address = address;
    report.data.assign(mouse.flash.begin() + address, mouse.flash.begin() + address + length);
    return report;
}

// Builds the report for a request that is made to fail: status 1 and no data. Event 0 is the sign
// to Answer that nothing is to be sent.
SimReport RequestExecutor::Failure(RequestKind kind)
{
    SimReport report;
    report.status = 1;
    switch (kind) {
    case RequestKind::ReadAllFlashData:
    case RequestKind::ReadReportRate:
        report.event = HidEventDataRead;
        report.address = HidAddressFlash;
        break;
    case RequestKind::ReadCurrentDPI:
        report.event = HidEventDataRead;
        report.address = HidAddressCurrentDpi;
        break;
    case RequestKind::ReadDPILed:
        report.event = HidEventDataRead;
        report.address = HidAddressDpiLed;
        break;
    case RequestKind::ReadLedBar:
        report.event = HidEventDataRead;
        report.address = HidAddressMouseLight;
        break;
    case RequestKind::ReadBatteryLevel:
        report.event = HidEventBattery;
        break;
    case RequestKind::ReadVersion:
        report.event = HidEventVersion;
        break;
    case RequestKind::ReadConfig:
        report.event = HidEventProfileInfo;
        break;
    case RequestKind::ReadDonglePairStatus:
        report.event = HidEventPairingStatus;
        break;
    default:
        report.event = 0; // a setting: a failed one sends nothing
        break;
    }
    return report;
}

void RequestExecutor::Answer(const SimRequest &request, const std::string &path, std::vector<SimReport> *reports)
{
    // Handled before any device is looked up, so a failed setting leaves the mouse unchanged.
    if (request.failed) {
        const SimReport failure = Failure(request.kind);
        if (failure.event != 0)
            reports->push_back(failure);
        return;
    }
    SimEndpoint endpoint = world.Endpoint(path.c_str());
    if (ForReceiver(request.kind)) {
        SimReceiver &receiver = *endpoint.receiver;
        const PairingService::Outcome outcome = request.kind == RequestKind::EnterDonglePairOnlyCid
            ? pairing.Enter(receiver, uint8_t(request.argument))
            : pairing.Poll(receiver, world);
        SimReport report;
        report.event = HidEventPairingStatus;
        // Four bytes: the pairing status, then the three bytes of the address.
        report.data = {outcome.status, outcome.address[0], outcome.address[1], outcome.address[2]};
        reports->push_back(report);
        return;
    }
    AnswerMouse(request, path, *world.AnsweringMouse(endpoint), reports);
}

// Cases that return send no report; those that break push exactly one at the end.
void RequestExecutor::AnswerMouse(const SimRequest &request, const std::string &path, SimMouse &mouse,
                                  std::vector<SimReport> *reports)
{
    using namespace FlashLayout;
    SimReport report;
    switch (request.kind) {
    case RequestKind::SetPCDriverStatus:
        mouse.driverStatus = uint8_t(request.argument);
        return;
    case RequestKind::SetBatteryOptimizeEnable:
        mouse.batteryOptimize = uint8_t(request.argument);
        return;
    case RequestKind::SetCurrentConfig:
        // A profile outside 0 to 3 is ignored, and no report tells the caller either way.
        if (request.argument >= 0 && request.argument <= 3) {
            mouse.profile = uint8_t(request.argument);
            static_cast<void>(FlashStore::Save(mouse)); // warned when the file did not take it
        }
        return;
    case RequestKind::SetClearSetting:
        // Flash and profile are both reset before the save, so one save sees the final state.
        mouse.flash = FlashStore::FactoryFlash(mouse.mid);
        mouse.profile = 0;
        static_cast<void>(FlashStore::Save(mouse)); // warned when the file did not take it
        report.event = HidEventSettingsCleared;
        report.data = {0};
        break;
    case RequestKind::ReadAllFlashData:
        report = FlashRead(mouse, HidAddressFlash, dumpSize);
        break;
    case RequestKind::ReadReportRate:
        report = FlashRead(mouse, HidAddressReportRate, 1);
        break;
    case RequestKind::ReadCurrentDPI:
        report = FlashRead(mouse, HidAddressCurrentDpi, 1);
        break;
    case RequestKind::ReadDPILed:
        report = FlashRead(mouse, HidAddressDpiLed, dumpDpiLedSize);
        break;
    case RequestKind::ReadLedBar:
        report = FlashRead(mouse, HidAddressMouseLight, dumpMouseLightSize);
        break;
    case RequestKind::ReadBatteryLevel:
        report.event = HidEventBattery;
        // Bit 0 means charging and bit 1 means full: 80 percent on the charger gives {80, 1}, 100
        // percent on the charger {100, 3}.
        report.data = {mouse.battery, uint8_t((mouse.charging ? 1 : 0) | (mouse.battery >= 100 ? 2 : 0))};
        break;
    case RequestKind::ReadVersion:
        // Kept per path in the map shared through the constructor, and updated only when a version
        // read is really answered.
        lastVersions[path] = mouse.firmware;
        report.event = HidEventVersion;
        // Low byte first: firmware 0x0102 goes out as {0x02, 0x01}.
        report.data = {uint8_t(mouse.firmware & 0xFF), uint8_t(mouse.firmware >> 8)};
        break;
    case RequestKind::ReadConfig:
        report.event = HidEventProfileInfo;
        report.data = {mouse.profile};
        break;
    // Answer deals with both before it gets here; they are listed so that the switch covers every
    // RequestKind.
    case RequestKind::EnterDonglePairOnlyCid:
    case RequestKind::ReadDonglePairStatus:
        return;
    }
    reports->push_back(report);
}
