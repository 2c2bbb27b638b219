/*
 * Puts core's program-wide values back to fixed start values, one namespace per owner, and gives
 * tests named setters for them. The scope runs the same Reset when it begins and when it ends, so
 * a test neither inherits these values nor leaves its own behind. Because the values are globals,
 * scopes that overlap share them: the end of an inner scope also clears what was set up under the
 * outer one.
 */
#include "CoreGlobalsScope.h"

#include "DeviceLinkState.h"

#include "core/protocol/DeviceKinds.h"
#include "core/device/DeviceListGlobals.h"
#include "core/upgrade/FirmwareImageList.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/language/LanguageTables.h"
#include "core/language/LanguageText.h"
#include "core/device/PairingState.h"
#include "core/device/ScreenClock.h"
#include "core/upgrade/UiState.h"
#include "core/upgrade/UpgradePlan.h"

#include <QString>

CoreGlobalsScope::CoreGlobalsScope()
{
    Reset();
}

CoreGlobalsScope::~CoreGlobalsScope()
{
    Reset();
}

// Static, so a test can return to the start values between two cases without ending its scope.
void CoreGlobalsScope::Reset()
{
    DeviceLinkState::Reset();
    LanguageState::Reset();
    DeviceListState::Reset();
    PairingState::Reset();
    UpgradeState::Reset();
    ScreenClockState::Reset();
}

namespace LanguageState {

void Reset()
{
    languageIndex = 0;
    UseButtonNames(QStringList());
}

void Use(int index)
{
    languageIndex = index;
}

void ClearTables()
{
    languageTextTables.Clear();
}

// Adds to the tables already there, so an exact count needs ClearTables first: cleared, then
// called with 3, it leaves three languages.
void AddEmptyLanguages(int count)
{
    for (int i = 0; i < count; ++i)
        languageTextTables.AddLanguage();
}

void UseButtonNames(const QStringList &names)
{
    QString *const targets[] = {&leftButtonName, &rightButtonName, &middleButtonName, &backButtonName,
                                &forwardButtonName};
    // QStringList::value gives an empty string past the end, so two names set left and right and
    // blank the other three, and the empty list from Reset blanks all five.
    for (int i = 0; i < int(std::size(targets)); ++i)
        *targets[i] = names.value(i);
}

} // namespace LanguageState

namespace DeviceListState {

void Reset()
{
    cardDevices.clear();
    scannedDevices.clear();
    usbPidList.clear();
    // Receivers have one PID list for each rate class, so each of them is emptied in turn.
    for (const int rateClass : receiverRateClasses)
        ReceiverPidList(rateClass)->clear();
    listOnlineAddressBuffer = {};
    duplicateDevicesFound = false;
}

void ShowCards(const QList<DeviceAllInfo> &devices)
{
    cardDevices = devices;
}

void UsePidLists(const QStringList &usb, const QStringList &wireless)
{
    usbPidList = usb;
    wirelessPidList = wireless;
}

} // namespace DeviceListState

namespace PairingState {

void Reset()
{
    pairingActive = false;
    pairResult = PairPrepared;
    pairFromDevicePage = false;
    pairWithOpenedDevice = false;
}

void PairWithOpenedDevice()
{
    pairWithOpenedDevice = true;
}

} // namespace PairingState

namespace UpgradeState {

void Reset()
{
    UsePartStates(PartIdle, PartIdle);
    flashingType = 0;
    // The two stage counts start at 1, unlike the stage and part numbers, which start at 0.
    upgradeStageCount = 1;
    flashingImage.clear();
    upgradeEndShown = false;
    updateFailFields.clear();
    repairProgressSeen = false;
    repairStage = 0;
    repairFailedPart = 0;
    repairStageCount = 1;
    repairRateClass = 0;
    repairCid = 0;
    repairMid = 0;
    repairMouseImageName.clear();
    rateClass = 0;
    modelCid = 0;
    modelMid = 0;
    upgradeImageList.Clear();
    repairImageList.Clear();
    // These flags live in the UiState singleton and go back through its setters. The false is
    // spelled out because MarkUpgradeBusy and the two repair setters take true when called without
    // an argument.
    OfferUpdates(false, false);
    MarkUpgradeBusy(false);
    ShowRepairDialog(false);
    MarkRepairRunning(false);
}

void UsePartStates(int dongle, int mouse)
{
    dongleUpgradeState = dongle;
    mouseUpgradeState = mouse;
}

void OfferUpdates(bool mouse, bool receiver)
{
    UiState::Instance().SetMouseUpdateAvailable(mouse);
    UiState::Instance().SetReceiverUpdateAvailable(receiver);
}

void MarkUpgradeBusy(bool busy)
{
    UiState::Instance().SetUpgradeBusy(busy);
}

void ShowRepairDialog(bool visible)
{
    UiState::Instance().SetRepairDialogVisible(visible);
}

void MarkRepairRunning(bool running)
{
    UiState::Instance().SetRepairRunning(running);
}

void MarkRepairProgressSeen(bool seen)
{
    repairProgressSeen = seen;
}

void ClearRepairImages()
{
    repairImageList.Clear();
}

} // namespace UpgradeState

namespace ScreenClockState {

void Reset()
{
    UsePaths(QStringList());
    UseVendorId(QString());
}

void UsePaths(const QStringList &paths)
{
    ScreenClock::screenDevicePaths = paths;
}

void UseVendorId(const QString &vendorId)
{
    ScreenClock::screenVendorId = vendorId;
}

} // namespace ScreenClockState
