// The repair of a failed upgrade: the check of the record against the
// devices the device list holds, the two stages (receiver, then mouse) and
// the library's callback.

#include "core/upgrade/UpgradePlan.h"

#include "core/device/DeviceGlobals.h"
#include "core/protocol/DeviceKinds.h"
#include "core/device/DeviceListGlobals.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/upgrade/RepairProgress.h"
#include "core/upgrade/UiState.h"
#include "core/upgrade/UpgradeHandOver.h"
#include "core/upgrade/UpgradeRecords.h"

#include <algorithm>

QStringList updateFailFields;
bool repairProgressSeen = false;
int repairStage = 0;
int repairFailedPart = 0;
int repairStageCount = 1;
int repairRateClass = 0;
int repairCid = 0;
int repairMid = 0;
QString repairMouseImageName;

namespace {

constexpr int repairMouseType = FirmwareImageHeader::mouseImageType;
constexpr int repairReceiverType = FirmwareImageHeader::receiverImageType;
constexpr int repairBootCountPreset = 5;

// The image the running flashing was given: kept until the next start, so
// the library's bytes stay valid while it works on them.
QByteArray repairRunningImage;

PostMsg *RepairHub()
{
    return PostMsg::GetInstance();
}

void SetRepairRunning(bool running)
{
    UiState::Instance().SetRepairRunning(running);
}

// The first Drive<N> whose MID equals mid (as numbers); empty when none does.
QString GroupOfMid(int mid)
{
    const int total = ProductModels::ModelTotal();
    for (int index = 0; index < total; ++index) {
        const ProductModel model(index);
        bool ok = false;
        const int groupMid = model.MidText().toInt(&ok);
        if (ok && groupMid == mid)
            return model.Group();
    }
    return QString();
}

bool ListsPid(const QStringList &pids, const QString &pid)
{
    return pids.contains(pid, Qt::CaseInsensitive);
}

bool WiredCardOfMid(int mid)
{
    for (const DeviceAllInfo &device : cardDevices) {
        if (device.wired && device.mid == mid)
            return true;
    }
    return false;
}

bool ScanForRepair(int imageType, const QString &imageName)
{
    return ScanFirmwareImages(FirmwareScanForm::Repair, quint8(imageType), QString(), imageName, quint8(repairCid),
                              quint8(repairMid));
}

} // namespace

bool RepairPlan::QueueRepairImages()
{
    const bool mouseImage = ScanForRepair(repairMouseType, repairMouseImageName);
    const bool receiverImage = ScanForRepair(repairReceiverType, repairReceiverImageName);
    repairStageCount = mouseImage && receiverImage ? 2 : 1;
    // Once more for the failed part, so that its image is the one queued.
    if (failedType == repairReceiverType) {
        repairFailedPart = 0;
        return ScanForRepair(repairReceiverType, repairReceiverImageName);
    }
    repairFailedPart = 1;
    return ScanForRepair(repairMouseType, repairMouseImageName);
}

// Two cards or more: one cabled mouse and one receiver, the one the record
// names of the failed model.
UpgradeReason RepairPlan::CheckListedDevices(int failedMid) const
{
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
    if (wiredCount >= 2)
        return UpgradeReason::MultiMouse;
    if (wirelessCount >= 2)
        return UpgradeReason::MultiDongle;
    if (failedType == repairMouseType && wired->mid != failedMid)
        return UpgradeReason::MultiMouse;
    if (failedType == repairReceiverType && wireless->mid != failedMid)
        return UpgradeReason::MultiDongle;
    return UpgradeReason::None;
}

// Receivers in normal mode that could take a receiver image: of the scan's
// receivers, those of the record's generation when only one is found.
int RepairPlan::ReceiversPresent(const QStringList &fields) const
{
    if (failedType != repairReceiverType)
        return 0;
    int present = 0;
    const auto listedAsReceiver = [](const QString &pid) {
        return std::any_of(receiverRateClasses.begin(), receiverRateClasses.end(),
                           [&pid](int rateClass) { return ListsPid(*ReceiverPidList(rateClass), pid); });
    };
    for (const DeviceAllInfo &device : scannedDevices) {
        if (listedAsReceiver(device.pid))
            ++present;
    }
    if (present != 1)
        return present;
    const QStringList *classPids = ReceiverPidList(RateClassOfText(fields.at(1)));
    const QStringList pids = classPids ? *classPids : QStringList();
    present = 0;
    for (const DeviceAllInfo &device : scannedDevices) {
        if (ListsPid(pids, device.pid))
            ++present;
    }
    return present;
}

UpgradeReason RepairPlan::Check()
{
    const QStringList fields = UpgradeRecords::UpdateFailFields();
    if (fields.size() != 4)
        return UpgradeReason::NoRecord;
    updateFailFields = fields;
    repairRateClass = 0;
    failedType = fields.at(0).toInt();
    const int failedMid = fields.at(3).toInt();
    const bool receiverFailed = failedType == repairReceiverType;
    const bool mouseFailed = failedType == repairMouseType;

    if (cardDevices.isEmpty())
        return mouseFailed ? UpgradeReason::NoReceiver : receiverFailed ? UpgradeReason::NoUsb : UpgradeReason::NotDevice;
    if (cardDevices.size() >= 2) {
        const UpgradeReason listed = CheckListedDevices(failedMid);
        if (listed != UpgradeReason::None)
            return listed;
    }
    const int receiversPresent = ReceiversPresent(fields);
    repairStage = 0;

    if (upgradeRequested) {
        imageReady = !repairImageList.IsEmpty();
    } else {
        const DeviceAllInfo &first = cardDevices.first();
        if (receiverFailed && (!first.wired || first.mid != failedMid))
            return UpgradeReason::NoUsb;
        if (mouseFailed && (first.wired || first.mid != failedMid))
            return UpgradeReason::NoReceiver;
        const QString group = GroupOfMid(failedMid);
        if (!group.isEmpty())
            repairGroup = group;
        const ProductModel model = ProductModel::InGroup(repairGroup);
        repairMouseImageName = model.MouseImageName();
        if (const int recordClass = RateClassOfText(fields.at(1))) {
            repairRateClass = recordClass;
            repairReceiverImageName = model.ReceiverImageName(recordClass);
        }
        repairCid = fields.at(2).toInt();
        repairMid = model.Mid();
        imageReady = QueueRepairImages();
    }

    const int total = UpgradeRules::CountBootDevices(repairImageList, repairBootCountPreset) + receiversPresent;
    // Without an image nothing can be flashed, however many devices wait.
    if (!imageReady)
        return UpgradeReason::ErrorFile;
    if (total == 1)
        return UpgradeReason::None;
    SetRepairRunning(false);
    return total == 0 ? UpgradeReason::NotDevice : UpgradeReason::SameDevice;
}

