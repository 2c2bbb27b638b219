#include "core/link/DeviceListScan.h"

#include "core/files/ConfigIniStore.h"
#include "core/link/DeviceClassifier.h"
#include "core/device/DeviceListGlobals.h"
#include "core/product/ProductModels.h"
#include "core/files/UserRegistry.h"
#include "platform/hidusb/HIDUsb.h"

namespace {

// A report of a vanished device leaves the buffer as it was; cleared first, it
// then reads offline with no address instead of the last device's values.
void ReadOnlineAddress(const QByteArray &path)
{
    listOnlineAddressBuffer = OnlineAddressReport{};
    UsbFinderC_GetDeviceOnLineWithUsbAddress(path.constData(), &listOnlineAddressBuffer);
}

void TakeOnlineAddress(DeviceAllInfo &entry)
{
    entry.online = listOnlineAddressBuffer.bytes[6] == 1;
    entry.pairedAddress = QByteArray(reinterpret_cast<const char *>(listOnlineAddressBuffer.bytes) + 7, 3);
}

// Cable-twin removal shifts card numbers against scan positions, so the
// scanned record is found by what it names, not by the card number.
void ReplaceScannedEntry(const DeviceAllInfo &entry)
{
    for (DeviceAllInfo &scanned : scannedDevices) {
        if (scanned.path == entry.path && scanned.vid == entry.vid && scanned.pid == entry.pid)
            scanned = entry;
    }
}

// Copies the entry, refreshes the copy and puts it in place of the card and
// of its scanned record. False when there is no such card.
bool RefreshCardEntry(int index, bool identify)
{
    if (index < 0 || index >= cardDevices.size())
        return false;
    DeviceAllInfo entry = cardDevices.at(index);
    ReadOnlineAddress(entry.path.toLatin1());
    if (identify)
        ValidateDevice(entry);
    TakeOnlineAddress(entry);
    cardDevices[index] = entry;
    ReplaceScannedEntry(entry);
    return true;
}
} // namespace

void ScanConfiguredDevices()
{
    ConfigIniStore *config = ConfigIniStore::GetInstance();
    const QStringList vids = config->ReadValueList(ConfigIniStore::OptionGroup(), QStringLiteral("VID"));

    cardDevices.clear();
    scannedDevices.clear();

    usbPidList = config->ReadValueList(ConfigIniStore::OptionGroup(), QStringLiteral("USB_PID"));
    for (const int rateClass : receiverRateClasses) {
        *ReceiverPidList(rateClass) =
            config->ReadValueList(ConfigIniStore::OptionGroup(), ReceiverProductIdKey(rateClass));
    }
    EnumerateDevices(vids, ConfiguredProductIds().toVector());
}

QList<QByteArray> SearchDevicePaths(const QByteArray &vid, const QByteArray &pid)
{
    int count = maxPathsPerSearch;
    const char *const *paths = UsbFinderC_FindHidDevicesByDefaultDeviceId(vid.constData(), pid.constData(), &count);
    const int taken = paths ? qBound(0, count, maxPathsPerSearch) : 0;
    QList<QByteArray> found;
    for (int i = 0; i < taken; ++i) {
        if (paths[i])
            found.append(QByteArray(paths[i]));
    }
    return found;
}

void EnumerateDevices(const QStringList &vids, const QVector<QString> &pids)
{
    for (const QString &vid : vids) {
        const QByteArray vidText = vid.toLatin1();
        for (const QString &pid : pids) {
            const QList<QByteArray> paths = SearchDevicePaths(vidText, pid.toLatin1());
            for (const QByteArray &path : paths) {
                DeviceAllInfo entry;
                entry.path = QString::fromLatin1(path);
                entry.vid = vid;
                entry.pid = pid;
                HIDD_ATTRIBUTES attributes = {};
                UsbFinderC_GetUsbDeviceAttribute(path.constData(), &attributes);
                entry.usbVersion = VersionText(attributes.versionNumber);
                entry.online = false;
                if (ValidateDevice(entry)) {
                    cardDevices.append(entry);
                    scannedDevices.append(entry);
                }
            }
        }
    }
}

bool ValidateDevice(DeviceAllInfo &entry)
{
    const QByteArray path = entry.path.toLatin1();
    const AskedIdentity asked = AskDeviceIdentity(path);
    const DeviceIdentity &identity = asked.identity;

    const int modelTotal = ProductModels::ModelTotal();
    if (asked.named) {
        if (RecogniseDevice(entry, identity)) {
            if (UsbFinderC_GetDeviceOnLine(path.constData()))
                entry.online = true;
            return true;
        }
        if (modelTotal < 1)
            return false;
    }
    // Unrecognised: cid and mid stay as they were; the kind is the last
    // answer's, so that its badge and its duplicate row are its own.
    entry.wired = IsWiredKind(identity.kind);
    entry.deviceKind = identity.kind;
    entry.driveIndex = modelTotal;
    return true;
}

bool RefreshDeviceEntry(int index)
{
    return RefreshCardEntry(index, false) && cardDevices.at(index).pairedAddress != QByteArray(3, '\0');
}

bool ReidentifyCardEntry(int index)
{
    return RefreshCardEntry(index, true);
}

QString UpdateFailInfoText()
{
    const QVariant value = UserRegistry::Instance().ReadValue(QLatin1String(Registry::driveTestKey),
                                                              QLatin1String(Registry::updateFailInfoValue));
    // A text with commas may come back split into a list.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}
