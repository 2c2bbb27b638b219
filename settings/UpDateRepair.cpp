/*
 * Runs the firmware repair dialog, switching between views while repairPlan does the checking and
 * flashing. A hub signal leads to SlotRepairCheckUpdate, which shows either the ready view or the
 * reason against a repair. A start goes through StartFirmwareUpgrade, and SlotProgress then moves
 * the view on to success or failure. The click handlers take their state from the bar, the button
 * text and the program-wide repairProgressSeen. updateRepairDialog keeps the one instance that
 * reports its visibility to UiState.
 */
#include "settings/UpDateRepair.h"

#include "ui_UpDateRepair.h"

#include "core/device/DeviceGlobals.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/upgrade/RepairProgress.h"
#include "core/product/ThemeColors.h"
#include "core/upgrade/UiState.h"

#include <QPointer>

namespace {

PostMsg *Hub()
{
    return PostMsg::GetInstance();
}

} // namespace

UpDateRepair::UpDateRepair(QWidget *parent)
    : NoticeDialog(parent), ui(new Ui::UpDateRepair)
{
    ui->setupUi(this);
    ui->NewHong->hide();
    ui->progressBar_2->hide();
    ui->NewHong_2->hide();
    ui->ToolText_2->hide();
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
    ApplyStyles();
    ConnectHub(&PostMsg::SigAutoRepair, this, &UpDateRepair::SlotAutoRepair);
    ConnectHub(&PostMsg::SigAutoRepairProgress, this, &UpDateRepair::SlotAutoRepairProgress);
    ConnectHub(&PostMsg::SigProgress, this, &UpDateRepair::SlotProgress);
    ConnectHub(&PostMsg::SigRepairCheckUpdate, this, &UpDateRepair::SlotRepairCheckUpdate);
    ui->NewHong->hide();
    FollowAllLanguage(&UpDateRepair::SlotAllLanguage);
    ScaleFonts();
}

UpDateRepair::~UpDateRepair()
{
}

void UpDateRepair::ApplyStyles()
{
    // The common look goes in without labels; the two texts get their own sheets below, the second
    // one in red.
    NoticeLook look{QString()};
    look.labels.clear();
    ApplyLook(this, look);
    ui->AutoRepair->setStyleSheet(
        QStringLiteral("#AutoRepair{border:0px;background-position:center;background-repeat:no-repeat;border-image: ")
        + Pictures::Url("WarningDialog", "BackGround.png") + QStringLiteral(";}"));
    ui->ToolText->setStyleSheet(QStringLiteral("#ToolText{color: ") + ThemeColors::Style(QStringLiteral("LabelColor"))
                                + QStringLiteral(";background-color:rgba(0,0,0,0);}"));
    ui->ToolText_2->setStyleSheet(
        QStringLiteral("#ToolText_2{color: rgb(255,0,0);background-color:rgba(0,0,0,0);}"));
    const QString buttonStyle =
        QStringLiteral("QToolButton{border:0px;background-position:center;background-repeat:no-repeat;color: ")
        + ThemeColors::Style(QStringLiteral("ButtonColor")) + QStringLiteral(";border-image: ")
        + Pictures::Url("WarningDialog", "ok_nr.png") + QStringLiteral(";}QToolButton:hover{border-image: ")
        + Pictures::Url("WarningDialog", "ok_enter.png") + QStringLiteral("; }");
    ui->NewHong->setStyleSheet(buttonStyle);
    ui->NewHong_2->setStyleSheet(buttonStyle);
}

// Return confirms and Escape cancels. This has to run after a button's text is set, because
// setText replaces the shortcut with the one the text defines, or with none.
void UpDateRepair::SetShortcuts()
{
    ui->NewHong_2->setShortcut(QKeySequence(Qt::Key_Return));
    ui->NewHong->setShortcut(QKeySequence(Qt::Key_Escape));
}

void UpDateRepair::ResetView()
{
    ui->NewHong_2->setText(upgradeStartText);
    ui->NewHong_2->show();
    ui->NewHong->setText(cancelText);
    ui->NewHong->show();
    ui->CloseButton->show();
    ui->ToolText_2->clear();
    ui->ToolText_2->show();
    ui->progressBar_2->setValue(0);
    ui->progressBar_2->hide();
    SetShortcuts();
}

// Enables the cancel and close buttons again, which ShowUpgradingView switches off, so a new check
// after a run leaves them usable.
void UpDateRepair::ShowReadyView()
{
    ui->NewHong_2->setText(upgradeStartText);
    ui->NewHong_2->show();
    ui->NewHong->setText(cancelText);
    ui->NewHong->show();
    ui->NewHong->setEnabled(true);
    ui->CloseButton->show();
    ui->CloseButton->setEnabled(true);
    ui->ToolText_2->setText(readyUpdateText);
    ui->ToolText_2->show();
    // The hidden bar is also a state: the click handlers take it to mean that no run is on show.
    ui->progressBar_2->hide();
    SetShortcuts();
}

