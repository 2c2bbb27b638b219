// The settings page's firmware checks and its upgrade run: the version
// refresh, the check that readies the update dialog, the two parts' step
// machine and the library's upgrade callbacks.

#include "settings/FormSetting.h"

#include "ui_FormSetting.h"

#include "core/AppPaths.h"
#include "core/ConfigIniStore.h"
#include "core/DeviceGlobals.h"
#include "core/FileSave.h"
#include "core/FirmwareImageHeader.h"
#include "core/FirmwareImageList.h"
#include "core/FirmwareImages.h"
#include "core/ProductModels.h"
#include "core/ProgramTimer.h"
#include "core/RepairProgress.h"
#include "core/UiState.h"
#include "core/UpgradeHandOver.h"
#include "core/UpgradeRecords.h"
#include "platform/hidusb/HIDUsb.h"
#include "settings/SettingsUpgradeState.h"
#include "settings/UpDateRepair.h"
#include "settings/UpDateWarning.h"
#include "widgets/DialogPlacement.h"

#include <QDir>

int dongleUpgradeState = PartIdle;
int mouseUpgradeState = PartIdle;
int flashingType = 0;
int upgradeStageCount = 1;
QByteArray flashingImage;

namespace {

constexpr int mouseType = FirmwareImageHeader::mouseImageType;
constexpr int receiverType = FirmwareImageHeader::receiverImageType;
constexpr int bootCountAsked = 5;

PostMsg *Hub()
{
    return PostMsg::GetInstance();
}

QString ModelValue(const QString &group, const QString &key)
{
    return ConfigIniStore::GetInstance()->ReadValue(group, key);
}

QString SelectedGroup()
{
    return ProductModels::GroupName(SelectedDevice().driveIndex);
}

// The receiver of a cabled mouse: of exactly two found devices, the first
// that is not wired and knows its partner.
DeviceAllInfo PairedReceiverOfCable()
{
    const QList<DeviceAllInfo> found = FoundDevices();
    if (found.size() == 2) {
        for (const DeviceAllInfo &entry : found) {
            if (!entry.pairedAddress.isEmpty() && !entry.wired)
                return entry;
        }
    }
    return DeviceAllInfo();
}

// The opened device's receiver generation; 0 when no receiver gives one.
int OpenedRateClass()
{
    const DeviceAllInfo selected = SelectedDevice();
    if (!selected.wired)
        return RateClassOfKind(selected.deviceKind);
    const DeviceAllInfo receiver = PairedReceiverOfCable();
    return receiver.path.isEmpty() ? 0 : RateClassOfKind(receiver.deviceKind);
}

bool ScanForSettings(int imageType, const QString &version, const QString &name, int cid, int mid)
{
    return ScanFirmwareImages(FirmwareScanForm::Settings, quint8(imageType), version, name, quint8(cid),
                              quint8(mid));
}

// The number of boot-mode devices that take the queued image; nothing is
// asked (0) when no image is queued.
int CountBootDevices(int preset)
{
    const QByteArray image = upgradeImageList.First();
    if (image.isEmpty())
        return 0;
    int count = preset;
    UsbUpgradeC_FindBootDevices(reinterpret_cast<const unsigned char *>(image.constData()), image.size(), &count);
    return count;
}

QString UpgradeLogPath()
{
    return AppPaths::UserDir() + QStringLiteral("/Exception/UpDateLog.txt");
}

QString FlashedVersionText()
{
    FirmwareImageHeader header;
    return FirmwareImageHeader::Read(flashingImage, &header) ? ImageVersionText(header.version) : QString();
}

// On the GUI thread: what one upgrade packet changes.
void HandleUpgradePacket(UpgradePacket packet)
{
    if (packet.reportType != UpgradeCodes::upgradeReport)
        return;
    if (packet.kind == UpgradeCodes::progressPacket) {
        const int value = packet.value;
        if (dongleUpgradeState == PartFlashing)
            Hub()->EmitSigProgress(upgradeStageCount == 1 ? value : value / 2, ProgressStep);
        if (mouseUpgradeState == PartFlashing)
            Hub()->EmitSigProgress(upgradeStageCount == 1 ? value : value / 2 + 50, ProgressStep);
        return;
    }
    if (packet.kind != UpgradeCodes::endPacket)
        return;
    if (packet.value == UpgradeCodes::endSucceeded) {
        if (dongleUpgradeState == PartFlashing) {
            dongleUpgradeState = PartSucceeded;
            if (upgradeStageCount == 1)
                Hub()->EmitSigProgress(0, ProgressSucceeded);
            Hub()->EmitSigLabelText(0, FlashedVersionText());
        }
        if (mouseUpgradeState == PartFlashing) {
            mouseUpgradeState = PartSucceeded;
            const QString version = FlashedVersionText();
            UpgradeRecords::WriteMouseVersion(ProductModels::CidText(), ModelValue(SelectedGroup(), "MID"), version);
            Hub()->EmitSigProgress(0, ProgressSucceeded);
            Hub()->EmitSigLabelText(1, version);
        }
        UpgradeRecords::RemoveUpdateFailInfo();
        return;
    }
    // Emptied for the next attempt; a log that stays is no harm to it.
    if (!FileSave::Save(UpgradeLogPath(), QByteArray()))
        qWarning("Upgrade log %s not emptied", qPrintable(UpgradeLogPath()));
    UiState::Instance().SetMouseUpdateAvailable(false);
    UiState::Instance().SetReceiverUpdateAvailable(false);
    if (dongleUpgradeState == PartFlashing)
        dongleUpgradeState = PartFailed;
    if (mouseUpgradeState == PartFlashing)
        mouseUpgradeState = PartFailed;
    Hub()->EmitSigProgress(0, ProgressFailedWithOk);
    UpgradeRecords::WriteUpdateFailInfo(flashingType, rateClass, modelCid, modelMid);
}

int &PartState(int imageType)
{
    return imageType == receiverType ? dongleUpgradeState : mouseUpgradeState;
}

} // namespace

