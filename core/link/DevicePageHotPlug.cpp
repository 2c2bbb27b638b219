/*
 * Rescans the configured devices on a USB change while a device page is open and brings the shared
 * selection into line with the result. DevicePageUsbChanged empties the found list,
 * FindConfiguredDevices searches each id pair, and ClassifyDevice fills in every record before it
 * is kept or dropped. The finished list then decides whether the page stays, moves to the mouse's
 * cable connection or goes back to the device list. Classification can itself update the selected
 * device, so the selection is read again after each step that may have changed it.
 */
#include "core/link/DevicePageHotPlug.h"

#include "core/files/ConfigIniStore.h"
#include "core/link/DeviceClassifier.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/upgrade/FirmwareImageHeader.h"
#include "core/upgrade/FirmwareImages.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/upgrade/UiState.h"
#include "core/device/WorkerStart.h"
#include "platform/hidusb/HIDUsb.h"

#include <QDir>

namespace {

constexpr int pathsPerSearch = 5;
constexpr int pairingAddressLength = 3;
// Offsets into the online-address report: byte 6 equal to 1 means online, and bytes 7 to 9 hold
// the address.
constexpr int onlineByte = 6;
constexpr int pairingAddressByte = 7;

// A record read from the device list may carry no address; only complete
// addresses are compared.
bool SamePairingAddress(const QByteArray &a, const QByteArray &b)
{
    return a.size() >= pairingAddressLength && b.size() >= pairingAddressLength
        && a.left(pairingAddressLength) == b.left(pairingAddressLength);
}

// The opened receiver's own mouse, now on its cable.
bool IsCableOfSelectedMouse(const DeviceAllInfo &selected, const DeviceAllInfo &device)
{
    // Once the cabled mouse has become the selection, selected.wired is true and this no longer
    // matches, so the switch is not repeated on later changes.
    return !selected.path.isEmpty() && !selected.wired && device.driveIndex == selected.driveIndex
        && device.wired && device.online && SamePairingAddress(device.pairedAddress, selected.pairedAddress);
}

// With the mouse on its cable the receiver beside it is the first unwired
// device that reported a pairing address; its version counts only when
// exactly the two are present.
void CheckCabledMouseFirmware(const QList<DeviceAllInfo> &found)
{
    const DeviceAllInfo selected = SelectedDevice();
    if (!selected.wired)
        return;
    QString receiverVersion;
    int receiverRateClass = 0;
    for (const DeviceAllInfo &device : found) {
        // An empty address marks a record whose online-address report was not read, such as an
        // unrecognised device.
        if (device.pairedAddress.isEmpty() || device.wired)
            continue;
        // With three devices found the version text stays empty, but the rate class below is still
        // taken from this receiver.
        if (found.size() == 2)
            receiverVersion = device.usbVersion;
        receiverRateClass = RateClassOfKind(device.deviceKind);
        break;
    }

    PostMsg *hub = PostMsg::GetInstance();
    if (!QDir(FirmwareFolder()).exists()) {
        hub->EmitSigLabelTextB(receiverVersion, QString());
        return;
    }
    const bool receiverUpdate =
        CheckFirmwareUpdate(FirmwareImageHeader::receiverImageType, receiverVersion, receiverRateClass);
    // The mouse's check also takes the receiver's rate class, which stays 0 when no receiver was
    // found.
    const bool mouseUpdate =
        CheckFirmwareUpdate(FirmwareImageHeader::mouseImageType, selected.firmwareVersion, receiverRateClass);
    UiState::Instance().SetReceiverUpdateAvailable(receiverUpdate);
    UiState::Instance().SetMouseUpdateAvailable(mouseUpdate);
    hub->EmitSigLabelTextB(receiverVersion,
                           receiverUpdate || mouseUpdate ? QStringLiteral("true") : QString());
}

} // namespace

void DevicePageUsbChanged()
{
    PostMsg *hub = PostMsg::GetInstance();
    hub->EmitSigSetver(4);
    const ConfigIniStore *config = ConfigIniStore::GetInstance();
    const QStringList vids = config->ReadValueList(ConfigIniStore::OptionGroup(), QStringLiteral("VID"));
    // The search only appends, so without this the records of the previous call would be counted
    // again.
    ClearFoundDevices();
    // Read from the configuration as it is now, not from the lists the
    // device list's last scan kept.
    FindConfiguredDevices(vids, ConfiguredProductIds([config](const QString &key) {
                              return config->ReadValueList(ConfigIniStore::OptionGroup(), key);
                          }));

    const QList<DeviceAllInfo> found = FoundDevices();
    if (found.isEmpty()) {
        // While the online check is off, an empty result leaves both the selection and the page
        // alone.
        if (onlineCheckEnabled) {
            SetSelectedDevice(DeviceAllInfo());
            hub->EmitSigChangeMainDialog(0);
        }
    } else {
        int elsewhere = 0;
        for (const DeviceAllInfo &device : found) {
            if (IsCableOfSelectedMouse(SelectedDevice(), device))
                SelectDeviceAndStart(device);
            // Read inside the loop because SelectDeviceAndStart may just have changed the
            // selection; the cabled mouse then counts as the opened device.
            const QString selectedPath = SelectedDevice().path;
            if (selectedPath.isEmpty() || device.path == selectedPath)
                continue;
            // Reaches the list size only if no found device has the selected path: with three
            // found and one of them selected, the count ends at 2 and the page stays.
            if (++elsewhere == found.size() && onlineCheckEnabled)
                hub->EmitSigChangeMainDialog(0);
        }
        CheckCabledMouseFirmware(found);
    }

    const UiState &ui = UiState::Instance();
    if (ui.IsRepairDialogVisible() && !ui.IsUpgradeBusy())
        hub->EmitSigCheckUpdate();
}

