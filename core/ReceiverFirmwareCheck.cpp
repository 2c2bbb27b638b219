/*
 * Works out, for one device entry, whether firmware updates exist for the mouse and its receiver.
 * The mouse version comes from the upgrade records, looked up by CID and MID, while the receiver's
 * comes from the entry itself. Without a recorded mouse version the default state is returned and
 * the receiver is not checked either.
 */
#include "core/ReceiverFirmwareCheck.h"

#include "core/ConfigIniStore.h"
#include "core/FirmwareImageHeader.h"
#include "core/FirmwareImages.h"
#include "core/ProductModels.h"
#include "core/UpgradeRecords.h"

ReceiverFirmwareState CheckReceiverFirmware(const DeviceAllInfo &entry)
{
    ReceiverFirmwareState state;
    const QString group = ProductModels::GroupName(entry.driveIndex);
    const ConfigIniStore *config = ConfigIniStore::GetInstance();
    const QString cid = ProductModels::CidText();
    const QString mid = config->ReadValue(group, QStringLiteral("MID"));
    const QString storedVersion = UpgradeRecords::MouseVersion(cid, mid);
    if (storedVersion.isEmpty())
        return state;
    state.versionUnknown = false;

    // The casts keep only the low byte: 300 would become 44.
    const quint8 cidNumber = quint8(cid.toInt());
    const quint8 midNumber = quint8(mid.toInt());
    state.mouseUpdate = ScanFirmwareImages(FirmwareScanForm::Settings, FirmwareImageHeader::mouseImageType, storedVersion,
                                           config->ReadValue(group, QStringLiteral("MM")), cidNumber, midNumber);

    const int receiverRateClass = RateClassOfKind(entry.deviceKind);
    const QString receiverKey = ReceiverImageKey(receiverRateClass);
    // An empty key means there is no setting to look up, so the name stays empty and
    // ReceiverImageWanted decides on that.
    const QString receiverName = receiverKey.isEmpty() ? QString() : config->ReadValue(group, receiverKey);
    if (ReceiverImageWanted(receiverRateClass, receiverName))
        state.receiverUpdate = ScanFirmwareImages(FirmwareScanForm::Repair, FirmwareImageHeader::receiverImageType, entry.usbVersion,
                                                  receiverName, cidNumber, midNumber);
    return state;
}
