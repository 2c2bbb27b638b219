#include "settings/FormSetting.h"

#include "core/DeviceGlobals.h"
#include "core/FirmwareImageHeader.h"
#include "core/FirmwareImages.h"
#include "core/HubConnect.h"
#include "core/LanguageText.h"
#include "core/UiState.h"
#include "settings/UpDateRepair.h"

#include <QDir>
#include <QLabel>

namespace {

// The receiver of a cabled mouse: the one entry of a pair (mouse on its
// cable and its receiver) that is not wired and knows its partner.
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

int OpenedRateClass(const DeviceAllInfo &selected)
{
    if (!selected.wired)
        return RateClassOfKind(selected.deviceKind);
    const DeviceAllInfo receiver = PairedReceiverOfCable();
    return receiver.path.isEmpty() ? 0 : RateClassOfKind(receiver.deviceKind);
}
} // namespace

FormSetting::FormSetting(QWidget *parent)
    : QWidget(parent), receiverVersionLabel(new QLabel(this)), mouseVersionLabel(new QLabel(this))
{
    // The program's one update and repair dialog exists from here on; the
    // device list and the device-page hot-plug rely on it.
    updateRepairDialog();
    receiverVersionLabel->setObjectName(QStringLiteral("label_5"));
    mouseVersionLabel->setObjectName(QStringLiteral("label_7"));
    // They keep the texts for the page's own form, which will place them;
    // unplaced, they would be drawn over each other in the corner.
    receiverVersionLabel->hide();
    mouseVersionLabel->hide();
    ConnectHub(&PostMsg::SigAllLanguage, this, &FormSetting::SlotAllLanguage);
    ConnectHub(&PostMsg::SigSetver, this, &FormSetting::SetVer);
    ConnectHub(&PostMsg::SigLabelTextB, this, &FormSetting::SlotLabelTextB);
    SlotAllLanguage(languageIndex);
}

void FormSetting::SlotAllLanguage(int index)
{
    wiredModeText = LanguageText(homeTexts, index, QStringLiteral("WiredMode"));
}

void FormSetting::SetVer(int mode)
{
    PostMsg *hub = PostMsg::GetInstance();
    if (mode == 0) {
        const DeviceAllInfo selected = SelectedDevice();
        QString mouseText;
        QString receiverText;
        if (selected.online) {
            mouseText = selected.firmwareVersion;
            receiverText = selected.wired ? PairedReceiverOfCable().usbVersion : selected.usbVersion;
        } else {
            receiverText = selected.usbVersion;
        }
        if (QDir(FirmwareFolder()).exists()) {
            const int rate = OpenedRateClass(selected);
            const bool mouseUpdate = CheckFirmwareUpdate(FirmwareImageHeader::mouseImageType, mouseText, rate);
            const bool receiverUpdate = CheckFirmwareUpdate(FirmwareImageHeader::receiverImageType, receiverText, rate);
            UiState::Instance().SetMouseUpdateAvailable(mouseUpdate);
            UiState::Instance().SetReceiverUpdateAvailable(receiverUpdate);
            hub->EmitSigAddUpdate(0, mouseUpdate);
            hub->EmitSigAddUpdate(1, receiverUpdate);
        }
        receiverVersionLabel->setText(receiverText);
        hub->EmitSigAddVer(1, receiverText);
        mouseVersionLabel->setText(mouseText);
        hub->EmitSigAddVer(0, mouseText);
    } else if (mode == 6) {
        receiverVersionLabel->clear();
        mouseVersionLabel->clear();
        hub->EmitSigAddVer(1, QString());
        hub->EmitSigAddVer(0, QString());
    }
}

void FormSetting::SlotLabelTextB(const QString &version, const QString &flag)
{
    receiverVersionLabel->setText(version);
    PostMsg *hub = PostMsg::GetInstance();
    hub->EmitSigAddVer(1, version);
    hub->EmitSigAddUpdate(1, flag == QLatin1String("true"));
}
