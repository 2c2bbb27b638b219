/*
 * Searches the firmware folder for images that fit a device, with one loop behind three entry
 * points. ScanFirmwareImages picks the rule and the list to fill, while HasFirmwareImage runs the
 * same loop without a list. CheckFirmwareUpdate takes the name and ids from the selected model and
 * then asks HasFirmwareImage.
 */
#include "core/upgrade/FirmwareImages.h"

#include "core/files/AppPaths.h"
#include "core/device/DeviceGlobals.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "core/upgrade/FirmwareImageList.h"
#include "core/product/ProductModels.h"

#include <QDir>
#include <QFile>

std::atomic<int> rateClass{0};
std::atomic<int> modelCid{0};
std::atomic<int> modelMid{0};

namespace {

enum class VersionRule {
    Repair,
    Settings,
    Probe, // the settings rule, answering without queuing
};

// list may be null only under Probe, since the other rules call Queue on it unchecked.
bool Scan(VersionRule rule, FirmwareImageList *list, quint8 imageType, const QString &currentVersion,
          const QString &imageName, quint8 cid, quint8 mid)
{
    if (rule == VersionRule::Probe && currentVersion.isEmpty())
        return false;
    const QString current = VersionComparisonText(currentVersion);
    // Emptied before the folder is looked at, so a missing folder leaves no image of an earlier
    // scan queued.
    if (list)
        list->Clear();

    const QDir folder(FirmwareFolder());
    if (!folder.exists())
        return false;
    const QFileInfoList entries = folder.entryInfoList({QStringLiteral("*.bin")}, QDir::Files,
                                                       QDir::Name | QDir::IgnoreCase);
    bool answer = false;
    for (const QFileInfo &entry : entries) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        FirmwareImageHeader header;
        if (!FirmwareImageHeader::Read(file.read(FirmwareImageHeader::size), &header))
            continue;
        // The empty-name test is needed because a header name that starts with NUL also reads as
        // empty and would equal an empty imageName.
        if (header.imageType != imageType || header.cid != cid || header.mid != mid
            || imageName.isEmpty() || header.name != imageName)
            continue;

        // Both versions are brought to the same form: 0x0150 becomes v1.50 and then 1.50, which
        // differs from 1.5 as text but not as a number.
        const QString image = VersionComparisonText(ImageVersionText(header.version));
        if (!currentVersion.isEmpty()) {
            if (image == current)
                continue;
            // Returns answer rather than false, since an earlier file may already have been
            // queued.
            if (rule != VersionRule::Repair && image.toDouble() == current.toDouble())
                return answer;
        }
        if (rule == VersionRule::Probe) {
            // The loop goes on after a hit, so a later file that cannot be opened still turns the
            // result to false.
            answer = true;
            continue;
        }
        // Reading the header moved the position to byte 728; without going back, the queued image
        // would lack its start.
        file.seek(0);
        if (list->Queue(file.readAll()))
            answer = true;
    }
    return answer;
}

} // namespace

bool ScanFirmwareImages(FirmwareScanForm form, quint8 imageType, const QString &currentVersion,
                        const QString &imageName, quint8 cid, quint8 mid)
{
    if (form == FirmwareScanForm::Repair)
        return Scan(VersionRule::Repair, &repairImageList, imageType, currentVersion, imageName, cid, mid);
    return Scan(VersionRule::Settings, &upgradeImageList, imageType, currentVersion, imageName, cid, mid);
}

bool HasFirmwareImage(quint8 imageType, const QString &currentVersion, const QString &imageName,
                      quint8 cid, quint8 mid)
{
    return Scan(VersionRule::Probe, nullptr, imageType, currentVersion, imageName, cid, mid);
}

bool CheckFirmwareUpdate(int imageType, const QString &currentVersion, int receiverRateClass)
{
    const ProductModel model = ProductModel::Selected();
    modelCid = ProductModels::Cid();

    QString imageName;
    if (imageType == FirmwareImageHeader::mouseImageType) {
        imageName = model.MouseImageName();
    } else {
        if (ReceiverImageKey(receiverRateClass).isEmpty())
            return false;
        imageName = model.ReceiverImageName(receiverRateClass);
    }
    // Ids are one byte in the header, so only their low 8 bits take part in the match.
    return HasFirmwareImage(quint8(imageType), currentVersion, imageName, quint8(modelCid.load()),
                            quint8(model.Mid()));
}

bool ReceiverImageWanted(int receiverRateClass, const QString &imageName)
{
    // With an empty name the 1K scan matches nothing, but running it still empties the form's
    // list.
    return receiverRateClass == receiverRateClasses.front() || !imageName.isEmpty();
}

QString FirmwareFolder()
{
    return AppPaths::ProgramDir() + QStringLiteral("/bin");
}
