// The rules both upgrade roads share, and the settings page's upgrade plan:
// its version check, the check that readies the update dialog, the two
// parts' steps and the library's upgrade callbacks. The repair's plan is in
// UpgradePlanRepair.cpp.

#include "core/upgrade/UpgradePlan.h"

#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/protocol/DeviceKinds.h"
#include "core/files/FileSave.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/upgrade/RepairProgress.h"
#include "core/upgrade/UiState.h"
#include "core/upgrade/UpgradeHandOver.h"
#include "core/upgrade/UpgradeRecords.h"
#include "platform/hidusb/HIDUsb.h"

#include <QDir>

#include <numeric>

// Upgrade packets do not say which part they belong to. HandleSettingsPacket finds it by asking
// which of these two states is PartFlashing, so a state must leave that value as soon as its part
// ends.
int dongleUpgradeState = PartIdle;
int mouseUpgradeState = PartIdle;
int flashingType = 0;
int upgradeStageCount = 1;
QByteArray flashingImage;
bool upgradeEndShown = false;

namespace UpgradeRules {

// With stageCount 2 and percent 75, stage 0 gives 37 and stage 1 gives 87. The division drops the
// half of an odd percent, so 99 in stage 0 gives 49. With any other stageCount the percent goes
// through unchanged and stage is ignored.
int StageProgress(int percent, int stageCount, int stage)
{
    if (stageCount != 2)
        return percent;
    return percent / 2 + (stage != 0 ? 50 : 0);
}

int CountBootDevices(const FirmwareImageList &images, int preset)
{
    // The local copy keeps the bytes in place for the library call below, which gets a raw pointer
    // into it.
    const QByteArray image = images.First();
    if (image.isEmpty())
        return 0;
    // The library gets the preset through the same variable it answers in. The call's own return
    // value is not looked at, so the result is whatever count holds afterwards.
    int count = preset;
    UsbUpgradeC_FindBootDevices(reinterpret_cast<const unsigned char *>(image.constData()), image.size(), &count);
    return count;
}

bool StartFlashing(const FirmwareImageList &images, UpgradePacketCallback callback, QByteArray *kept)
{
    *kept = images.First();
    if (kept->isEmpty())
        return false;
    // The pointer goes into *kept and not into the list, so later scans may change the list while
    // the library still reads the image. *kept must not be changed until the flashing has ended.
    return UsbUpgrade_Start(reinterpret_cast<const unsigned char *>(kept->constData()), kept->size(), callback,
                            UpgradeCodes::startTimeout);
}

// An end packet counts as a success only with value 1; any other value is a failure. For example,
// reportType 7 with kind 1 and value 40 is progress, while 7 with kind 2 and value 0 is Failed.
// Other report types and kinds are ignored.
PacketMeaning Meaning(const UpgradePacket &packet)
{
    if (packet.reportType != UpgradeCodes::upgradeReport)
        return PacketMeaning::Ignored;
    if (packet.kind == UpgradeCodes::progressPacket)
        return PacketMeaning::Progress;
    if (packet.kind != UpgradeCodes::endPacket)
        return PacketMeaning::Ignored;
    return packet.value == UpgradeCodes::endSucceeded ? PacketMeaning::Succeeded : PacketMeaning::Failed;
}

} // namespace UpgradeRules

