#include "settings/UpDateRepair.h"

#include "ui_UpDateRepair.h"

#include "settings/RepairGlobals.h"

#include "core/ConfigIniStore.h"
#include "core/DeviceGlobals.h"
#include "core/DeviceListGlobals.h"
#include "core/FirmwareImageHeader.h"
#include "core/FirmwareImageList.h"
#include "core/FirmwareImages.h"
#include "core/Pictures.h"
#include "core/ProductModels.h"
#include "core/RepairProgress.h"
#include "core/ThemeColors.h"
#include "core/UiState.h"
#include "core/UpgradeHandOver.h"
#include "core/UpgradeRecords.h"
#include "platform/hidusb/HIDUsb.h"

#include <QPointer>

namespace {

// The image the running flashing was given: kept until the next start, so
// the library's bytes stay valid while it works on them.
QByteArray runningImage;

void SetRepairRunning(bool running)
{
    UiState::Instance().SetRepairRunning(running);
}

QString ModelValue(const QString &group, const QString &key)
{
    return ConfigIniStore::GetInstance()->ReadValue(group, key);
}

// The first Drive<N> whose MID equals mid (as numbers); empty when none does.
QString GroupOfMid(int mid)
{
    const int total = ProductModels::ModelTotal();
    for (int index = 0; index < total; ++index) {
        const QString group = ProductModels::GroupName(index);
        bool ok = false;
        const int groupMid = ModelValue(group, QStringLiteral("MID")).toInt(&ok);
        if (ok && groupMid == mid)
            return group;
    }
    return QString();
}

bool ListsPid(const QStringList &pids, const QString &pid)
{
    return pids.contains(pid, Qt::CaseInsensitive);
}

const QStringList &ReceiverPidsOfClass(int receiverRateClass)
{
    static const QStringList none;
    switch (receiverRateClass) {
    case 1:
        return wirelessPidList;
    case 2:
        return wireless2PidList;
    case 4:
        return wireless4PidList;
    case 8:
        return wireless8PidList;
    default:
        return none;
    }
}

// The rate class a record's second field names; 0 for any other text.
int RecordRateClass(const QString &field)
{
    for (int receiverRateClass : {1, 2, 4, 8}) {
        if (field == QString::number(receiverRateClass))
            return receiverRateClass;
    }
    return 0;
}

bool WiredCardOfMid(int mid)
{
    for (const DeviceAllInfo &device : cardDevices) {
        if (device.wired && device.mid == mid)
            return true;
    }
    return false;
}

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
    ui->progressBar_2->hide();
    SetShortcuts();
}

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

bool UpDateRepair::QueueRepairImages()
{
    const bool mouseImage = ScanFirmwareImages(FirmwareScanForm::Repair, FirmwareImageHeader::mouseImageType,
                                               QString(), repairMouseImageName, quint8(repairCid), quint8(repairMid));
    const bool receiverImage =
        ScanFirmwareImages(FirmwareScanForm::Repair, FirmwareImageHeader::receiverImageType, QString(),
                           repairReceiverImageName, quint8(repairCid), quint8(repairMid));
    repairStageCount = mouseImage && receiverImage ? 2 : 1;
    // Once more for the failed part, so that its image is the one queued.
    if (failedType == FirmwareImageHeader::receiverImageType) {
        repairFailedPart = 0;
        return ScanFirmwareImages(FirmwareScanForm::Repair, FirmwareImageHeader::receiverImageType, QString(),
                                  repairReceiverImageName, quint8(repairCid), quint8(repairMid));
    }
    repairFailedPart = 1;
    return ScanFirmwareImages(FirmwareScanForm::Repair, FirmwareImageHeader::mouseImageType, QString(),
                              repairMouseImageName, quint8(repairCid), quint8(repairMid));
}

