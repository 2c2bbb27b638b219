// The settings page's firmware checks and its upgrade run, as the page shows
// them: the version labels, the update dialog's views, the parts' marks and
// timers, the warning. What to flash and how a run ends is the plan's
// (core/upgrade/UpgradePlan).

#include "settings/FormSetting.h"

#include "ui_FormSetting.h"

#include "core/upgrade/FirmwareImageHeader.h"
#include "core/device/PostMsg.h"
#include "core/base/ProgramTimer.h"
#include "settings/UpDateRepair.h"
#include "settings/UpDateWarning.h"
#include "widgets/DialogPlacement.h"

namespace {

constexpr int mouseType = FirmwareImageHeader::mouseImageType;
constexpr int receiverType = FirmwareImageHeader::receiverImageType;

} // namespace

void FormSetting::ShowVersions(const UpgradePlan::Versions &versions)
{
    upgradePlan.SetVersions(versions);
    ui->label_5->setText(versions.receiver);
    PostMsg::GetInstance()->EmitSigAddVer(1, versions.receiver);
    ui->label_7->setText(versions.mouse);
    PostMsg::GetInstance()->EmitSigAddVer(0, versions.mouse);
}

void FormSetting::SetVer(int mode)
{
    switch (mode) {
    case 0: {
        const UpgradePlan::Versions versions = UpgradePlan::OpenedVersions();
        // The check the offer opens compares with these, not with what the
        // labels showed before.
        upgradePlan.SetVersions(versions);
        const UpgradePlan::Offer offer = upgradePlan.CheckForNewImages();
        if (offer != UpgradePlan::Offer::NoFolder) {
            PostMsg::GetInstance()->EmitSigUpdateFrame(offer == UpgradePlan::Offer::Update);
            if (offer == UpgradePlan::Offer::Update)
                SetWaitUpdateStyle();
            else
                SetConfirmStyle();
        }
        ShowVersions(versions);
        break;
    }
    case 1:
        ui->toolButton_2->hide();
        break;
    case 2:
        ui->toolButton_3->hide();
        break;
    case 3:
        ui->Receive_2->setText(upgradeText);
        break;
    case 4:
    case 5:
        ui->Receive_2->setText(upgradeText);
        ui->toolButton_2->hide();
        ui->toolButton_3->hide();
        upgradePlan.ResetPartFlags();
        if (mode == 5)
            ShowVersions(UpgradePlan::OpenedVersions());
        break;
    case 6:
        ShowVersions(UpgradePlan::Versions());
        break;
    default:
        break;
    }
}

QString FormSetting::ReasonText(UpgradeReason reason) const
{
    switch (reason) {
    case UpgradeReason::NoUsb:
        return noUsbText;
    case UpgradeReason::NoReceiver:
        return noReceiverText;
    case UpgradeReason::NewestVersion:
        return newVersionTipText;
    case UpgradeReason::MultiDongle:
        return multiDongleText;
    case UpgradeReason::MultiMouse:
        return multiMouseText;
    case UpgradeReason::Error:
        return errorText;
    case UpgradeReason::NoDevice:
        return noDeviceText;
    case UpgradeReason::SameDevice:
        return sameDeviceText;
    case UpgradeReason::WiredMode:
        return wiredModeText;
    default:
        return QString();
    }
}

bool FormSetting::NotReady(UpgradeReason reason)
{
    updateRepairDialog()->SetStatusText(ReasonText(reason));
    updateRepairDialog()->ShowNotReadyView();
    return false;
}

bool FormSetting::ChechIsUpDate()
{
    const UpgradeReason reason = upgradePlan.Check();
    return reason == UpgradeReason::None || NotReady(reason);
}

void FormSetting::OpenUpdateDialog()
{
    if (ui->Receive_2->text() == newVersionTipText)
        return;
    upgradePlan.ClearReceiverUpToDate();
    UpDateRepair *dialog = updateRepairDialog();
    CentreOn(dialog, this, QPoint(dialogOffsetX, dialogOffsetY));
    dialog->setModal(true);
    dialog->ResetView();
    if (ChechIsUpDate()) {
        dialog->ShowReadyView();
        dialog->show();
    } else if (upgradePlan.ReceiverUpToDate()) {
        ui->Receive_2->setText(newVersionTipText);
    } else {
        dialog->show();
    }
}

void FormSetting::on_Receive_2_clicked()
{
    OpenUpdateDialog();
}

void FormSetting::SlotUpdateFrame(bool show)
{
    if (show)
        OpenUpdateDialog();
    else
        updateRepairDialog()->close();
}

void FormSetting::SlotCheckUpdate()
{
    if (ChechIsUpDate())
        updateRepairDialog()->ShowReadyView();
}