// Expects the status text to be set already, as ShowNotReady does. The start button becomes an OK
// button, and on_NewHong_2_clicked recognises that text and closes.
void UpDateRepair::ShowNotReadyView()
{
    ui->NewHong_2->setText(okText);
    ui->NewHong_2->show();
    ui->NewHong->show();
    ui->NewHong->setEnabled(true);
    ui->CloseButton->show();
    ui->CloseButton->setEnabled(true);
    ui->ToolText_2->show();
    ui->progressBar_2->hide();
    SetShortcuts();
}

// Leaves the close button visible but disabled and hides the other two, so none of the three can
// end the dialog during a run. An end state in SlotProgress, or ShowNotReady after a refused
// start, enables them again.
void UpDateRepair::ShowUpgradingView()
{
    ui->NewHong_2->hide();
    ui->NewHong->hide();
    ui->NewHong->setEnabled(false);
    ui->CloseButton->show();
    ui->CloseButton->setEnabled(false);
    ui->ToolText_2->setText(warnUpdateText);
    ui->ToolText_2->show();
    ui->progressBar_2->show();
    SetShortcuts();
}

void UpDateRepair::SetStatusText(const QString &text)
{
    ui->ToolText_2->setText(text);
}

void UpDateRepair::ShowNotReady(const QString &text)
{
    SetStatusText(text);
    ShowNotReadyView();
}

// Reasons without a text of their own, None and NoRecord among them, give an empty string.
// CheckRepairState sorts out those two before it asks.
QString UpDateRepair::ReasonText(UpgradeReason reason) const
{
    switch (reason) {
    case UpgradeReason::NoUsb:
        return noUsbText;
    case UpgradeReason::NoReceiver:
        return noReceiverText;
    case UpgradeReason::MultiDongle:
        return multiDongleText;
    case UpgradeReason::MultiMouse:
        return multiMouseText;
    case UpgradeReason::NotDevice:
        return notDeviceText;
    case UpgradeReason::SameDevice:
        return sameDeviceText;
    case UpgradeReason::ErrorFile:
        return errorFileText;
    default:
        return QString();
    }
}

// True only when the plan has no objection. False covers both a reason now on screen and a missing
// record with the view unchanged, so the caller has nothing more to show.
bool UpDateRepair::CheckRepairState()
{
    const UpgradeReason reason = repairPlan.Check();
    if (reason == UpgradeReason::None)
        return true;
    // Without a record the dialog keeps its view.
    if (reason != UpgradeReason::NoRecord)
        ShowNotReady(ReasonText(reason));
    return false;
}

// Takes the queued image for this kind of device first; a refusal here ends the start before the
// upgrading view appears.
void UpDateRepair::StartUpgrade(int deviceKind)
{
    const UpgradeReason reason = repairPlan.TakeQueuedImage(deviceKind);
    if (reason != UpgradeReason::None) {
        ShowNotReady(ReasonText(reason));
        return;
    }
    StartFirmwareUpgrade();
}

void UpDateRepair::StartFirmwareUpgrade()
{
    // The start button can lead here directly, without StartUpgrade taking an image first; with
    // none ready the click does nothing.
    if (!repairPlan.ImageReady())
        return;
    // The view changes before the start, so a refusal can replace it with its reason. In the other
    // order the upgrading view would cover the reason and leave the buttons disabled.
    ShowUpgradingView();
    const UpgradeReason reason = repairPlan.Start();
    if (reason != UpgradeReason::None)
        ShowNotReady(ReasonText(reason));
}

void UpDateRepair::on_CloseButton_clicked()
{
    if (repairProgressSeen)
        return;
    // A bar that is not hidden means a run was shown. At 100 the new version is announced; at any
    // other value, such as 50 after a halfway failure, the main dialog is switched instead if the
    // device page is active. isHidden asks about the bar's own state, whether or not the dialog is
    // on screen.
    if (!ui->progressBar_2->isHidden()) {
        if (ui->progressBar_2->value() == 100)
            Hub()->EmitSigSetNewVer();
        else if (devicePageActive.load())
            Hub()->EmitSigChangeMainDialog(0);
    }
    close();
}

void UpDateRepair::on_NewHong_clicked()
{
    on_CloseButton_clicked();
}

void UpDateRepair::on_NewHong_2_clicked()
{
    // After a run this button is a second close button, with the same signals as the real one.
    if (!repairProgressSeen && !ui->progressBar_2->isHidden()) {
        on_CloseButton_clicked();
        return;
    }
    // The text decides what the button does: OK closes, any other text starts. With the device
    // page active the start goes out as a hub signal, otherwise it happens here.
    if (ui->NewHong_2->text() == okText)
        close();
    else if (devicePageActive.load())
        Hub()->EmitSigUpdateStart();
    else
        StartFirmwareUpgrade();
}

// Any value but 0 counts as a failure. With the OK text set, the next click on NewHong_2 closes
// the dialog in either case.
void UpDateRepair::SlotAutoRepair(int failed)
{
    ui->ToolText_2->setText(failed ? upgradeFailText : upgradeSuccessText);
    ui->NewHong_2->setText(okText);
    SetShortcuts();
    ui->NewHong->show();
}