namespace {

constexpr int planMouseType = FirmwareImageHeader::mouseImageType;
constexpr int planReceiverType = FirmwareImageHeader::receiverImageType;
constexpr int checkBootCountPreset = 5;

PostMsg *PlanHub()
{
    return PostMsg::GetInstance();
}


// The receiver of a cabled mouse: of exactly two found devices, the first
// that is not wired and knows its partner.
DeviceAllInfo PairedReceiverOfCable()
{
    const QList<DeviceAllInfo> found = FoundDevices();
    if (found.size() == 2) {
        for (const DeviceAllInfo &entry : found) {
            // If both devices match, list order decides. When none matches, a default record is
            // returned, and callers that must know test its path for being empty.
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

// The scan's result is more than the bool: CountBootDevices and StartFlashing take their image
// from upgradeImageList, so the scan made just before them must be the one for the part in
// question. The ids are cut to one byte, which 210 and 211 fit.
bool ScanForSettings(int imageType, const QString &version, const QString &name, int cid, int mid)
{
    return ScanFirmwareImages(FirmwareScanForm::Settings, quint8(imageType), version, name, quint8(cid),
                              quint8(mid));
}

QString UpgradeLogPath()
{
    return AppPaths::UserDir() + QStringLiteral("/Exception/UpDateLog.txt");
}

// Reads the version from the header of the image handed over last, not from the device. An image
// whose header can't be read gives an empty text.
QString FlashedVersionText()
{
    FirmwareImageHeader header;
    return FirmwareImageHeader::Read(flashingImage, &header) ? ImageVersionText(header.version) : QString();
}

// Returns a reference so that callers can also assign the state. Any type other than the
// receiver's means the mouse.
int &PartState(int imageType)
{
    return imageType == planReceiverType ? dongleUpgradeState : mouseUpgradeState;
}

// PartIdle and PartFailed do not count, so neither a failed part nor one that found no single
// device leads on to the other part.
bool EndedWell(int state)
{
    return state == PartSucceeded || state == PartSkipped;
}

void ReportSucceededPart(bool receiver)
{
    const QString version = FlashedVersionText();
    if (receiver) {
        dongleUpgradeState = PartSucceeded;
        // Of two stages the mouse's end shows the success.
        if (upgradeStageCount == 1) {
            PlanHub()->EmitSigProgress(0, ProgressSucceeded);
            // Marks the end as shown, which keeps EndRun from reporting it a second time. In a run
            // of two stages it stays false here, and EndRun shows the receiver's success if the
            // mouse part then flashes nothing.
            upgradeEndShown = true;
        }
        // SigLabelText takes 0 for the receiver and 1 for the mouse. SigAddUpdate counts the other
        // way round: 0 is the mouse, 1 the receiver.
        PlanHub()->EmitSigLabelText(0, version);
        return;
    }
    mouseUpgradeState = PartSucceeded;
    // Not kept, the version is written again at the mouse's next version report.
    (void)UpgradeRecords::WriteMouseVersion(ProductModels::CidText(), ProductModel::Selected().MidText(),
                                            version);
    PlanHub()->EmitSigProgress(0, ProgressSucceeded);
    upgradeEndShown = true;
    PlanHub()->EmitSigLabelText(1, version);
}

// On the GUI thread: what one upgrade packet of the settings page's run
// changes.
void HandleSettingsPacket(UpgradePacket packet)
{
    // Both callbacks lead here, so the part is chosen by its state. A progress packet that arrives
    // when neither part is flashing moves nothing on the bar.
    switch (UpgradeRules::Meaning(packet)) {
    case UpgradeRules::PacketMeaning::Ignored:
        return;
    case UpgradeRules::PacketMeaning::Progress:
        if (dongleUpgradeState == PartFlashing)
            PlanHub()->EmitSigProgress(UpgradeRules::StageProgress(packet.value, upgradeStageCount, 0), ProgressStep);
        if (mouseUpgradeState == PartFlashing)
            PlanHub()->EmitSigProgress(UpgradeRules::StageProgress(packet.value, upgradeStageCount, 1), ProgressStep);
        return;
    case UpgradeRules::PacketMeaning::Succeeded:
        if (dongleUpgradeState == PartFlashing)
            ReportSucceededPart(true);
        if (mouseUpgradeState == PartFlashing)
            ReportSucceededPart(false);
        // Left behind, the record only offers a repair again; the registry has warned.
        (void)UpgradeRecords::RemoveUpdateFailInfo();
        return;
    case UpgradeRules::PacketMeaning::Failed:
        break;
    }
    // Emptied for the next attempt; a log that stays is no harm to it.
    if (!FileSave::Save(UpgradeLogPath(), QByteArray()))
        qWarning("Upgrade log %s not emptied", qPrintable(UpgradeLogPath()));
    // MouseDue and ReceiverDue need these flags, so clearing both keeps a failed run from going on
    // to its other part.
    UiState::Instance().SetMouseUpdateAvailable(false);
    UiState::Instance().SetReceiverUpdateAvailable(false);
    if (dongleUpgradeState == PartFlashing)
        dongleUpgradeState = PartFailed;
    if (mouseUpgradeState == PartFlashing)
        mouseUpgradeState = PartFailed;
    PlanHub()->EmitSigProgress(0, ProgressFailedWithOk);
    upgradeEndShown = true;
    // The failure is on screen; not kept, no repair is offered at the next start.
    (void)UpgradeRecords::WriteUpdateFailInfo(flashingType, rateClass, modelCid, modelMid);
}

} // namespace

// Runs on the library's upgrade thread.
void DongleUpgradeCallback(const UpgradePacket *packet)
{
    HandOverUpgradePacket(packet, &HandleSettingsPacket);
}

// Runs on the library's upgrade thread.
void MouseUpgradeCallback(const UpgradePacket *packet)
{
    HandOverUpgradePacket(packet, &HandleSettingsPacket);
}

UpgradePlan::Versions UpgradePlan::OpenedVersions()
{
    const DeviceAllInfo selected = SelectedDevice();
    Versions versions;
    // An offline device leaves the mouse version empty. For a cabled mouse the receiver's version
    // comes from the paired receiver's record, as the opened device is then the mouse itself.
    if (selected.online) {
        versions.mouse = selected.firmwareVersion;
        versions.receiver = selected.wired ? PairedReceiverOfCable().usbVersion : selected.usbVersion;
    } else {
        versions.receiver = selected.usbVersion;
    }
    return versions;
}

void UpgradePlan::SetVersion(int imageType, const QString &version)
{
    (imageType == planReceiverType ? shown.receiver : shown.mouse) = version;
}

QString UpgradePlan::Version(int imageType) const
{
    return imageType == planReceiverType ? shown.receiver : shown.mouse;
}

UpgradePlan::Offer UpgradePlan::CheckForNewImages()
{
    if (!QDir(FirmwareFolder()).exists())
        return Offer::NoFolder;
    // Both checks get the same receiver generation, also the mouse's. It is 0 when a cabled mouse
    // has no paired receiver beside it.
    const int rate = OpenedRateClass();
    const bool mouseUpdate = CheckFirmwareUpdate(planMouseType, shown.mouse, rate);
    const bool receiverUpdate = CheckFirmwareUpdate(planReceiverType, shown.receiver, rate);
    UiState::Instance().SetMouseUpdateAvailable(mouseUpdate);
    UiState::Instance().SetReceiverUpdateAvailable(receiverUpdate);
    PlanHub()->EmitSigAddUpdate(0, mouseUpdate);
    PlanHub()->EmitSigAddUpdate(1, receiverUpdate);
    return mouseUpdate || receiverUpdate ? Offer::Update : Offer::Nothing;
}

UpgradeReason UpgradePlan::Check()
{
    // Cleared on each check, so that a repair found earlier does not steer BeginRun or the count
    // in step 1. CheckRepairRoad sets them again from the record.
    rateClass = 0;
    mouseRepairPending = 0;
    // The scans below compare with the product's CID, whatever ran before.
    modelCid = ProductModels::Cid();
    const QStringList record = UpgradeRecords::UpdateFailFields();
    const ProductModel model = ProductModel::Selected();
    modelGroup = model.Group();
    const QString mouseImageName = model.MouseImageName();
    const int groupMid = model.Mid();
    const QList<DeviceAllInfo> found = FoundDevices();

    // The normal road needs one cabled mouse and one receiver with the same MID. Two devices
    // without a cable give NoUsb, and two different MIDs give NoReceiver.
    if (found.size() == 2) {
        if (!found.at(0).wired && !found.at(1).wired)
            return UpgradeReason::NoUsb;
        if (found.at(0).mid != found.at(1).mid)
            return UpgradeReason::NoReceiver;
        const DeviceAllInfo receiver = PairedReceiverOfCable();
        if (receiver.path.isEmpty())
            return UpgradeReason::NoReceiver;
        rateClass = RateClassOfKind(receiver.deviceKind);
        receiverImageName = model.ReceiverImageName(rateClass);
        // Both scans run before either result is judged, because the stage count needs both
        // answers. The queue they leave is not what gets flashed: step 1 scans again for its own
        // part.
        const bool receiverImage =
            ScanForSettings(planReceiverType, shown.receiver, receiverImageName, modelCid, groupMid);
        const bool mouseImage = ScanForSettings(planMouseType, shown.mouse, mouseImageName, modelCid, groupMid);
        UiState::Instance().SetMouseUpdateAvailable(mouseImage);
        if (!receiverImage && !mouseImage) {
            // With this set, BeginRun answers UpToDate instead of starting the receiver part.
            receiverUpToDate = true;
            return UpgradeReason::NewestVersion;
        }
        upgradeStageCount = receiverImage && mouseImage ? 2 : 1;
        return UpgradeReason::None;
    }
    if (found.size() > 2) {
        // Three devices with two of them cabled give MultiMouse; three with one cabled give
        // MultiDongle.
        int wired = 0;
        for (const DeviceAllInfo &entry : found)
            wired += entry.wired ? 1 : 0;
        return wired >= 2 ? UpgradeReason::MultiMouse : UpgradeReason::MultiDongle;
    }
    if (found.isEmpty())
        return UpgradeReason::Error;
    return CheckRepairRoad(found.first(), record, mouseImageName);
}

// One device present: the other one of the pair waits in its boot loader
// after a failed upgrade, which the record names.
UpgradeReason UpgradePlan::CheckRepairRoad(const DeviceAllInfo &entry, const QStringList &record,
                                           const QString &mouseImageName)
{
    // The four fields are those WriteUpdateFailInfo is given: image type, rate class, CID and MID.
    // Without them a lone device is just half a pair: a cabled mouse lacks its receiver, a
    // receiver lacks its cabled mouse.
    if (record.size() != 4)
        return entry.wired ? UpgradeReason::NoReceiver : UpgradeReason::NoUsb;
    // toInt gives 0 for text that is no number, so a damaged type field matches neither part and
    // ends in Error below.
    const int failedType = record.at(0).toInt();
    const int failedCid = record.at(2).toInt();
    const int failedMid = record.at(3).toInt();
    if (failedType == planReceiverType) {
        // The device present must be the partner of the failed one: for a failed receiver the
        // cabled mouse, for a failed mouse the receiver, each with the recorded MID.
        if (!entry.wired || entry.mid != failedMid)
            return UpgradeReason::NoUsb;
    } else if (failedType == planMouseType) {
        mouseRepairPending = 1;
        if (entry.wired || entry.mid != failedMid)
            return UpgradeReason::NoReceiver;
    } else {
        return UpgradeReason::Error;
    }
    // A record without a usable class leaves rateClass at the 0 that Check set, and
    // receiverImageName as it was.
    if (const int recordClass = RateClassOfText(record.at(1))) {
        rateClass = recordClass;
        receiverImageName = ProductModel::InGroup(modelGroup).ReceiverImageName(recordClass);
    }
    if (entry.cid != failedCid)
        return UpgradeReason::Error;

    const int groupMid = ProductModel::InGroup(modelGroup).Mid();
    if (failedType == planReceiverType)
        ScanForSettings(planReceiverType, QString(), receiverImageName, failedCid, groupMid);
    else
        ScanForSettings(planMouseType, QString(), mouseImageName, failedCid, groupMid);
    // Without a queued image there is nothing to count against.
    const int count = UpgradeRules::CountBootDevices(upgradeImageList, checkBootCountPreset);
    // Zero covers two cases: no image was queued, or the library found no device for it. Only a
    // count of exactly one goes on, since with two the failed device could not be told apart.
    if (count == 0)
        return UpgradeReason::NoDevice;
    if (count >= 2)
        return UpgradeReason::SameDevice;
    // Only now is the other part looked up, because the count above needed the failed part's image
    // in upgradeImageList. If the other part has an image too, the bar is split in two.
    const bool otherImage = failedType == planReceiverType
                                ? ScanForSettings(planMouseType, shown.mouse, mouseImageName, modelCid, groupMid)
                                : ScanForSettings(planReceiverType, shown.receiver, receiverImageName, modelCid,
                                                  groupMid);
    upgradeStageCount = otherImage ? 2 : 1;
    return UpgradeReason::None;
}

UpgradePlan::RunStart UpgradePlan::BeginRun()
{
    bootCounts.fill(0);
    const bool receiverImage = ScanForSettings(planReceiverType, shown.receiver, receiverImageName, modelCid,
                                               ProductModel::InGroup(modelGroup).Mid());
    RunStart start = RunStart::Nothing;
    // The mouse is repaired straight away only if the receiver has no image to flash. Otherwise
    // the receiver part goes first.
    if (!receiverImage && mouseRepairPending == 1) {
        autoStarted = true;
        start = RunStart::MouseRepair;
    } else if (dongleUpgradeState != PartFlashing && mouseUpgradeState != PartFlashing && !mouseUpgradeActive
               && !receiverUpToDate) {
        start = RunStart::Receiver;
    } else if (receiverUpToDate) {
        PlanHub()->EmitSigAddUpdate(0, false);
        PlanHub()->EmitSigAddUpdate(1, false);
        start = RunStart::UpToDate;
    }
    // The run's marks are reset only when something starts. A start asked for while a part is
    // running gives Nothing and must leave the marks of that run alone, since EndRun judges by
    // them.
    if (start != RunStart::Nothing) {
        runBegun = true;
        receiverFlashedInRun = false;
        mouseFlashedInRun = false;
        upgradeEndShown = false;
        unflashedReason = UpgradeReason::NewestVersion;
    }
    return start;
}

bool UpgradePlan::MayStartReceiver()
{
    // The class is refreshed even when the answer is no. LookForImage and PickImage choose the
    // receiver image by it.
    rateClass = OpenedRateClass();
    return !receiverUpToDate && !mouseUpgradeActive;
}

UpgradePlan::MouseStart UpgradePlan::MayStartMouse()
{
    const DeviceAllInfo selected = SelectedDevice();
    if (selected.wired) {
        const QList<DeviceAllInfo> found = FoundDevices();
        // The cabled mouse is expected as the first found device. An empty list, a first device
        // without a cable or a different MID all count as the wrong mouse.
        if (found.isEmpty() || !found.first().wired || found.first().mid != selected.mid) {
            PlanHub()->EmitSigProgress(0, ProgressFailedHalfway);
            // The failure view is already up, so EndRun must add nothing to it.
            upgradeEndShown = true;
            return MouseStart::WrongMouse;
        }
    }
    if (mouseUpToDate)
        return MouseStart::UpToDate;
    return receiverUpgradeActive ? MouseStart::Nothing : MouseStart::Start;
}

void UpgradePlan::BeginPart(int imageType)
{
    // The busy flag also holds EndRun back until EndPart clears it.
    UiState::Instance().SetUpgradeBusy(true);
    upgradeStep = 0;
    onlineCheckEnabled = false;
    (imageType == planMouseType ? mouseUpgradeActive : receiverUpgradeActive) = true;
}

bool UpgradePlan::MouseDue()
{
    bootCounts.fill(0);
    const bool due = UiState::Instance().IsMouseUpdateAvailable() && EndedWell(dongleUpgradeState);
    // Only ever switched on here: a part that isn't due leaves an earlier mark standing.
    // PartWarning and EndPart clear it.
    autoStarted = autoStarted || due;
    return due;
}

bool UpgradePlan::ReceiverDue()
{
    const bool due = UiState::Instance().IsReceiverUpdateAvailable() && EndedWell(mouseUpgradeState);
    autoStarted = autoStarted || due;
    return due;
}

// Step 0: the part's image, and for the receiver the boot-mode receivers
// that take it and the receivers in normal mode. False when the part ends
// here: no image although a receiver generation is known.
bool UpgradePlan::LookForImage(bool mouse, const QString &versionText)
{
    const ProductModel model = ProductModel::Selected();
    modelCid = ProductModels::Cid();
    modelMid = model.Mid();
    bool found = false;
    if (mouse) {
        found = ScanForSettings(planMouseType, versionText, model.MouseImageName(), modelCid, modelMid);
        // With rateClass 0 a missing image does not end the part here. Step 1 then counts the
        // devices and gives the more exact reason. The receiver branch ends by the same rule.
        return found || rateClass == 0;
    }
    receiverPaths.clear();
    for (size_t i = 0; i < receiverRateClasses.size(); ++i) {
        const int receiverClass = receiverRateClasses[i];
        // Only the generation in rateClass is scanned, so the other entries of bootCounts keep
        // what they had, which is 0 after BeginRun or MouseDue.
        if (receiverClass != rateClass)
            continue;
        const QString name = model.ReceiverImageName(receiverClass);
        if (!ReceiverImageWanted(receiverClass, name))
            continue;
        found = ScanForSettings(planReceiverType, QString(), name, modelCid, modelMid);
        // The entry's old count goes in as the preset. The count has to follow its own scan
        // directly, as it uses the image that scan queued.
        if (found)
            bootCounts[i] = UpgradeRules::CountBootDevices(upgradeImageList, bootCounts[i]);
    }
    const DeviceAllInfo selected = SelectedDevice();
    for (const DeviceAllInfo &device : FoundDevices()) {
        if (device.wired)
            continue;
        // Beside a cabled mouse every receiver in normal mode counts, so a second one leads to
        // SameDevice in step 1. When the opened device is itself a receiver, only its own path is
        // taken.
        if (selected.wired)
            receiverPaths << device.path;
        else if (device.path == selected.path)
            receiverPaths << selected.path;
    }
    return found || rateClass == 0;
}

// Step 1, one device present: queues the image to flash. A receiver in its
// boot loader takes its generation's image whatever it runs; one in normal
// mode is asked for its version.
bool UpgradePlan::PickImage(bool mouse, const QString &versionText)
{
    const ProductModel model = ProductModel::Selected();
    if (mouse)
        return ScanForSettings(planMouseType, versionText, model.MouseImageName(), modelCid, modelMid);
    // The first class, slowest first, with exactly one receiver in its boot loader.
    for (size_t i = 0; i < receiverRateClasses.size(); ++i) {
        if (bootCounts[i] == 1)
            return ScanForSettings(planReceiverType, QString(), model.ReceiverImageName(receiverRateClasses[i]),
                                   modelCid, modelMid);
    }
    QString current = versionText;
    // The faster receivers are asked for their version; the 1K receiver's is the one shown.
    if (IsFastRateClass(rateClass)) {
        int version = 0;
        // Step 1 let only a total of one through, and no boot count was 1, so the device counted
        // is the receiver in normal mode, and the first path is its path. The local array must
        // outlive the call that reads it.
        const QByteArray path = receiverPaths.isEmpty() ? QByteArray() : receiverPaths.first().toUtf8();
        current = UsbFinderC_GetSlaveVersion(path.constData(), &version) ? VersionText(version) : QString();
    }
    return ScanForSettings(planReceiverType, current, model.ReceiverImageName(rateClass), modelCid,
                           modelMid);
}

// A part that flashes nothing leaves one stage to the run: the part after
// it fills the whole bar.
void UpgradePlan::EndWithoutFlashing(int imageType, int state, UpgradeReason reason)
{
    PartState(imageType) = state;
    // A skipped part is marked up to date, and EndedWell lets the other part follow it. PartIdle,
    // used when no single device was found, does neither.
    if (state == PartSkipped)
        (imageType == planMouseType ? mouseUpToDate : receiverUpToDate) = true;
    upgradeStageCount = 1;
    unflashedReason = reason;
    // Goes straight to the last step, so that the next tick answers EndOfPart and the page can
    // close the part.
    upgradeStep = 4;
}

UpgradePlan::StepOutcome UpgradePlan::Step(int step, int imageType, const QString &versionText)
{
    const bool mouse = imageType == planMouseType;
    // Each call does one step and leaves the next one in upgradeStep, so the work is spread over
    // the timer's ticks.
    switch (step) {
    case 0:
        if (!LookForImage(mouse, versionText)) {
            EndWithoutFlashing(imageType, PartSkipped, UpgradeReason::NewestVersion);
            return StepOutcome::PartEnded;
        }
        upgradeStep = 1;
        return StepOutcome::Nothing;
    case 1: {
        if (mouse) {
            // A mouse in its boot loader is not among the found devices, so a pending repair
            // counts as one. With a cabled mouse present as well the total is 2, and the part ends
            // with SameDevice.
            countedDevices = mouseRepairPending;
            for (const DeviceAllInfo &device : FoundDevices())
                countedDevices += device.wired ? 1 : 0;
        } else {
            // Receivers in normal mode and in boot mode are added up: one of each makes 2, and
            // nothing is flashed. The paths and counts are those step 0 gathered.
            countedDevices = receiverPaths.size() + std::accumulate(bootCounts.begin(), bootCounts.end(), 0);
        }
        if (countedDevices != 1) {
            const UpgradeReason reason = countedDevices >= 2 ? UpgradeReason::SameDevice
                                         : mouse             ? UpgradeReason::WiredMode
                                                             : UpgradeReason::NoDevice;
            EndWithoutFlashing(imageType, PartIdle, reason);
            return StepOutcome::NoSingleDevice;
        }
        if (!PickImage(mouse, versionText) || upgradeImageList.IsEmpty()) {
            EndWithoutFlashing(imageType, PartSkipped, UpgradeReason::NewestVersion);
            return StepOutcome::PartEnded;
        }
        int &state = PartState(imageType);
        // Set before the start as well, because a failure packet writes this type into the record
        // that a later repair reads.
        flashingType = imageType;
        (mouse ? mouseFlashedInRun : receiverFlashedInRun) = true;
        // Flashing before the library is asked: an end packet may come
        // before the next tick.
        state = PartFlashing;
        if (!UpgradeRules::StartFlashing(upgradeImageList, mouse ? &MouseUpgradeCallback : &DongleUpgradeCallback,
                                         &flashingImage)) {
            // Refused: no packet will come, so the part fails here; nothing
            // was flashed, so no record and the log stays.
            state = PartFailed;
            PlanHub()->EmitSigProgress(0, ProgressFailedWithOk);
            upgradeEndShown = true;
            upgradeStep = 4;
            return StepOutcome::Nothing;
        }
        upgradeStep = 2;
        return StepOutcome::Nothing;
    }
    // Does nothing but let one tick pass before the wait for the end.
    case 2:
        upgradeStep = 3;
        return StepOutcome::Nothing;
    case 3:
        // The state is changed by HandleSettingsPacket, which runs between ticks on the same
        // thread, so no lock is needed.
        if (PartState(imageType) != PartFlashing)
            upgradeStep = 4;
        return StepOutcome::Nothing;
    case 4:
        return StepOutcome::EndOfPart;
    default:
        return StepOutcome::Nothing;
    }
}

int UpgradePlan::FinishPart(int imageType)
{
    onlineCheckEnabled = true;
    const int state = PartState(imageType);
    // After a failure, or when no single device was found, the summary's marks and the flags are
    // left as they are here.
    if (state == PartSkipped || state == PartSucceeded) {
        if (state == PartSucceeded) {
            // Left behind, the record only offers a repair again; the registry has warned.
            (void)UpgradeRecords::RemoveUpdateFailInfo();
            if (imageType == planMouseType)
                UiState::Instance().SetMouseUpdateAvailable(false);
            else
                UiState::Instance().SetReceiverUpdateAvailable(false);
        }
        // Both marks go, even if the other part is still due. Whether it follows depends on the
        // UiState flags, of which only the finished part's was cleared above.
        PlanHub()->EmitSigAddUpdate(0, false);
        PlanHub()->EmitSigAddUpdate(1, false);
    }
    upgradeStep = 4;
    return state;
}

void UpgradePlan::EndPart(int imageType)
{
    (imageType == planMouseType ? mouseUpgradeActive : receiverUpgradeActive) = false;
    autoStarted = false;
    UiState::Instance().SetUpgradeBusy(false);
}

UpgradeReason UpgradePlan::PartWarning()
{
    if (!autoStarted)
        return UpgradeReason::None;
    // The mark is used up by this one question, so the same part does not warn twice.
    autoStarted = false;
    return unflashedReason;
}

UpgradeReason UpgradePlan::EndRun()
{
    if (!runBegun || UiState::Instance().IsUpgradeBusy())
        return UpgradeReason::None;
    // Cleared before the answer is worked out, so that a run's end is reported once and a second
    // call gives None.
    runBegun = false;
    if (upgradeEndShown)
        return UpgradeReason::None;
    // A part's state may still say PartSucceeded from an earlier run, so the flag of this run is
    // needed beside it. This case arises when the receiver succeeded as the first of two stages
    // and the mouse part then flashed nothing.
    if ((receiverFlashedInRun && dongleUpgradeState == PartSucceeded)
        || (mouseFlashedInRun && mouseUpgradeState == PartSucceeded)) {
        PlanHub()->EmitSigProgress(0, ProgressSucceeded);
        upgradeEndShown = true;
        return UpgradeReason::None;
    }
    return unflashedReason;
}

// Resets only these four flags. The current step, the boot counts and the two part states stay as
// they are.
void UpgradePlan::ResetPartFlags()
{
    receiverUpToDate = false;
    mouseUpToDate = false;
    mouseUpgradeActive = false;
    receiverUpgradeActive = false;
}