void FindConfiguredDevices(const QStringList &vids, const QStringList &productIds)
{
    for (const QString &vid : vids) {
        const QByteArray vidText = vid.toLatin1();
        for (const QString &productId : productIds) {
            const QByteArray productIdText = productId.toLatin1();
            int count = pathsPerSearch;
            const char *const *paths = UsbFinderC_FindHidDevicesByDeviceId(
                vidText.constData(), productIdText.constData(), 1, pathsPerSearch, &count);
            if (!paths)
                continue;
            // The reported count is bounded before it indexes the array: 8 becomes 5, and a
            // negative count becomes 0.
            count = qBound(0, count, pathsPerSearch);
            for (int i = 0; i < count; ++i) {
                const QByteArray path(paths[i]);
                DeviceAllInfo record;
                record.path = QString::fromLocal8Bit(path);
                record.vid = vid;
                record.pid = productId;
                HIDD_ATTRIBUTES attributes{};
                UsbFinderC_GetUsbDeviceAttribute(path.constData(), &attributes);
                record.usbVersion = VersionText(attributes.versionNumber);
                record.online = false;

                const int deviceClass = ClassifyDevice(record, path);
                // Read after ClassifyDevice, which may have refreshed the selected device.
                const DeviceAllInfo selected = SelectedDevice();
                // Without an open device every record is kept, and unrecognised ones are kept in
                // any case; the model filter applies only to recognised devices.
                if (selected.path.isEmpty() || deviceClass != RecognisedDevice) {
                    AppendFoundDevice(record);
                } else if (record.driveIndex == selected.driveIndex) {
                    AppendFoundDevice(record);
                    if (record.path == selected.path)
                        SetCurrentDevicePath(path);
                }
            }
        }
    }
}

int ClassifyDevice(DeviceAllInfo &record, const QByteArray &path)
{
    const int deviceTotal = ProductModels::ModelTotal();
    const AskedIdentity asked = AskDeviceIdentity(path);
    const DeviceIdentity &identity = asked.identity;
    // The kind comes from the last answer even though the device did not name itself. An index
    // equal to the model total lies past the last model, so it marks the record as unrecognised.
    if (!asked.named) {
        record.wired = IsWiredKind(identity.kind);
        record.driveIndex = deviceTotal;
        return DeviceWithoutIdentity;
    }

    if (RecogniseDevice(record, identity)) {
        // With no device open only the online state is asked for, and pairedAddress stays as it
        // was.
        if (SelectedDevice().path.isEmpty()) {
            if (UsbFinderC_GetDeviceOnLine(path.constData()))
                record.online = true;
        } else {
            // Cleared first: a device gone since the search fills nothing,
            // and must not inherit the previous device's answer.
            workerOnlineAddressBuffer = OnlineAddressReport{};
            UsbFinderC_GetDeviceOnLineWithUsbAddress(path.constData(), &workerOnlineAddressBuffer);
            const uint8_t *bytes = workerOnlineAddressBuffer.bytes;
            record.online = bytes[onlineByte] == 1;
            record.pairedAddress =
                QByteArray(reinterpret_cast<const char *>(bytes + pairingAddressByte), pairingAddressLength);
            ReplaceSelectedDeviceKeepingVersions(record);
        }
        return RecognisedDevice;
    }

    record.wired = IsWiredKind(identity.kind);
    record.driveIndex = deviceTotal;
    const int configuredCid = ProductModels::Cid();
    return identity.cid == configuredCid ? UnknownModelDevice : ForeignDevice;
}

void SelectDeviceAndStart(DeviceAllInfo record)
{
    // Reverses the fromLocal8Bit conversion made when the record was built, giving the library the
    // path bytes it reported.
    const QByteArray path = record.path.toLocal8Bit();
    // If the mouse does not answer, the selection and the current path stay on the earlier device,
    // and the handshake below runs with those.
    if (UsbFinderC_GetDeviceOnLine(path.constData())) {
        SetSelectedDevice(record);
        SetCurrentDevicePath(path);
    }
    // Comes after both are stored, because Worker::run reads the current path and the selected
    // device at its start and compares the selection with the last one it opened.
    StartWorkerHandshake();
}
