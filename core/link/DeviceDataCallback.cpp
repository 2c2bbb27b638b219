#include "core/link/DeviceDataCallback.h"

#include "core/files/ConfigIniStore.h"
#include "core/device/DeviceGlobals.h"
#include "core/files/DeviceImageCache.h"
#include "core/device/DeviceWriters.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"
#include "core/upgrade/UpgradeRecords.h"
#include "platform/hidusb/HIDUsb.h"

namespace {

// The reports this callback handles (header byte 1).
enum ReportEvent {
    Battery = 4,
    DataRead = 8,
    SettingsCleared = 9,
    StatusChanged = 10,
    ProfileInfo = 14,
    Version = 18,
    ReceiverLight = 21,
    LongRangeOff = 23,
};

enum {
    eventByte = 1,
    statusByte = 3,
    readAddressByte = 4,
};

enum {
    fullDumpLength = HidDumpSize,
    dpiLedBlockLength = 8,
    mouseLightBlockLength = 9,
    batteryReportLength = 2,
    statusChangedReportLength = 1,
    longRangeOffReportLength = 10,
    dpiLedImageOffset = 0x60,
    mouseLightImageOffset = 0x64,
    // Preset before the long-range read: a receiver without the feature
    // leaves it as it is.
    longRangeUnknown = 0x73,
};


unsigned char *ImageBytes(FlashDataMap &image)
{
    return reinterpret_cast<unsigned char *>(&image);
}

void ReadReceiverModes(const DeviceAllInfo &selected)
{
    const QByteArray path = selected.path.toLatin1();
    PostMsg *hub = PostMsg::GetInstance();
    if (HasIndicationLight(selected)) {
        DongleRGB record = DongleRgb();
        UsbFinderC_Get4KDongleRGBValue(path.constData(), &record);
        SetDongleRgb(record);
        if (record.ledMode != 0)
            hub->EmitSigRGBValue(&record);
    }
    unsigned char mode = longRangeUnknown;
    UsbFinderC_GetLongRangeMode(path.constData(), &mode);
    if (mode != longRangeUnknown && mode != 0)
        hub->EmitSigLongRangeMode(true);
}

// After a factory reset the mouse keeps the key sequences and macros it had;
// the model's defaults have none, except for the buttons whose default is a
// key sequence (listed in resetKeptKeySequences).
void ListKeptKeySequences(const DeviceAllInfo &selected)
{
    const ProductModel model(selected.driveIndex);
    for (int button = 0; button < ButtonSlots; ++button) {
        if (model.DefaultIsKeySequence(button))
            resetKeptKeySequences.append(button);
    }
}

void ClearKeysAfterReset(FlashDataMap &image)
{
    for (int button = 0; button < ButtonSlots; ++button) {
        if (!resetKeptKeySequences.contains(button))
            image.keySequences[button] = KeySequence();
        image.macroRecords[button] = MacroRecord();
    }
}

void FullDump(const unsigned char *data)
{
    {
        ImageLock lock;
        lock.Image() = FlashDataMap();
        ProtocolDataParser(data, &lock.Image());
    }
    const DeviceAllInfo selected = SelectedDevice();
    SetDumpCacheName(DeviceCacheName(selected.cid, selected.mid));

    UsbServer_ReadDPILed();
    UsbServer_ReadBatteryLevel();
    UsbServer_ReadVersion();
    UsbServer_ReadConfig();

    PostMsg *hub = PostMsg::GetInstance();
    hub->EmitSigIsUsb(selected.wired, true);

    // The receiver's modes were just set from the model's defaults.
    if (!skipReceiverReadOnce.exchange(false))
        ReadReceiverModes(selected);

    const bool clearKeys = clearKeysAfterReset.exchange(false);
    if (clearKeys)
        ListKeptKeySequences(selected);
    FlashDataMap copy;
    {
        ImageLock lock;
        // A refused update of the cleared records is taken back: the pages
        // then show the key sequences and macros the mouse still holds.
        if (clearKeys)
            (void)ChangeDeviceImage(ClearKeysAfterReset);
        else
            ProtocolDataUpdate(&lock.Image());
        copy = lock.Image();
    }
    resetKeptKeySequences.clear();

    lightPageRefreshed = false;
    sensorPageRefreshed = false;
    buttonPageRefreshed = false;
    hub->EmitSigUpDataLightUIButton(copy);
    hub->EmitSigUpDataLightLight(copy);
    hub->EmitSigUpDataLightSensor(copy);
    hub->EmitSigForm();

    flashDataReceived = true;
    workerRunRequested = false;
}

// Decodes a light block into the image at offset; returns a copy of the
// image. Nothing is sent back: the mouse just reported these values.
FlashDataMap DecodeIntoImage(void (*decode)(const unsigned char *, unsigned char *), const unsigned char *data,
                             int offset)
{
    ImageLock lock;
    decode(data, ImageBytes(lock.Image()) + offset);
    return lock.Image();
}

void DataReadReport(int address, const unsigned char *data, int length)
{
    PostMsg *hub = PostMsg::GetInstance();
    if (address == HidAddressFlash && length == fullDumpLength) {
        FullDump(data);
    } else if (address == HidAddressReportRate && length == 1) {
        ImageLock().Image().reportRate = data[0];
        hub->EmitSigUpDataReportRate(data[0]);
        // The value came from the mouse: a refused echo leaves nothing to undo.
        (void)SendDeviceImageUnchecked();
    } else if (address == HidAddressCurrentDpi && length == 1) {
        ImageLock().Image().currentDpiLevel = data[0];
        hub->EmitSigUpDataDPI(data[0]);
        // The value came from the mouse: a refused echo leaves nothing to undo.
        (void)SendDeviceImageUnchecked();
    } else if (address == HidAddressDpiLed && length == dpiLedBlockLength) {
        hub->EmitSigUpDataDPILed(DecodeIntoImage(BufferToDPILed, data, dpiLedImageOffset));
    } else if (address == HidAddressMouseLight && length == mouseLightBlockLength) {
        hub->EmitSigUpDataLightLight(DecodeIntoImage(BufferToLedBar, data, mouseLightImageOffset));
    }
}

void BatteryReport(const unsigned char *data)
{
    GetDeviceBatteryStatus(data, &batteryStatusBuffer);
    PostMsg::GetInstance()->EmitSigBattery(batteryStatusBuffer.charging != 0, batteryStatusBuffer.level,
                                           showBatteryValue == 1);
}

// Sets the model's receiver defaults the factory reset does not reach, and
// reads the reset image.
void SettingsClearedReport()
{
    UsbServer_SetBatteryOptimizeEnable(1);
    const DeviceAllInfo selected = SelectedDevice();
    const ProductModel model(selected.driveIndex);
    // A missing item means the model has no default for it.
    const QString longRangeDefault = model.LongRangeEntry();
    const QString indicationDefault = model.IndicationModeEntry();
    const QByteArray path = selected.path.toLatin1();
    PostMsg *hub = PostMsg::GetInstance();

    const int indicationMode = indicationDefault.toInt();
    if (indicationMode > 0 && HasIndicationLight(selected)) {
        DongleRGB record = SetDongleLedMode(quint8(indicationMode));
        UsbFinderC_Set4KDongleRGB(path.constData(), &record);
        if (record.ledMode != 0)
            hub->EmitSigRGBValue(&record);
    }

    // Any other value ("-1") hides the feature.
    if (longRangeDefault == QLatin1String("0") || longRangeDefault == QLatin1String("1")) {
        const bool on = longRangeDefault == QLatin1String("1");
        UsbFinderC_SetLongRangeMode(path.constData(), on);
        hub->EmitSigLongRangeMode(on);
    }

    // Set before the request; its answer comes on this thread, after return.
    clearKeysAfterReset = true;
    skipReceiverReadOnce = true;
    UsbServer_ReadAllFlashData();
}

void StatusChangedReport(const unsigned char *data)
{
    GetDeviceStatusChanged(data, &statusChangeBuffer);
    const DeviceStatusChange &changed = statusChangeBuffer;
    if (changed.currentDpiLevel)
        UsbServer_ReadCurrentDPI();
    if (changed.reportRate)
        UsbServer_ReadReportRate();
    if (changed.battery)
        UsbServer_ReadBatteryLevel();
    if (changed.mouseLight)
        UsbServer_ReadLedBar();
    if (changed.dpiLight)
        UsbServer_ReadDPILed();
    // The Worker's online check restarts the handshake, which asks for a
    // new dump; the mouse may flag a reload often, we honour it once per
    // spacing.
    if (changed.fullReload && reloadTimer.elapsed() > reloadSpacingMs) {
        reloadTimer.restart();
        workerRestartRequested = true;
        forcedReload = true;
    }
}

void VersionReport()
{
    const DeviceAllInfo selected = SelectedDevice();
    const int version = UsbFinderC_GetVersion(selected.path.toLocal8Bit().constData());
    const QString text = VersionText(version);
    SetSelectedDeviceFirmwareVersion(text);
    PostMsg::GetInstance()->EmitSigSetver(0);
    // Not kept, the card opening compares with the version stored before; the
    // registry has warned, and the next version report writes it again.
    (void)UpgradeRecords::WriteMouseVersion(ProductModels::CidText(), ProductModel(selected.driveIndex).MidText(),
                                            text);
}

} // namespace

