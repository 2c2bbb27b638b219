#pragma once

#include "core/device/DeviceAllInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

// The program-wide values core keeps, at their start values when the scope
// begins and again when it ends. Each owner's values have one reset below
// (the device link's in DeviceLinkState); a test sets a value up through its
// owner's named set-ups or a ScopedFlag, never by writing it itself.
// ProgramGlobalsScope adds the values of the pages above core.
class CoreGlobalsScope
{
public:
    CoreGlobalsScope();
    ~CoreGlobalsScope();
    CoreGlobalsScope(const CoreGlobalsScope &) = delete;
    CoreGlobalsScope &operator=(const CoreGlobalsScope &) = delete;

    static void Reset();
};

// The language choice: languageIndex and the mouse-button names the macro
// page sets for the macro codec. The loaded tables are the program
// folder's, not state: Reset leaves them.
namespace LanguageState {
void Reset();
// The current language, as the main window's language choice leaves it.
void Use(int index);
// The text tables empty, as before the language files are loaded, and with
// that many empty languages, as a load of that many files begins.
void ClearTables();
void AddEmptyLanguages(int count);
// The five mouse-button names, as the macro page's language slot sets them
// (left, right, middle, back, forward).
void UseButtonNames(const QStringList &names);
} // namespace LanguageState

// The device list's values core's scan and card check use: the cards, the
// last scan, the PID lists, the duplicate flag.
namespace DeviceListState {
void Reset();
// The cards the list shows, in card order.
void ShowCards(const QList<DeviceAllInfo> &devices);
// Option/USB_PID and Wireless_PID as the last scan read them.
void UsePidLists(const QStringList &usb, const QStringList &wireless);
} // namespace DeviceListState

// The receiver pairing's state (the pairing dialog's, written by its report
// callback too).
namespace PairingState {
void Reset();
// The openers ask to pair the opened device (or the list's candidate).
void PairWithOpenedDevice();
} // namespace PairingState

// The firmware upgrade's and the repair's values, and the settings page's
// upgrade flags core reads (UiState).
namespace UpgradeState {
void Reset();
// What each part's last run came to (UpgradePartState), receiver and mouse.
void UsePartStates(int dongle, int mouse);
// Another firmware in bin for the mouse, the receiver, as the checks find it.
void OfferUpdates(bool mouse, bool receiver);
// An upgrade part of the settings page is between its start and end step.
void MarkUpgradeBusy(bool busy = true);
// The update-and-repair dialog is on screen; its repair runs.
void ShowRepairDialog(bool visible = true);
void MarkRepairRunning(bool running = true);
// A progress packet arrived in the repair's running stage.
void MarkRepairProgressSeen(bool seen = true);
// No repair image queued.
void ClearRepairImages();
} // namespace UpgradeState

// The picture screen's clock: the paths of its last scan and the vendor id
// it searches under.
namespace ScreenClockState {
void Reset();
void UsePaths(const QStringList &paths);
void UseVendorId(const QString &vendorId);
} // namespace ScreenClockState