bool UpDateRepair::CheckRepairState()
{
    const QStringList fields = UpgradeRecords::UpdateFailFields();
    if (fields.size() != 4)
        return false;
    updateFailFields = fields;
    repairRateClass = 0;
    failedType = fields.at(0).toInt();
    const int failedMid = fields.at(3).toInt();
    const bool receiverFailed = failedType == FirmwareImageHeader::receiverImageType;
    const bool mouseFailed = failedType == FirmwareImageHeader::mouseImageType;

    if (cardDevices.isEmpty()) {
        ShowNotReady(mouseFailed ? noReceiverText : receiverFailed ? noUsbText : notDeviceText);
        return false;
    }
    if (cardDevices.size() >= 2) {
        int wiredCount = 0;
        const DeviceAllInfo *wired = nullptr;
        const DeviceAllInfo *wireless = nullptr;
        for (const DeviceAllInfo &device : cardDevices) {
            if (device.wired) {
                ++wiredCount;
                wired = &device;
            } else {
                wireless = &device;
            }
        }
        const int wirelessCount = cardDevices.size() - wiredCount;
        if (wiredCount >= 2) {
            ShowNotReady(multiMouseText);
            return false;
        }
        if (wirelessCount >= 2) {
            ShowNotReady(multiDongleText);
            return false;
        }
        if (mouseFailed && wired->mid != failedMid) {
            ShowNotReady(multiMouseText);
            return false;
        }
        if (receiverFailed && wireless->mid != failedMid) {
            ShowNotReady(multiDongleText);
            return false;
        }
    }

    // Receivers in normal mode that could take a receiver image.
    int receiversPresent = 0;
    if (receiverFailed) {
        for (const DeviceAllInfo &device : scannedDevices) {
            if (ListsPid(wirelessPidList, device.pid) || ListsPid(wireless2PidList, device.pid)
                || ListsPid(wireless4PidList, device.pid) || ListsPid(wireless8PidList, device.pid))
                ++receiversPresent;
        }
        if (receiversPresent == 1) {
            const QStringList &pids = ReceiverPidsOfClass(RecordRateClass(fields.at(1)));
            receiversPresent = 0;
            for (const DeviceAllInfo &device : scannedDevices) {
                if (ListsPid(pids, device.pid))
                    ++receiversPresent;
            }
        }
    }
    repairStage = 0;

    if (upgradeRequested) {
        imageReady = !repairImageList.IsEmpty();
    } else {
        const DeviceAllInfo &first = cardDevices.first();
        if (receiverFailed && (!first.wired || first.mid != failedMid)) {
            ShowNotReady(noUsbText);
            return false;
        }
        if (mouseFailed && (first.wired || first.mid != failedMid)) {
            ShowNotReady(noReceiverText);
            return false;
        }
        const QString group = GroupOfMid(failedMid);
        if (!group.isEmpty())
            repairGroup = group;
        repairMouseImageName = ModelValue(repairGroup, QStringLiteral("MM"));
        if (const int recordClass = RecordRateClass(fields.at(1))) {
            repairRateClass = recordClass;
            repairReceiverImageName = ModelValue(repairGroup, ReceiverImageKey(recordClass));
        }
        repairCid = fields.at(2).toInt();
        repairMid = ModelValue(repairGroup, QStringLiteral("MID")).toInt();
        imageReady = QueueRepairImages();
    }

    int bootCount = 0;
    const QByteArray image = repairImageList.First();
    if (!image.isEmpty()) {
        bootCount = 5;
        UsbUpgradeC_FindBootDevices(reinterpret_cast<const unsigned char *>(image.constData()), image.size(),
                                    &bootCount);
    }
    const int total = bootCount + receiversPresent;

    if (!imageReady) {
        // Without an image nothing can be flashed, however many devices wait.
        ShowNotReady(errorFileText);
        return false;
    }
    if (total == 1)
        return true;
    ShowNotReady(total == 0 ? notDeviceText : sameDeviceText);
    ui->NewHong->show();
    SetRepairRunning(false);
    return false;
}

void UpDateRepair::StartUpgrade(int deviceKind)
{
    upgradeRequested = true;
    FirmwareImageHeader header;
    if (!FirmwareImageHeader::Read(repairImageList.First(), &header)) {
        imageReady = false;
        ShowNotReady(errorFileText);
        return;
    }
    // The queued image names its model; the rate class comes from the card.
    failedType = header.imageType;
    repairCid = header.cid;
    const QString group = GroupOfMid(header.mid);
    if (!group.isEmpty())
        repairGroup = group;
    repairMid = header.mid;
    repairMouseImageName = ModelValue(repairGroup, QStringLiteral("MM"));
    repairRateClass = RateClassOfKind(quint8(deviceKind));
    repairReceiverImageName = failedType == FirmwareImageHeader::receiverImageType
                                  ? header.name
                                  : ModelValue(repairGroup, ReceiverImageKey(repairRateClass));
    imageReady = QueueRepairImages();
    if (!imageReady) {
        ShowNotReady(errorFileText);
        return;
    }
    StartFirmwareUpgrade();
}

bool UpDateRepair::StartRepairFlash()
{
    runningImage = repairImageList.First();
    if (runningImage.isEmpty())
        return false;
    return UsbUpgrade_Start(reinterpret_cast<const unsigned char *>(runningImage.constData()), runningImage.size(),
                            &UpDateRepair::FirmwareUpgradeCallback, UpgradeCodes::startTimeout);
}

void UpDateRepair::StartFirmwareUpgrade()
{
    if (!imageReady)
        return;
    SetRepairRunning(true);
    ShowUpgradingView();
    onlineCheckEnabled = false;

    if (ScanFirmwareImages(FirmwareScanForm::Repair, FirmwareImageHeader::receiverImageType, QString(),
                           repairReceiverImageName, quint8(repairCid), quint8(repairMid))) {
        repairStage = 0;
    } else {
        repairStage = 1;
        if (!ScanFirmwareImages(FirmwareScanForm::Repair, FirmwareImageHeader::mouseImageType, QString(),
                                repairMouseImageName, quint8(repairCid), quint8(repairMid))) {
            // The image went missing since the check: nothing was flashed
            // and the record stays.
            imageReady = false;
            ShowNotReady(errorFileText);
            Hub()->EmitSigUpDateButton(false);
            SetRepairRunning(false);
            onlineCheckEnabled = true;
            return;
        }
    }
    imageReady = StartRepairFlash();
    if (!imageReady)
        EndRepairStart();
}

