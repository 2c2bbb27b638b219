/*
 * Answers for one device entry whether other firmware lies in the folder, first for its mouse and
 * then for its receiver. The mouse is judged by the version on record, the receiver by the version
 * the entry carries.
 */
#include "core/upgrade/ReceiverFirmwareCheck.h"

#include "core/upgrade/FirmwareImageHeader.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/product/ProductModels.h"
#include "core/upgrade/UpgradeRecords.h"

ReceiverFirmwareState CheckReceiverFirmware(const DeviceAllInfo &entry)
{
    ReceiverFirmwareState state;
    const ProductModel model(entry.driveIndex);
    const QString cid = ProductModels::CidText();
    const QString mid = model.MidText();
    const QString storedVersion = UpgradeRecords::MouseVersion(cid, mid);
    // Leaves before either scan, so both image lists keep their content.
    if (storedVersion.isEmpty())
        return state;
    state.versionUnknown = false;

    // toInt gives 0 for text that is no number, which then matches images with id 0.
    const quint8 cidNumber = quint8(cid.toInt());
    const quint8 midNumber = quint8(mid.toInt());
    state.mouseUpdate = ScanFirmwareImages(FirmwareScanForm::Settings, FirmwareImageHeader::mouseImageType, storedVersion,
                                           model.MouseImageName(), cidNumber, midNumber);

    const int receiverRateClass = RateClassOfKind(entry.deviceKind);
    const QString receiverName = model.ReceiverImageName(receiverRateClass);
    // When this scan is skipped, the repair list keeps what it held before.
    if (ReceiverImageWanted(receiverRateClass, receiverName))
        state.receiverUpdate = ScanFirmwareImages(FirmwareScanForm::Repair, FirmwareImageHeader::receiverImageType, entry.usbVersion,
                                                  receiverName, cidNumber, midNumber);
    return state;
}