void UpDateRepair::SlotAutoRepairProgress(int value)
{
    ui->progressBar_2->setValue(value);
}

void UpDateRepair::SlotProgress(int value, int state)
{
    switch (state) {
    case ProgressStep:
        ui->progressBar_2->setValue(value);
        break;
    case ProgressFailedWithOk:
        ui->NewHong_2->setText(okText);
        ui->NewHong->show();
        ui->NewHong_2->show();
        // The plain failure case adds the text and enables the buttons. It also sets the shortcuts
        // after the OK text is in place, hence the return instead of a break.
        SlotProgress(value, ProgressFailed);
        return;
    case ProgressSucceeded:
        ui->NewHong_2->setText(okText);
        ui->ToolText_2->setText(upgradeSuccessText);
        ui->ToolText_2->show();
        // Set to 100 whatever value arrived, because on_CloseButton_clicked reads exactly 100 as a
        // finished upgrade.
        ui->progressBar_2->setValue(100);
        ui->NewHong->show();
        ui->NewHong_2->show();
        ui->CloseButton->setEnabled(true);
        ui->NewHong->setEnabled(true);
        break;
    case ProgressStartHidden:
        ui->NewHong->hide();
        break;
    case ProgressRestarted:
        ui->NewHong->hide();
        ui->progressBar_2->setValue(0);
        break;
    case ProgressFailedHalfway:
        ui->NewHong_2->setText(okText);
        ui->NewHong_2->show();
        ui->ToolText_2->setText(upgradeFailText);
        ui->ToolText_2->show();
        ui->NewHong->show();
        ui->CloseButton->setEnabled(true);
        ui->NewHong->setEnabled(true);
        // Half the bar stays filled, and being below 100 it keeps on_CloseButton_clicked from
        // announcing a new version.
        ui->progressBar_2->setValue(50);
        break;
    // The bar keeps its last value here, unlike in the success and halfway cases.
    case ProgressFailed:
        ui->ToolText_2->setText(upgradeFailText);
        ui->ToolText_2->show();
        ui->NewHong->show();
        ui->CloseButton->setEnabled(true);
        ui->NewHong->setEnabled(true);
        break;
    default:
        // An unknown state changes nothing, not even the shortcuts.
        return;
    }
    SetShortcuts();
}

void UpDateRepair::SlotRepairCheckUpdate()
{
    if (CheckRepairState())
        ShowReadyView();
}

void UpDateRepair::SlotAllLanguage(int language)
{
    const auto home = [language](const char *key) {
        return LanguageText(homeTexts, language, QLatin1String(key));
    };
    warnUpdateText = home("WarnUpdate");
    notDeviceText = home("NotDevice");
    sameDeviceText = home("SameDevice");
    noReceiverText = home("NoRecieve");
    noUsbText = home("NoUSB");
    errorFileText = home("ErrorFile");
    multiDongleText = home("MultiDongle");
    multiMouseText = home("MultiMouse");
    readyUpdateText = home("ReadyUpdate");
    upgradeStartText = LanguageText(updateTexts, language, QStringLiteral("DialogUpgradeStart"));
    upgradeFailText = LanguageText(updateTexts, language, QStringLiteral("DialogUpgradeFail"));
    upgradeSuccessText = LanguageText(updateTexts, language, QStringLiteral("DialogUpgradeSuccess"));
    cancelText = LanguageText(commonTexts, language, QStringLiteral("Cancel"));
    okText = LanguageText(commonTexts, language, QStringLiteral("OK"));
    // Only this text changes at once; the others are stored for the next view or progress state
    // that uses them.
    ui->ToolText->setText(warnUpdateText);
}

void UpDateRepair::showEvent(QShowEvent *event)
{
    NoticeDialog::showEvent(event);
    // Only the instance from updateRepairDialog has this set, so another one cannot overwrite the
    // program-wide flag.
    if (reportsVisibility)
        UiState::Instance().SetRepairDialogVisible(true);
}

void UpDateRepair::hideEvent(QHideEvent *event)
{
    NoticeDialog::hideEvent(event);
    if (reportsVisibility)
        UiState::Instance().SetRepairDialogVisible(false);
}

namespace {
// Becomes null by itself when the dialog is destroyed. updateRepairDialog then builds a new one,
// and DestroyProgramDialog deletes a null pointer, which does nothing.
QPointer<UpDateRepair> programDialog;

// Qt runs this while the application object is being destroyed, early enough for a widget, which
// must not outlive it.
void DestroyProgramDialog()
{
    delete programDialog.data();
}
} // namespace

// Builds the dialog on the first call and returns the same one afterwards. Callers do not own it.
UpDateRepair *updateRepairDialog()
{
    if (!programDialog) {
        programDialog = new UpDateRepair(nullptr);
        // Set before the dialog is handed out, so its very first showing is already reported.
        programDialog->reportsVisibility = true;
        qAddPostRoutine(DestroyProgramDialog);
    }
    return programDialog;
}