// A start the library refused sends no packet: end the repair here, with the
// record as it stands.
void UpDateRepair::EndRepairStart()
{
    const bool recordLeft = !UpgradeRecords::UpdateFailFields().isEmpty();
    Hub()->EmitSigAutoRepair(1);
    Hub()->EmitSigUpDateButton(!recordLeft);
    Hub()->EmitSigProgress(0, ProgressFailed);
    SetRepairRunning(false);
    repairProgressSeen = false;
    onlineCheckEnabled = true;
}

void UpDateRepair::FinishRepair(bool succeeded)
{
    if (succeeded) {
        Hub()->EmitSigAutoRepair(0);
        Hub()->EmitSigUpDateButton(UpgradeRecords::UpdateFailFields().isEmpty());
        Hub()->EmitSigProgress(0, ProgressSucceeded);
    } else {
        Hub()->EmitSigAutoRepair(1);
        Hub()->EmitSigUpDateButton(false);
        Hub()->EmitSigProgress(0, ProgressFailed);
        UpgradeRecords::WriteUpdateFailInfo(repairStage == 0 ? FirmwareImageHeader::receiverImageType
                                                             : FirmwareImageHeader::mouseImageType,
                                            repairRateClass, repairCid, repairMid);
    }
    SetRepairRunning(false);
}

// Runs on the library's upgrade thread.
void UpDateRepair::FirmwareUpgradeCallback(const UpgradePacket *packet)
{
    HandOverUpgradePacket(packet, &UpDateRepair::HandleUpgradePacket);
}

void UpDateRepair::HandleUpgradePacket(UpgradePacket packet)
{
    if (packet.reportType != UpgradeCodes::upgradeReport)
        return;
    if (packet.kind == UpgradeCodes::progressPacket) {
        repairProgressSeen = true;
        int value = packet.value;
        if (repairStageCount == 2)
            value = value / 2 + (repairStage != 0 ? 50 : 0);
        Hub()->EmitSigAutoRepairProgress(value);
        return;
    }
    if (packet.kind != UpgradeCodes::endPacket)
        return;

    bool refused = false;
    if (packet.value == UpgradeCodes::endSucceeded) {
        // The record goes first, so that the end tells whether one remains.
        if (repairStage == repairFailedPart)
            UpgradeRecords::RemoveUpdateFailInfo();
        if (repairStage == 1) {
            FinishRepair(true);
        } else {
            repairStage = 1;
            const bool mouseImage =
                ScanFirmwareImages(FirmwareScanForm::Repair, FirmwareImageHeader::mouseImageType, QString(),
                                   repairMouseImageName, quint8(repairCid), quint8(repairMid));
            if (mouseImage && (repairFailedPart == 1 || WiredCardOfMid(repairMid)))
                refused = !StartRepairFlash();
            else
                FinishRepair(true);
        }
    } else {
        FinishRepair(false);
    }
    onlineCheckEnabled = true;
    repairProgressSeen = false;
    if (refused)
        EndRepairStart();
}

void UpDateRepair::on_CloseButton_clicked()
{
    if (repairProgressSeen)
        return;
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
    if (!repairProgressSeen && !ui->progressBar_2->isHidden()) {
        on_CloseButton_clicked();
        return;
    }
    if (ui->NewHong_2->text() == okText)
        close();
    else if (devicePageActive.load())
        Hub()->EmitSigUpdateStart();
    else
        StartFirmwareUpgrade();
}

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
        SlotProgress(value, ProgressFailed);
        return;
    case ProgressSucceeded:
        ui->NewHong_2->setText(okText);
        ui->ToolText_2->setText(upgradeSuccessText);
        ui->ToolText_2->show();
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
        ui->progressBar_2->setValue(50);
        break;
    case ProgressFailed:
        ui->ToolText_2->setText(upgradeFailText);
        ui->ToolText_2->show();
        ui->NewHong->show();
        ui->CloseButton->setEnabled(true);
        ui->NewHong->setEnabled(true);
        break;
    default:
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
    ui->ToolText->setText(warnUpdateText);
}

void UpDateRepair::showEvent(QShowEvent *event)
{
    NoticeDialog::showEvent(event);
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
QPointer<UpDateRepair> programDialog;

void DestroyProgramDialog()
{
    delete programDialog.data();
}
} // namespace

UpDateRepair *updateRepairDialog()
{
    if (!programDialog) {
        programDialog = new UpDateRepair(nullptr);
        programDialog->reportsVisibility = true;
        qAddPostRoutine(DestroyProgramDialog);
    }
    return programDialog;
}
