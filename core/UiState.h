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

private:
    UiState() = default;

    std::atomic<bool> repairDialogVisible{false};
    std::atomic<bool> repairRunning{false};
};