// Runs on the library's report thread.
void DeviceDataCallback(const unsigned char *header, int headerLength, const unsigned char *data, int dataLength)
{
    auto headerByte = [&](int index) { return index < headerLength ? int(header[index]) : 0; };
    const int event = headerByte(eventByte);
    const int status = headerByte(statusByte);
    PostMsg *hub = PostMsg::GetInstance();

    switch (event) {
    case Battery:
        if (dataLength >= batteryReportLength)
            BatteryReport(data);
        break;
    case DataRead:
        if (status == 0)
            DataReadReport(headerByte(readAddressByte), data, dataLength);
        break;
    case SettingsCleared:
        SettingsClearedReport();
        break;
    case StatusChanged:
        if (dataLength >= statusChangedReportLength)
            StatusChangedReport(data);
        break;
    case ProfileInfo:
        if (dataLength == 1)
            hub->EmitSigUpDataConfigUI(4, data[0], true);
        else
            hub->EmitSigUpDataConfigUI(0, 0, false);
        break;
    case Version:
        VersionReport();
        break;
    case ReceiverLight: {
        DongleRGB record = DongleRgb();
        hub->EmitSigRGBValue(&record);
        break;
    }
    case LongRangeOff:
        if (dataLength == longRangeOffReportLength)
            hub->EmitSigLongRangeMode(false);
        break;
    default:
        break;
    }
}
