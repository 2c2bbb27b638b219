#pragma once

#include "widgets/NoticeDialog.h"

#include "core/upgrade/UpgradePlan.h"

#include <memory>

namespace Ui {
class UpDateRepair;
}

// The dialog every firmware upgrade is shown in. Two roads use it:
// - the settings page's upgrade: the page prepares the views, the start
//   button hands the start over (SigUpdateStart) and the page reports
//   through SigProgress;
// - the repair of a failed upgrade (UpdateFailInfo present), from the device
//   list: the dialog asks its RepairPlan to check the record and the devices
//   (CheckRepairState) and to flash the failed part (StartFirmwareUpgrade)
//   and, after a receiver, the mouse as a second stage. The plan tells the
//   device list through SigUpDateButton.
// Every instance follows the hub's repair and progress signals, so a
// short-lived one shows a run started elsewhere too.
class UpDateRepair : public NoticeDialog
{
    Q_OBJECT

public:
    explicit UpDateRepair(QWidget *parent = nullptr);
    ~UpDateRepair() override;

    // The views; each ends with Return on the start button and Escape on the
    // cancel button.
    void ResetView();
    void ShowReadyView();
    void ShowNotReadyView();
    void ShowUpgradingView();
    void SetStatusText(const QString &text);

    // The main window's road: flashes the image its caller queued in
    // repairImageList, without a check. deviceKind is the kind byte of the
    // receiver card the image is for; it gives the rate class a failure
    // records.
    void StartUpgrade(int deviceKind);
    // The repair start: the receiver image first, then (after it) the mouse.
    void StartFirmwareUpgrade();
    // Prepares a repair from UpdateFailInfo and the devices present; true when
    // exactly one device can take the failed part's image. Not ready: the
    // status text and the not-ready view say why.
    bool CheckRepairState();

public slots:
    void on_CloseButton_clicked();
    void on_NewHong_clicked();
    void on_NewHong_2_clicked();
    void SlotAutoRepair(int failed);
    void SlotAutoRepairProgress(int value);
    void SlotProgress(int value, int state);
    void SlotRepairCheckUpdate();
    void SlotAllLanguage(int language);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend UpDateRepair *updateRepairDialog();

    QString ReasonText(UpgradeReason reason) const;
    void ShowNotReady(const QString &text);
    void SetShortcuts();
    void ApplyStyles();

    std::unique_ptr<Ui::UpDateRepair> ui;
    // Only the program-wide instance tells UiState whether it is shown.
    bool reportsVisibility = false;

    // What the repair flashes and how it ends; the dialog shows it.
    RepairPlan repairPlan;

    QString warnUpdateText;
    QString notDeviceText;
    QString sameDeviceText;
    QString noReceiverText;
    QString noUsbText;
    QString errorFileText;
    QString multiDongleText;
    QString multiMouseText;
    QString readyUpdateText;
    QString upgradeStartText;
    QString upgradeFailText;
    QString upgradeSuccessText;
    QString cancelText;
    QString okText;
};

// The one program-wide update and repair dialog, built hidden and without
// parent on first use; it lives until the process ends. Its visibility and
// the repair's running state reach core through UiState.
UpDateRepair *updateRepairDialog();