// Runs on the library's upgrade thread.
void DongleUpgradeCallback(const UpgradePacket *packet)
{
    HandOverUpgradePacket(packet, &HandleUpgradePacket);
}

// Runs on the library's upgrade thread.
void MouseUpgradeCallback(const UpgradePacket *packet)
{
    HandOverUpgradePacket(packet, &HandleUpgradePacket);
}

void FormSetting::VersionTexts(QString *receiverText, QString *mouseText) const
{
    const DeviceAllInfo selected = SelectedDevice();
    if (selected.online) {
        *mouseText = selected.firmwareVersion;
        *receiverText = selected.wired ? PairedReceiverOfCable().usbVersion : selected.usbVersion;
    } else {
        *receiverText = selected.usbVersion;
        mouseText->clear();
    }
}

void FormSetting::SetVer(int mode)
{
    switch (mode) {
    case 0: {
        QString receiverText;
        QString mouseText;
        VersionTexts(&receiverText, &mouseText);
        if (QDir(FirmwareFolder()).exists()) {
            const int rate = OpenedRateClass();
            const bool mouseUpdate = CheckFirmwareUpdate(mouseType, mouseText, rate);
            const bool receiverUpdate = CheckFirmwareUpdate(receiverType, receiverText, rate);
            UiState::Instance().SetMouseUpdateAvailable(mouseUpdate);
            UiState::Instance().SetReceiverUpdateAvailable(receiverUpdate);
            Hub()->EmitSigAddUpdate(0, mouseUpdate);
            Hub()->EmitSigAddUpdate(1, receiverUpdate);
            const bool offer = mouseUpdate || receiverUpdate;
            Hub()->EmitSigUpdateFrame(offer);
            if (offer)
                SetWaitUpdateStyle();
            else
                SetConfirmStyle();
        }
        ui->label_5->setText(receiverText);
        Hub()->EmitSigAddVer(1, receiverText);
        ui->label_7->setText(mouseText);
        Hub()->EmitSigAddVer(0, mouseText);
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
        receiverUpToDate = false;
        mouseUpToDate = false;
        mouseUpgradeActive = false;
        receiverUpgradeActive = false;
        if (mode == 5) {
            QString receiverText;
            QString mouseText;
            VersionTexts(&receiverText, &mouseText);
            ui->label_5->setText(receiverText);
            Hub()->EmitSigAddVer(1, receiverText);
            ui->label_7->setText(mouseText);
            Hub()->EmitSigAddVer(0, mouseText);
        }
        break;
    case 6:
        ui->label_5->clear();
        ui->label_7->clear();
        Hub()->EmitSigAddVer(1, QString());
        Hub()->EmitSigAddVer(0, QString());
        break;
    default:
        break;
    }
}

bool FormSetting::NotReady(const QString &text)
{
    updateRepairDialog()->SetStatusText(text);
    updateRepairDialog()->ShowNotReadyView();
    return false;
}

bool FormSetting::ChechIsUpDate()
{
    rateClass = 0;
    mouseRepairPending = 0;
    // The scans below compare with the product's CID, whatever ran before.
    modelCid = ProductModels::Cid();
    const QStringList record = UpgradeRecords::UpdateFailFields();
    modelGroup = SelectedGroup();
    const QString mouseImageName = ModelValue(modelGroup, "MM");
    const int groupMid = ModelValue(modelGroup, "MID").toInt();
    const QList<DeviceAllInfo> found = FoundDevices();

    if (found.size() == 2) {
        if (!found.at(0).wired && !found.at(1).wired)
            return NotReady(noUsbText);
        if (found.at(0).mid != found.at(1).mid)
            return NotReady(noReceiverText);
        const DeviceAllInfo receiver = PairedReceiverOfCable();
        if (receiver.path.isEmpty())
            return NotReady(noReceiverText);
        rateClass = RateClassOfKind(receiver.deviceKind);
        receiverImageName = ModelValue(modelGroup, ReceiverImageKey(rateClass));
        const bool receiverImage =
            ScanForSettings(receiverType, ui->label_5->text(), receiverImageName, modelCid, groupMid);
        const bool mouseImage = ScanForSettings(mouseType, ui->label_7->text(), mouseImageName, modelCid, groupMid);
        UiState::Instance().SetMouseUpdateAvailable(mouseImage);
        if (!receiverImage && !mouseImage) {
            NotReady(newVersionTipText);
            receiverUpToDate = true;
            return false;
        }
        upgradeStageCount = receiverImage && mouseImage ? 2 : 1;
        return true;
    }
    if (found.size() > 2) {
        int wired = 0;
        for (const DeviceAllInfo &entry : found)
            wired += entry.wired ? 1 : 0;
        if (found.size() - wired >= 2)
            updateRepairDialog()->SetStatusText(multiDongleText);
        if (wired >= 2)
            updateRepairDialog()->SetStatusText(multiMouseText);
        updateRepairDialog()->ShowNotReadyView();
        return false;
    }
    if (found.isEmpty())
        return NotReady(errorText);
    return CheckRepairRoad(found.first(), record, mouseImageName);
}

// One device present: the other one of the pair waits in its boot loader
// after a failed upgrade, which the record names.
bool FormSetting::CheckRepairRoad(const DeviceAllInfo &entry, const QStringList &record,
                                  const QString &mouseImageName)
{
    if (record.size() != 4)
        return NotReady(entry.wired ? noReceiverText : noUsbText);
    const int failedType = record.at(0).toInt();
    const int failedCid = record.at(2).toInt();
    const int failedMid = record.at(3).toInt();
    if (failedType == receiverType) {
        if (!entry.wired || entry.mid != failedMid)
            return NotReady(noUsbText);
    } else if (failedType == mouseType) {
        mouseRepairPending = 1;
        if (entry.wired || entry.mid != failedMid)
            return NotReady(noReceiverText);
    } else {
        return NotReady(errorText);
    }
    for (int receiverClass : {1, 2, 4, 8}) {
        if (record.at(1) == QString::number(receiverClass)) {
            rateClass = receiverClass;
            receiverImageName = ModelValue(modelGroup, ReceiverImageKey(receiverClass));
        }
    }
    if (entry.cid != failedCid)
        return NotReady(errorText);

    const int groupMid = ModelValue(modelGroup, "MID").toInt();
    if (failedType == receiverType)
        ScanForSettings(receiverType, QString(), receiverImageName, failedCid, groupMid);
    else
        ScanForSettings(mouseType, QString(), mouseImageName, failedCid, groupMid);
    // Without a queued image there is nothing to count against.
    const int count = CountBootDevices(bootCountAsked);
    if (count == 0)
        return NotReady(noDeviceText);
    if (count >= 2)
        return NotReady(sameDeviceText);
    const bool otherImage =
        failedType == receiverType
            ? ScanForSettings(mouseType, ui->label_7->text(), mouseImageName, modelCid, groupMid)
            : ScanForSettings(receiverType, ui->label_5->text(), receiverImageName, modelCid, groupMid);
    upgradeStageCount = otherImage ? 2 : 1;
    return true;
}

void FormSetting::OpenUpdateDialog()
{
    if (ui->Receive_2->text() == newVersionTipText)
        return;
    receiverUpToDate = false;
    UpDateRepair *dialog = updateRepairDialog();
    CentreOn(dialog, this, QPoint(dialogOffsetX, dialogOffsetY));
    dialog->setModal(true);
    dialog->ResetView();
    if (ChechIsUpDate()) {
        dialog->ShowReadyView();
        dialog->show();
    } else if (receiverUpToDate) {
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
    bootCount1K = bootCount2K = bootCount4K = bootCount8K = 0;
    updateRepairDialog()->ShowUpgradingView();
    const bool receiverImage = ScanForSettings(receiverType, ui->label_5->text(), receiverImageName, modelCid,
                                               ModelValue(modelGroup, "MID").toInt());
    if (!receiverImage && mouseRepairPending == 1) {
        autoStarted = true;
        on_Mouse_clicked();
    } else if (dongleUpgradeState != PartFlashing && mouseUpgradeState != PartFlashing && !mouseUpgradeActive
               && !receiverUpToDate) {
        BeginPart(receiverType);
    } else if (receiverUpToDate) {
        SetConfirmStyle();
        Hub()->EmitSigAddUpdate(0, false);
        Hub()->EmitSigAddUpdate(1, false);
        SlotContinue(0);
    }
}

void FormSetting::on_Receive_clicked()
{
    rateClass = OpenedRateClass();
    if (receiverUpToDate || mouseUpgradeActive)
        return;
    BeginPart(receiverType);
}

// Both marks go; the part's timer runs from step 0 with the online check
// paused.
void FormSetting::BeginPart(int imageType)
{
    const bool mouse = imageType == mouseType;
    UiState::Instance().SetUpgradeBusy(true);
    upgradeStep = 0;
    (mouse ? ui->toolButton_3 : ui->toolButton_2)->hide();
    SetVer(mouse ? 1 : 2);
    onlineCheckEnabled = false;
    (mouse ? mouseCheckTimer : dongleCheckTimer)->start();
    (mouse ? mouseUpgradeActive : receiverUpgradeActive) = true;
}

void FormSetting::on_Mouse_clicked()
{
    const DeviceAllInfo selected = SelectedDevice();
    if (selected.wired) {
        const QList<DeviceAllInfo> found = FoundDevices();
        if (found.isEmpty() || !found.first().wired || found.first().mid != selected.mid) {
            Hub()->EmitSigProgress(0, ProgressFailedHalfway);
            return;
        }
    }
    if (!mouseUpToDate && !receiverUpgradeActive)
        BeginPart(mouseType);
    if (mouseUpToDate)
        ui->Receive_2->setText(newVersionTipText);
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
    bootCount1K = bootCount2K = bootCount4K = bootCount8K = 0;
    const auto endedWell = [](int state) { return state == PartSucceeded || state == PartSkipped; };
    if (UiState::Instance().IsMouseUpdateAvailable() && endedWell(dongleUpgradeState)) {
        autoStarted = true;
        on_Mouse_clicked();
    }
    if (receiverMayFollow && UiState::Instance().IsReceiverUpdateAvailable() && endedWell(mouseUpgradeState)) {
        autoStarted = true;
        on_Receive_clicked();
    }
}

void FormSetting::onDongleCheckTimer()
{
    RunUpgradeStep(upgradeStep, receiverType, ui->label_5->text());
}

void FormSetting::onMouseCheckTimer()
{
    RunUpgradeStep(upgradeStep, mouseType, ui->label_7->text());
}

void FormSetting::ShowPartWarning(int imageType, int devices)
{
    if (!autoStarted) {
        (imageType == mouseType ? ui->toolButton_3 : ui->toolButton_2)->show();
        return;
    }
    CentreOn(updateWarning, this, QPoint(dialogOffsetX, dialogOffsetY));
    updateWarning->setModal(true);
    if (devices == 0)
        updateWarning->SetMessage(imageType == mouseType ? wiredModeText : noDeviceText);
    else
        updateWarning->SetMessage(sameDeviceText);
    updateWarning->show();
    autoStarted = false;
}

void FormSetting::RunUpgradeStep(int step, int imageType, const QString &versionText)
{
    const bool mouse = imageType == mouseType;
    int &state = PartState(imageType);
    const QString group = SelectedGroup();
    switch (step) {
    case 0: {
        modelCid = ProductModels::Cid();
        modelMid = ModelValue(group, "MID").toInt();
        bool found = false;
        if (mouse) {
            found = ScanForSettings(mouseType, versionText, ModelValue(group, "MM"), modelCid, modelMid);
        } else {
            receiverPaths.clear();
            const struct {
                int receiverClass;
                int *count;
            } classes[] = {{4, &bootCount4K}, {8, &bootCount8K}, {2, &bootCount2K}, {1, &bootCount1K}};
            for (const auto &entry : classes) {
                if (entry.receiverClass != rateClass)
                    continue;
                const QString name = ModelValue(group, ReceiverImageKey(entry.receiverClass));
                if (entry.receiverClass != 1 && name.isEmpty())
                    continue;
                found = ScanForSettings(receiverType, QString(), name, modelCid, modelMid);
                if (found)
                    *entry.count = CountBootDevices(*entry.count);
            }
            const DeviceAllInfo selected = SelectedDevice();
            for (const DeviceAllInfo &device : FoundDevices()) {
                if (device.wired)
                    continue;
                if (selected.wired)
                    receiverPaths << device.path;
                else if (device.path == selected.path)
                    receiverPaths << selected.path;
            }
        }
        if (!found && rateClass != 0) {
            state = PartSkipped;
            FinishPart(imageType);
            (mouse ? mouseUpToDate : receiverUpToDate) = true;
            upgradeStep = 4;
        } else {
            upgradeStep = 1;
        }
        break;
    }
    case 1: {
        int devices = 0;
        if (mouse) {
            devices = mouseRepairPending;
            for (const DeviceAllInfo &device : FoundDevices())
                devices += device.wired ? 1 : 0;
        } else {
            devices = receiverPaths.size() + bootCount1K + bootCount2K + bootCount4K + bootCount8K;
        }
        if (devices != 1) {
            state = PartIdle;
            FinishPart(imageType);
            ShowPartWarning(imageType, devices);
            upgradeStep = 4;
            break;
        }
        bool flash = false;
        if (mouse) {
            flash = ScanForSettings(mouseType, versionText, ModelValue(group, "MM"), modelCid, modelMid);
        } else {
            const struct {
                int count;
                const char *key;
            } boot[] = {{bootCount1K, "DM"}, {bootCount2K, "D2M"}, {bootCount4K, "D4M"}, {bootCount8K, "D8M"}};
            bool fromBoot = false;
            for (const auto &entry : boot) {
                if (entry.count == 1) {
                    flash = ScanForSettings(receiverType, QString(), ModelValue(group, entry.key), modelCid, modelMid);
                    fromBoot = true;
                    break;
                }
            }
            if (!fromBoot) {
                QString current = versionText;
                if (rateClass == 4 || rateClass == 8 || rateClass == 2) {
                    int version = 0;
                    const QByteArray path = receiverPaths.isEmpty() ? QByteArray()
                                                                    : receiverPaths.first().toUtf8();
                    current = UsbFinderC_GetSlaveVersion(path.constData(), &version) ? VersionText(version)
                                                                                      : QString();
                }
                flash = ScanForSettings(receiverType, current, ModelValue(group, ReceiverImageKey(rateClass)),
                                        modelCid, modelMid);
            }
        }
        flashingImage = upgradeImageList.First();
        if (!flash || flashingImage.isEmpty()) {
            state = PartSkipped;
            FinishPart(imageType);
            (mouse ? mouseUpToDate : receiverUpToDate) = true;
            upgradeStep = 4;
            break;
        }
        flashingType = imageType;
        // Flashing before the library is asked: an end packet may come
        // before the next tick.
        state = PartFlashing;
        if (!UsbUpgrade_Start(reinterpret_cast<const unsigned char *>(flashingImage.constData()),
                              flashingImage.size(), mouse ? &MouseUpgradeCallback : &DongleUpgradeCallback,
                              UpgradeCodes::startTimeout)) {
            // Refused: no packet will come, so the part fails here; nothing
            // was flashed, so no record and the log stays.
            state = PartFailed;
            Hub()->EmitSigProgress(0, ProgressFailedWithOk);
            upgradeStep = 4;
            break;
        }
        upgradeStep = 2;
        break;
    }
    case 2:
        upgradeStep = 3;
        break;
    case 3:
        if (state != PartFlashing)
            upgradeStep = 4;
        break;
    case 4:
        if (mouse)
            mouseUpgradeActive = false;
        else
            receiverUpgradeActive = false;
        FinishPart(imageType);
        autoStarted = false;
        dongleCheckTimer->stop();
        mouseCheckTimer->stop();
        UiState::Instance().SetUpgradeBusy(false);
        if (!mouse) {
            if (mouseRepairPending == 1) {
                autoStarted = true;
                on_Mouse_clicked();
            } else {
                ContinueWith(false);
            }
        }
        break;
    default:
        break;
    }
}

void FormSetting::FinishPart(int imageType)
{
    const bool mouse = imageType == mouseType;
    onlineCheckEnabled = true;
    const int state = PartState(imageType);
    if (state == PartSkipped || state == PartSucceeded) {
        (mouse ? ui->toolButton_3 : ui->toolButton_2)->hide();
        if (state == PartSkipped && mouse)
            ui->Receive_2->setText(newVersionTipText);
        if (state == PartSucceeded) {
            UpgradeRecords::RemoveUpdateFailInfo();
            if (mouse)
                UiState::Instance().SetMouseUpdateAvailable(false);
            else
                UiState::Instance().SetReceiverUpdateAvailable(false);
        }
        SetConfirmStyle();
        Hub()->EmitSigAddUpdate(0, false);
        Hub()->EmitSigAddUpdate(1, false);
    }
    upgradeStep = 4;
}
