/*
 * Keeps the device link's shared state in two forms: records behind one lock, and separate
 * globals, many of them atomic. A record accessor hands a lambda to Locked, which takes the mutex,
 * runs the lambda on the single Records object and returns its result by value, so callers work on
 * their own copy. Two accessor calls in a row are two separate lockings, and another thread may
 * write in between. A change that depends on the present content therefore belongs inside one
 * lambda.
 */
#include "core/device/DeviceGlobals.h"

#include <mutex>

namespace {

struct Records
{
    // Recursive, so a change function run by UpdateSelectedDevice can call another accessor on the
    // same thread without deadlocking.
    std::recursive_mutex mutex;
    DeviceAllInfo selectedDevice;
    QList<DeviceAllInfo> foundDevices;
    DongleRGB dongleRgb{};
    DongleLightBar dongleLightBar{};
    DongleIndicatorLeds dongleIndicatorLeds{};
    QByteArray currentDevicePath;
    QString selectedCacheName;
    QString dumpCacheName;
};

// Built on first use, so no other global's constructor finds it unbuilt,
// and never destroyed, so a report arriving during exit finds it intact.
Records &TheRecords()
{
    static Records *const records = new Records;
    return *records;
}

// Runs access on the records under their lock and passes its result on.
template <typename Access>
auto Locked(Access &&access)
{
    Records &records = TheRecords();
    std::lock_guard<std::recursive_mutex> hold(records.mutex);
    // The result is built before hold unlocks, and the plain auto return type drops references, so
    // what leaves here is a copy made under the lock.
    return access(records);
}

} // namespace

DeviceAllInfo SelectedDevice()
{
    return Locked([](Records &r) { return r.selectedDevice; });
}

void SetSelectedDevice(const DeviceAllInfo &info)
{
    Locked([&](Records &r) { r.selectedDevice = info; });
}

DeviceAllInfo UpdateSelectedDevice(const std::function<void(DeviceAllInfo &)> &change)
{
    return Locked([&](Records &r) {
        // The change works on the record itself, and the copy returned is taken in the same
        // locking, so no other thread's write can fall between the two.
        change(r.selectedDevice);
        return r.selectedDevice;
    });
}

void SetSelectedDeviceOnline(bool online)
{
    Locked([&](Records &r) { r.selectedDevice.online = online; });
}

void SetSelectedDeviceFirmwareVersion(const QString &text)
{
    Locked([&](Records &r) { r.selectedDevice.firmwareVersion = text; });
}

bool ReplaceSelectedDeviceKeepingVersions(const DeviceAllInfo &record)
{
    return Locked([&](Records &r) {
        DeviceAllInfo &selected = r.selectedDevice;
        // Another device may have been selected since the record was gathered; a differing path
        // then leaves the selection as it is.
        if (record.path != selected.path)
            return false;
        DeviceAllInfo replacement = record;
        // With "v1.05" selected, the record's version is dropped, whatever it holds; with an empty
        // selected version, the record's is taken.
        if (!selected.usbVersion.isEmpty())
            replacement.usbVersion = selected.usbVersion;
        if (!selected.firmwareVersion.isEmpty())
            replacement.firmwareVersion = selected.firmwareVersion;
        // Everything but the two versions comes from the record, the online state included.
        selected = replacement;
        return true;
    });
}

QList<DeviceAllInfo> FoundDevices()
{
    return Locked([](Records &r) { return r.foundDevices; });
}

void SetFoundDevices(const QList<DeviceAllInfo> &devices)
{
    Locked([&](Records &r) { r.foundDevices = devices; });
}

void ClearFoundDevices()
{
    Locked([](Records &r) { r.foundDevices.clear(); });
}

void AppendFoundDevice(const DeviceAllInfo &device)
{
    Locked([&](Records &r) { r.foundDevices.append(device); });
}

DongleRGB DongleRgb()
{
    return Locked([](Records &r) { return r.dongleRgb; });
}

void SetDongleRgb(const DongleRGB &record)
{
    Locked([&](Records &r) { r.dongleRgb = record; });
}

DongleRGB SetDongleLedMode(quint8 mode)
{
    return Locked([&](Records &r) {
        // Setting the mode and copying the record under one lock gives the caller a record that
        // surely carries this mode.
        r.dongleRgb.ledMode = mode;
        return r.dongleRgb;
    });
}

DongleLightBar DongleLightBarRecord()
{
    return Locked([](Records &r) { return r.dongleLightBar; });
}

void SetDongleLightBarRecord(const DongleLightBar &record)
{
    Locked([&](Records &r) { r.dongleLightBar = record; });
}

DongleIndicatorLeds DongleIndicatorLedsRecord()
{
    return Locked([](Records &r) { return r.dongleIndicatorLeds; });
}

void SetDongleIndicatorLedsRecord(const DongleIndicatorLeds &record)
{
    Locked([&](Records &r) { r.dongleIndicatorLeds = record; });
}

QByteArray CurrentDevicePath()
{
    return Locked([](Records &r) { return r.currentDevicePath; });
}

void SetCurrentDevicePath(const QByteArray &path)
{
    Locked([&](Records &r) { r.currentDevicePath = path; });
}

QString SelectedCacheName()
{
    return Locked([](Records &r) { return r.selectedCacheName; });
}

void SetSelectedCacheName(const QString &name)
{
    Locked([&](Records &r) { r.selectedCacheName = name; });
}

QString DumpCacheName()
{
    return Locked([](Records &r) { return r.dumpCacheName; });
}

void SetDumpCacheName(const QString &name)
{
    Locked([&](Records &r) { r.dumpCacheName = name; });
}

OnlineAddressReport workerOnlineAddressBuffer{};
BatteryStatus batteryStatusBuffer{};
DeviceStatusChange statusChangeBuffer{};
QList<int> resetKeptKeySequences;

// Only the pointer is atomic, not the object behind it. Load it once into a local and test that
// for null, as a second load may give another value.
std::atomic<Worker *> workerThread{nullptr};
ProgramTimer *onlineCheckTimer = nullptr;
ProgramElapsedTimer reloadTimer;
std::atomic<int> showBatteryValue{0};

// Each flag is atomic by itself. Reading or setting two of them is not one step, so another thread
// can see the first changed and the second not yet.
std::atomic<bool> workerRunRequested{false};
std::atomic<bool> deviceOnline{false};
std::atomic<bool> lastOnlineState{false};
std::atomic<bool> flashDataReceived{false};
std::atomic<bool> forcedReload{false};
std::atomic<bool> workerRestartRequested{false};
std::atomic<bool> waitingForMouse{false};
std::atomic<int> devicePageActive{0};
std::atomic<bool> onlineCheckEnabled{true};
std::atomic<bool> settingsBusy{false};
std::atomic<bool> importedImageArriving{false};

std::atomic<bool> deviceWritesEnabled{false};
std::atomic<bool> sensorPageUpdating{false};
std::atomic<bool> lightPageUpdating{false};
std::atomic<bool> buttonPageUpdating{false};

std::atomic<bool> sensorPageRefreshed{false};
std::atomic<bool> lightPageRefreshed{false};
std::atomic<bool> buttonPageRefreshed{false};

std::atomic<bool> clearKeysAfterReset{false};
std::atomic<bool> skipReceiverReadOnce{false};