void FormSetting::on_Start()
{
    updateRepairDialog()->ShowUpgradingView();
    switch (upgradePlan.BeginRun()) {
    case UpgradePlan::RunStart::MouseRepair:
        on_Mouse_clicked();
        break;
    case UpgradePlan::RunStart::Receiver:
        BeginPart(receiverType);
        break;
    case UpgradePlan::RunStart::UpToDate:
        SetConfirmStyle();
        SlotContinue(0);
        break;
    case UpgradePlan::RunStart::Nothing:
        break;
    }
    EndRunWhenIdle();
}

void FormSetting::on_Receive_clicked()
{
    if (upgradePlan.MayStartReceiver())
        BeginPart(receiverType);
}

// Both marks go; the part's timer runs from step 0 with the online check
// paused.
void FormSetting::BeginPart(int imageType)
{
    const bool mouse = imageType == mouseType;
    upgradePlan.BeginPart(imageType);
    (mouse ? ui->toolButton_3 : ui->toolButton_2)->hide();
    SetVer(mouse ? 1 : 2);
    (mouse ? mouseCheckTimer : dongleCheckTimer)->start();
}

void FormSetting::on_Mouse_clicked()
{
    switch (upgradePlan.MayStartMouse()) {
    case UpgradePlan::MouseStart::Start:
        BeginPart(mouseType);
        break;
    case UpgradePlan::MouseStart::UpToDate:
        ui->Receive_2->setText(newVersionTipText);
        break;
    case UpgradePlan::MouseStart::WrongMouse:
    case UpgradePlan::MouseStart::Nothing:
        break;
    }
}

void FormSetting::SlotContinue(int)
{
    ContinueWith(true);
}

// Starts the part still due. Right after the receiver part only the mouse
// may follow: a receiver part that found no receiver would otherwise start
// itself again for as long as the page lives.
void FormSetting::ContinueWith(bool receiverMayFollow)
{
    if (upgradePlan.MouseDue())
        on_Mouse_clicked();
    if (receiverMayFollow && upgradePlan.ReceiverDue())
        on_Receive_clicked();
}

void FormSetting::onDongleCheckTimer()
{
    RunUpgradeStep(upgradePlan.StepDue(), receiverType, upgradePlan.Version(receiverType));
}

void FormSetting::onMouseCheckTimer()
{
    RunUpgradeStep(upgradePlan.StepDue(), mouseType, upgradePlan.Version(mouseType));
}

// A part found no device or several: a part the user started shows its
// mark, one the program started the warning.
void FormSetting::ShowPartWarning(int imageType)
{
    const UpgradeReason reason = upgradePlan.PartWarning();
    if (reason == UpgradeReason::None) {
        (imageType == mouseType ? ui->toolButton_3 : ui->toolButton_2)->show();
        return;
    }
    CentreOn(updateWarning.get(), this, QPoint(dialogOffsetX, dialogOffsetY));
    updateWarning->setModal(true);
    updateWarning->SetMessage(ReasonText(reason));
    updateWarning->show();
}

void FormSetting::RunUpgradeStep(int step, int imageType, const QString &versionText)
{
    switch (upgradePlan.Step(step, imageType, versionText)) {
    case UpgradePlan::StepOutcome::Nothing:
        break;
    case UpgradePlan::StepOutcome::PartEnded:
        FinishPart(imageType);
        break;
    case UpgradePlan::StepOutcome::NoSingleDevice:
        FinishPart(imageType);
        ShowPartWarning(imageType);
        break;
    case UpgradePlan::StepOutcome::EndOfPart:
        upgradePlan.EndPart(imageType);
        FinishPart(imageType);
        dongleCheckTimer->stop();
        mouseCheckTimer->stop();
        if (imageType == receiverType)
            ContinueAfterReceiver();
        EndRunWhenIdle();
        break;
    }
}

// After the receiver part: the mouse a failed upgrade left in its boot
// loader, or the mouse part when it is due.
void FormSetting::ContinueAfterReceiver()
{
    if (upgradePlan.MouseRepairPending()) {
        upgradePlan.SetAutoStarted(true);
        on_Mouse_clicked();
    } else {
        ContinueWith(false);
    }
}

// Once no part runs, the dialog shows how the run ended: a success no part
// showed yet, or why nothing was flashed.
void FormSetting::EndRunWhenIdle()
{
    const UpgradeReason reason = upgradePlan.EndRun();
    if (reason != UpgradeReason::None)
        NotReady(reason);
}

void FormSetting::FinishPart(int imageType)
{
    const bool mouse = imageType == mouseType;
    const int state = upgradePlan.FinishPart(imageType);
    if (state != PartSkipped && state != PartSucceeded)
        return;
    (mouse ? ui->toolButton_3 : ui->toolButton_2)->hide();
    if (state == PartSkipped && mouse)
        ui->Receive_2->setText(newVersionTipText);
    SetConfirmStyle();
}
