#pragma once

#include <atomic>

// State that widget pages own and core reads, so that core needs no widget.
// The page that owns a value sets it; core only asks. Every value is an atomic,
// since core reads from the library's threads as well as the GUI thread.
//
// To add a value: one atomic member and a Set/Is (or Set/Get) pair, named for
// what the page reports.
class UiState
{
public:
    static UiState &Instance();

    // The update-and-repair dialog of the settings page is on screen.
    void SetRepairDialogVisible(bool visible) { repairDialogVisible.store(visible); }
    bool IsRepairDialogVisible() const { return repairDialogVisible.load(); }

    // The repair dialog's upgrade is running; the device list then leaves the
    // dialog alone after its scans.
    void SetRepairRunning(bool running) { repairRunning.store(running); }
    bool IsRepairRunning() const { return repairRunning.load(); }

    // Another firmware version for the mouse or the receiver lies in bin:
    // written by the device-page hot-plug check and the settings page's
    // checks, read by the settings page to offer the upgrade.
    void SetMouseUpdateAvailable(bool available) { mouseUpdateAvailable.store(available); }
    bool IsMouseUpdateAvailable() const { return mouseUpdateAvailable.load(); }
    void SetReceiverUpdateAvailable(bool available) { receiverUpdateAvailable.store(available); }
    bool IsReceiverUpdateAvailable() const { return receiverUpdateAvailable.load(); }

    // An upgrade part of the settings page is between its start and its end
    // step; the device-page hot-plug asks for no new check meanwhile.
    void SetUpgradeBusy(bool busy) { upgradeBusy.store(busy); }
    bool IsUpgradeBusy() const { return upgradeBusy.load(); }

private:
    UiState() = default;

    std::atomic<bool> repairDialogVisible{false};
    std::atomic<bool> repairRunning{false};
    std::atomic<bool> mouseUpdateAvailable{false};
    std::atomic<bool> receiverUpdateAvailable{false};
    std::atomic<bool> upgradeBusy{false};
};