UpgradeReason RepairPlan::TakeQueuedImage(int deviceKind)
{
    upgradeRequested = true;
    FirmwareImageHeader header;
    if (!FirmwareImageHeader::Read(repairImageList.First(), &header)) {
        imageReady = false;
        return UpgradeReason::ErrorFile;
    }
    // The queued image names its model; the rate class comes from the card.
    failedType = header.imageType;
    repairCid = header.cid;
    const QString group = GroupOfMid(header.mid);
    if (!group.isEmpty())
        repairGroup = group;
    repairMid = header.mid;
    const ProductModel model = ProductModel::InGroup(repairGroup);
    repairMouseImageName = model.MouseImageName();
    repairRateClass = RateClassOfKind(quint8(deviceKind));
    repairReceiverImageName = failedType == repairReceiverType ? header.name
                                                               : model.ReceiverImageName(repairRateClass);
    imageReady = QueueRepairImages();
    return imageReady ? UpgradeReason::None : UpgradeReason::ErrorFile;
}

bool RepairPlan::StartRepairFlash()
{
    return UpgradeRules::StartFlashing(repairImageList, &RepairPlan::FirmwareUpgradeCallback, &repairRunningImage);
}

UpgradeReason RepairPlan::Start()
{
    if (!imageReady)
        return UpgradeReason::None;
    SetRepairRunning(true);
    onlineCheckEnabled = false;

    if (ScanForRepair(repairReceiverType, repairReceiverImageName)) {
        repairStage = 0;
    } else {
        repairStage = 1;
        if (!ScanForRepair(repairMouseType, repairMouseImageName)) {
            // The image went missing since the check: nothing was flashed
            // and the record stays.
            imageReady = false;
            RepairHub()->EmitSigUpDateButton(false);
            SetRepairRunning(false);
            onlineCheckEnabled = true;
            return UpgradeReason::ErrorFile;
        }
    }
    imageReady = StartRepairFlash();
    if (!imageReady)
        EndRefusedStart();
    return UpgradeReason::None;
}

// A start the library refused sends no packet: end the repair here, with the
// record as it stands.
void RepairPlan::EndRefusedStart()
{
    const bool recordLeft = !UpgradeRecords::UpdateFailFields().isEmpty();
    RepairHub()->EmitSigAutoRepair(1);
    RepairHub()->EmitSigUpDateButton(!recordLeft);
    RepairHub()->EmitSigProgress(0, ProgressFailed);
    SetRepairRunning(false);
    repairProgressSeen = false;
    onlineCheckEnabled = true;
}

void RepairPlan::FinishRepair(bool succeeded)
{
    if (succeeded) {
        RepairHub()->EmitSigAutoRepair(0);
        RepairHub()->EmitSigUpDateButton(UpgradeRecords::UpdateFailFields().isEmpty());
        RepairHub()->EmitSigProgress(0, ProgressSucceeded);
    } else {
        RepairHub()->EmitSigAutoRepair(1);
        RepairHub()->EmitSigUpDateButton(false);
        RepairHub()->EmitSigProgress(0, ProgressFailed);
        // The failure is on screen; not kept, no repair is offered at the next start.
        (void)UpgradeRecords::WriteUpdateFailInfo(repairStage == 0 ? repairReceiverType : repairMouseType,
                                                  repairRateClass, repairCid, repairMid);
    }
    SetRepairRunning(false);
}

// Runs on the library's upgrade thread.
void RepairPlan::FirmwareUpgradeCallback(const UpgradePacket *packet)
{
    HandOverUpgradePacket(packet, &RepairPlan::HandleUpgradePacket);
}

void RepairPlan::HandleUpgradePacket(UpgradePacket packet)
{
    const UpgradeRules::PacketMeaning meaning = UpgradeRules::Meaning(packet);
    if (meaning == UpgradeRules::PacketMeaning::Ignored)
        return;
    if (meaning == UpgradeRules::PacketMeaning::Progress) {
        repairProgressSeen = true;
        RepairHub()->EmitSigAutoRepairProgress(UpgradeRules::StageProgress(packet.value, repairStageCount, repairStage));
        return;
    }

    bool refused = false;
    if (meaning == UpgradeRules::PacketMeaning::Succeeded) {
        // The record goes first, so that the end tells whether one remains.
        // A record that stays is read back when the repair ends: the dialog offers it again.
        if (repairStage == repairFailedPart)
            (void)UpgradeRecords::RemoveUpdateFailInfo();
        if (repairStage == 1) {
            FinishRepair(true);
        } else {
            repairStage = 1;
            const bool mouseImage = ScanForRepair(repairMouseType, repairMouseImageName);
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
        EndRefusedStart();
}
