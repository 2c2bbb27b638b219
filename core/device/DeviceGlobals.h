#pragma once

// The device link's program-wide state, shared by the GUI thread (pages,
// Worker slots, hot-plug callbacks), the Worker thread and the library's
// report thread.
//
// Records (selected device, found devices, receiver light record, device
// path, cache names) are read and written only through the accessors below,
// which take one records lock. A field of a record is changed in place under
// that lock (SetSelectedDeviceOnline, UpdateSelectedDevice, ...), never by
// copying the record out and writing it back, which would lose a field
// another thread set meanwhile. The records lock is innermost: a change
// function passed to an Update* accessor must not take the image lock, call
// the device library or emit.
//
// Flags are atomics. The image itself is behind ImageLock.

#include <atomic>
#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/device/DeviceAllInfo.h"
#include "core/base/ProgramElapsedTimer.h"
#include "platform/hidusb/HIDUsbTypes.h"

class ProgramTimer;
class Worker;

// --- selectedDevice: the opened device

DeviceAllInfo SelectedDevice();
void SetSelectedDevice(const DeviceAllInfo &info);
// Applies change to the selected device under the records lock and returns
// the record as it is afterwards.
DeviceAllInfo UpdateSelectedDevice(const std::function<void(DeviceAllInfo &)> &change);
void SetSelectedDeviceOnline(bool online);
void SetSelectedDeviceFirmwareVersion(const QString &text);
// The classification's refresh: when record names the selected device's
// path, it replaces the selected device, which keeps its own usbVersion and
// firmwareVersion where those are not empty. Returns whether it replaced.
bool ReplaceSelectedDeviceKeepingVersions(const DeviceAllInfo &record);

// --- foundDevices: the device page's last enumeration

QList<DeviceAllInfo> FoundDevices();
void SetFoundDevices(const QList<DeviceAllInfo> &devices);
void ClearFoundDevices();
void AppendFoundDevice(const DeviceAllInfo &device);

// --- dongleRgb: the 4K receiver's light record (all zero at start)
//
// A library call never gets the shared record: read it with DongleRgb() (or
// take the result of SetDongleLedMode) into a local, pass the local, and
// store what the library filled with SetDongleRgb.

DongleRGB DongleRgb();
void SetDongleRgb(const DongleRGB &record);
// Sets ledMode and returns the whole record as it is afterwards.
DongleRGB SetDongleLedMode(quint8 mode);

// --- dongleLightBar, dongleIndicatorLeds: the receiver's light bar and its
// three indicator-LED codes (all zero at start), read and sent whole through
// core/device/ReceiverLights.h. The same rule as for dongleRgb: a library call gets
// a local copy.

DongleLightBar DongleLightBarRecord();
void SetDongleLightBarRecord(const DongleLightBar &record);
DongleIndicatorLeds DongleIndicatorLedsRecord();
void SetDongleIndicatorLedsRecord(const DongleIndicatorLeds &record);

// --- currentDevicePath: the opened device's HID path, first argument of
// every per-device library call. Held by value; each call uses its own copy.
// Empty at start; the Worker sets its placeholder, the device-page
// enumeration the real path.

QByteArray CurrentDevicePath();
void SetCurrentDevicePath(const QByteArray &path);

// --- cache file names (the per-device image cache)

QString SelectedCacheName(); // of the selected device, for reading
void SetSelectedCacheName(const QString &name);
QString DumpCacheName();     // of the device whose last full dump arrived, for saving
void SetDumpCacheName(const QString &name);

// --- buffers the library fills; each belongs to one thread, so no lock

extern OnlineAddressReport workerOnlineAddressBuffer; // GUI thread: device-page classification
extern BatteryStatus batteryStatusBuffer;             // report thread: battery report
extern DeviceStatusChange statusChangeBuffer;         // report thread: status-changed report
extern QList<int> resetKeptKeySequences;              // report thread: factory-reset scratch list

// --- the Worker and its timers

extern std::atomic<Worker *> workerThread;  // null until the button page builds the one Worker
extern ProgramTimer *onlineCheckTimer;      // GUI thread only; created by the Worker
// Started by the Worker's constructor before any report can arrive; from
// then on only the report thread reads and restarts it.
extern ProgramElapsedTimer reloadTimer;
extern std::atomic<int> showBatteryValue;   // Option/ShowBatteryValue, read by the Worker

// --- flags (all false at start except onlineCheckEnabled)

extern std::atomic<bool> workerRunRequested;
extern std::atomic<bool> deviceOnline;
extern std::atomic<bool> lastOnlineState;
extern std::atomic<bool> flashDataReceived;
extern std::atomic<bool> forcedReload;
extern std::atomic<bool> workerRestartRequested;
extern std::atomic<bool> waitingForMouse;
extern std::atomic<int> devicePageActive;   // 1 while a device page is open
extern std::atomic<bool> onlineCheckEnabled; // true; cleared while a firmware upgrade runs
extern std::atomic<bool> settingsBusy;      // a reset, factory reset or import runs
// The pages take an imported configuration's image (its refresh and the
// settling after it): the macros arriving are the file's, not the mouse's.
// GUI thread only.
extern std::atomic<bool> importedImageArriving;

// Device guard flags: pages write only while deviceWritesEnabled; a page
// sets its ...Updating flag while it fills its widgets from an image.
extern std::atomic<bool> deviceWritesEnabled;
extern std::atomic<bool> sensorPageUpdating;
extern std::atomic<bool> lightPageUpdating;
extern std::atomic<bool> buttonPageUpdating;

// Each page's acknowledgement that it applied a full image.
extern std::atomic<bool> sensorPageRefreshed;
extern std::atomic<bool> lightPageRefreshed;
extern std::atomic<bool> buttonPageRefreshed;

extern std::atomic<bool> clearKeysAfterReset;
extern std::atomic<bool> skipReceiverReadOnce;
