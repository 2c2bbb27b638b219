#pragma once

// The device library: 45 plain C functions. Here they are backed by a
// simulated world of receivers and mice (see HIDUsbControl.h); the program
// reaches that world only through these functions.
//
// Paths. Every per-device call takes the device's HID path as a
// zero-terminated 8-bit text. The finder returns path texts that stay valid
// for the life of the process. A null, empty or unknown path names no
// device: the call answers false / 0 / offline and fills nothing.
//
// Threads. Every function may be called from any thread, also from inside a
// callback. None waits for a callback or for the report thread; no library
// lock is held while a callback runs.
//
// Report connection. UsbServerC_Start opens the one connection. Each
// UsbServer_* request only queues and returns at once; the answer arrives
// later through the report callback, on the library's report thread, one
// report at a time, answers to the requests for one device in request order.
// A request that needs the mouse waits while the mouse does not answer and
// is answered when it comes back; at most 256 requests wait, later ones are
// refused (false) with a warning.
//
// Report header (HidReportHeaderSize bytes, passed as the callback's first
// two arguments):
//   byte 0  HidReportId (0x5A)
//   byte 1  event, one of HidReportEvent
//   byte 2  sequence number of the report on this connection, low 8 bits
//   byte 3  status: 0 success, 1 the device failed the request
//   byte 4  read address of a DataRead report, otherwise 0
//   byte 5  data length, low byte
//   byte 6  data length, high byte
//   byte 7  reserved, 0
// The data pointer is never null (also for length 0) and is valid only for
// the duration of the call.
//
// Reports and their data:
//   event 4  Battery          2 bytes: level in percent, flags (bit 0 charging, bit 1 full)
//   event 6  PairingStatus    4 bytes: status (0 idle, 1 pairing, 2 failed, 3 succeeded),
//                             then the pairing address (3 bytes, 0 unless succeeded)
//   event 8  DataRead         by address and length:
//              0x00, 6912 bytes  the whole flash dump (UsbServer_ReadAllFlashData)
//              0x00, 1 byte      report-rate code (UsbServer_ReadReportRate)
//              0x04, 1 byte      current DPI level, 0-based (UsbServer_ReadCurrentDPI)
//              0x4C, 8 bytes     DPI-indicator light block (UsbServer_ReadDPILed)
//              0xA0, 9 bytes     mouse light block (UsbServer_ReadLedBar)
//   event 9  SettingsCleared  1 byte, 0: the mouse is back at its factory values
//   event 10 StatusChanged    1 byte: bit n set = flag byte n of DeviceStatusChange
//   event 14 ProfileInfo      1 byte: the on-board profile index 0..3
//   event 18 Version          2 bytes: the mouse firmware version, low byte first
//   event 21 ReceiverLight    10 bytes: the receiver's DongleRGB record
//   event 23 LongRangeOff     10 bytes: 0 (mode off), the receiver address (3 bytes), 6 zero bytes
// A failed read (see HidSim_FailNext) answers with status 1 and no data.
//
// Flash dump (HidDumpSize = 6912 bytes; an answer to a read of address A and
// length L is bytes A..A+L-1 of it):
//   0x000-0x02F  general block: image bytes 0x00-0x2F, except that image
//                bytes 0x02 (current DPI level) and 0x04 (fast-click flags)
//                trade places, so the current level sits at address 0x04
//   0x030-0x04B  reserved, 0
//   0x04C-0x053  DPI-indicator block: on, mode, brightness, speed, 4 reserved
//   0x054-0x083  the eight DPI levels: image bytes 0x30-0x5F
//   0x084-0x09F  reserved, 0
//   0x0A0-0x0A8  mouse light block: on, mode, red, green, blue, brightness,
//                speed, 2 reserved
//   0x0A9-0x0AF  reserved, 0
//   0x0B0-0x0DF  the sixteen button bindings: image bytes 0x6B-0x9A
//   0x0E0        image byte 0x9B
//   0x0E1-0x0FF  reserved, 0
//   0x100-0x1AFF record area (HidDumpRecordAreaSize = 6656 bytes): the
//                sixteen 52-byte key sequences (image 0x9C + 52 n), then the
//                sixteen 592-byte macro records (image 0x3DC + 592 n), each
//                stored as its trimmed length L (16 bits, low byte first)
//                followed by its first L bytes, L being the record's size
//                without its trailing zero bytes. Bytes after the last
//                record are 0.
//
// Fit rule. An image fits the dump when 32 x 2 + (sum of the 32 trimmed
// lengths) <= 6656. A macro record as the program writes it (zero after its
// last event) with n events takes at most 2 + 32 + 8 n bytes, a key sequence
// of k keys at most 2 + 4 + 16 k. With sixteen full three-key sequences the
// sixteen macros share 5760 bytes: sixteen macros of 41 events fit, 42 do
// not. ProtocolDataUpdate refuses an image that does not fit (result false,
// flash unchanged), so every image the mouse holds comes back unchanged from
// UsbServer_ReadAllFlashData + ProtocolDataParser, and parse, update, parse
// is a fixed point.

#include "HIDUsbExport.h"
#include "HIDUsbTypes.h"

#include <stdbool.h>
#include <stdint.h>

// HIDUSB_API gives every function C linkage.

enum {
    HidReportId = 0x5A,
    HidReportHeaderSize = 8,
    HidDumpSize = 6912,
    HidDumpRecordAreaOffset = 0x100,
    HidDumpRecordAreaSize = HidDumpSize - HidDumpRecordAreaOffset,
    HidOnlineAddressReportLength = 10, // bytes UsbFinderC_GetDeviceOnLineWithUsbAddress writes
};

enum HidReportEvent {
    HidEventBattery = 4,
    HidEventPairingStatus = 6,
    HidEventDataRead = 8,
    HidEventSettingsCleared = 9,
    HidEventStatusChanged = 10,
    HidEventProfileInfo = 14,
    HidEventVersion = 18,
    HidEventReceiverLight = 21,
    HidEventLongRangeOff = 23,
};

enum HidReadAddress {
    HidAddressFlash = 0x00,       // with 6912 bytes
    HidAddressReportRate = 0x00,  // with 1 byte
    HidAddressCurrentDpi = 0x04,
    HidAddressDpiLed = 0x4C,
    HidAddressMouseLight = 0xA0,
};

enum HidPairingStatus {
    HidPairingIdle = 0,
    HidPairingBusy = 1,
    HidPairingFailed = 2,
    HidPairingSucceeded = 3,
};

// The report callback, given to UsbServerC_Start; also the pairing callback.
typedef void (*UsbReportCallback)(const unsigned char *header, int headerLength,
                                  const unsigned char *data, int dataLength);
// The hot-plug callback, given to StartUsbChanged.
typedef void (*UsbChangedCallback)(void);
// The upgrade callback, given to UsbUpgrade_Start.
typedef void (*UpgradeCallback)(const UpgradePacket *packet);

// ---- Finding devices -------------------------------------------------------

// The HID paths of the present devices with this vendor and product id (texts
// of hexadecimal digits, case ignored, "0x" allowed). On entry *count is the
// most paths the caller takes; on return the number of paths in the array,
// never more than *count or maxCount. interfaceNumber is accepted and
// ignored (the simulated devices have one interface). Never returns null.
HIDUSB_API const char *const *UsbFinderC_FindHidDevicesByDeviceId(const char *vid, const char *pid,
                                                                   int interfaceNumber, int maxCount,
                                                                   int *count);
// The same with the default interface and no limit besides *count.
HIDUSB_API const char *const *UsbFinderC_FindHidDevicesByDefaultDeviceId(const char *vid, const char *pid,
                                                                          int *count);
// CID, MID and kind of the device. A receiver gives its own identity and a
// kind of 0, 4, 1 or 5; a mouse on its cable its identity and its cable kind
// (2 or 3). All 0 for a path that names no device, and for the first k
// requests after HidSim_SetIdentityDelay. index is accepted and ignored.
HIDUSB_API DeviceIdentity UsbFinderC_GetDeviceInfo(const char *path, int index);
// True while the mouse answers through this path: behind a receiver, the
// mouse paired to it while it is switched on and not on its cable; on a
// cable path, the mouse while it is switched on.
HIDUSB_API bool UsbFinderC_GetDeviceOnLine(const char *path);
// Writes bytes 0..9 of the report (nothing beyond): byte 0 HidReportId,
// byte 1 the device's kind, bytes 2-5 0, byte 6 1 while the mouse answers
// (else 0), bytes 7-9 the pairing address: a receiver's own address, which
// the mouse paired to it shares; a mouse on its cable gives the address of
// its receiver (0 when it has none). False, buffer untouched, for a path
// that names no present device.
HIDUSB_API bool UsbFinderC_GetDeviceOnLineWithUsbAddress(const char *path, OnlineAddressReport *report);
// Fills all 12 bytes: size 12, vendor id, product id, the device's firmware
// version (a receiver's own, a cabled mouse's own), reserved 0.
HIDUSB_API bool UsbFinderC_GetUsbDeviceAttribute(const char *path, HIDD_ATTRIBUTES *attributes);
// The firmware version of the mouse behind the path (major in bits 8 and up,
// minor in the low byte). While the mouse does not answer: the version it
// last gave through this path, else 0.
HIDUSB_API int UsbFinderC_GetVersion(const char *path);
// A receiver's own firmware version. False (version untouched) for any
// other path.
HIDUSB_API bool UsbFinderC_GetSlaveVersion(const char *path, int *version);

// ---- Receiver records (the receiver answers whether or not its mouse does) --

// The 4K receiver's (kind 1) light record; false for every other device.
HIDUSB_API bool UsbFinderC_Get4KDongleRGBValue(const char *path, DongleRGB *record);
// Stores the record; refused (false) unless ledMode is 1, 2 or 3.
HIDUSB_API bool UsbFinderC_Set4KDongleRGB(const char *path, const DongleRGB *record);
// Any receiver's light bar; false for a mouse path.
HIDUSB_API bool UsbFinderC_GetDongleRGBBarMode(const char *path, DongleLightBar *record);
// Refused unless mode <= 6, speed <= 9, brightness <= 9 and on <= 1.
HIDUSB_API bool UsbFinderC_SetDongleRGBBarMode(const char *path, const DongleLightBar *record);
// The three indicator-LED codes (3 bytes, a DongleIndicatorLeds).
HIDUSB_API bool UsbFinderC_GetDongleIndicatorLed(const char *path, unsigned char *record);
// Refused unless every code is 0..3.
HIDUSB_API bool UsbFinderC_SetDongleIndicatorLed(const char *path, const unsigned char *record);
// Writes 1 or 0 for a receiver with long-range mode; leaves *mode as it is
// (and answers false) for every device without the feature.
HIDUSB_API bool UsbFinderC_GetLongRangeMode(const char *path, unsigned char *mode);
// on: 1 on, 0 off. False for a device without the feature.
HIDUSB_API bool UsbFinderC_SetLongRangeMode(const char *path, int on);

// ---- Raw device access (only dormant program code calls these) ------------

// Gives the mouse on its cable at path the 3-byte pairing address.
HIDUSB_API bool UsbFinderC_SetDongleIDToMouse(const char *path, const unsigned char *address);
// Selects the device for UsbFinderC_ReadWriteDeviceData.
HIDUSB_API bool UsbFinderC_OpenDevice(const char *path);
// Sends a raw report of length bytes to the opened device and reads its
// reply of the same length. The simulated devices echo bytes 0..length-2
// and end the reply with the checksum (0x55 - sum of the other bytes) & 0xFF;
// a test may script wrong replies (HidSim_ScriptRawReplies).
HIDUSB_API bool UsbFinderC_ReadWriteDeviceData(const unsigned char *report, unsigned char *reply, int length);

// ---- Report connection -----------------------------------------------------

// Opens the one report connection on path with callback as the one report
// callback. On the path already open only the callback is replaced and the
// queued requests and answers are kept; on another path the earlier
// connection's queue is dropped. reportPath is accepted and ignored (the
// simulated devices report on the path they are reached by). Returns whether
// the path names a present device; the connection is opened either way.
HIDUSB_API bool UsbServerC_Start(const char *path, const char *reportPath, UsbReportCallback callback);
// Closes the connection and drops its queue. Idempotent; never waits for a
// running callback; once it returns no callback of the closed connection
// starts.
HIDUSB_API void UsbServer_Exit(void);

// Requests on the open connection. Each answers at once: true when queued,
// false without a connection. Mouse requests wait for the mouse; the two
// pairing requests need a receiver path and answer whether or not a mouse
// does.
HIDUSB_API bool UsbServer_SetPCDriverStatus(int status);           // no answer
HIDUSB_API bool UsbServer_SetBatteryOptimizeEnable(int enable);    // no answer
HIDUSB_API bool UsbServer_SetCurrentConfig(int profile);           // 0..3; no answer
HIDUSB_API bool UsbServer_SetClearSetting(void);                   // factory values, event 9
HIDUSB_API bool UsbServer_ReadAllFlashData(void);                  // event 8, 0x00, 6912
HIDUSB_API bool UsbServer_ReadReportRate(void);                    // event 8, 0x00, 1
HIDUSB_API bool UsbServer_ReadCurrentDPI(void);                    // event 8, 0x04, 1
HIDUSB_API bool UsbServer_ReadDPILed(void);                        // event 8, 0x4C, 8
HIDUSB_API bool UsbServer_ReadLedBar(void);                        // event 8, 0xA0, 9
HIDUSB_API bool UsbServer_ReadBatteryLevel(void);                  // event 4, 2
HIDUSB_API bool UsbServer_ReadVersion(void);                       // event 18, 2
HIDUSB_API bool UsbServer_ReadConfig(void);                        // event 14, 1
// Puts the receiver into pairing for mice of this customer id: event 6 with
// status 1. The outcome comes with the following status reads.
HIDUSB_API bool UsbServer_EnterDonglePairOnlyCid(int cid);
HIDUSB_API bool UsbServer_ReadDonglePairStatus(void);              // event 6, 4

// ---- The image ----------------------------------------------------------------

// Fills all FlashDataMapSize bytes of image from a HidDumpSize-byte dump.
// False when the record area is damaged: the records from the damaged one
// on are then zero.
HIDUSB_API bool ProtocolDataParser(const unsigned char *dump, FlashDataMap *image);
// Brings the mouse of the open connection in line with the whole image.
// False, and the mouse unchanged, without a connection, while the mouse does
// not answer, or when the image does not fit the dump (fit rule above).
// Never causes a status-changed report.
HIDUSB_API bool ProtocolDataUpdate(const FlashDataMap *image);

// Decoders. Each writes only its own bytes of target; data must hold at
// least the bytes given.
// DPI-indicator block (reads 4 bytes; the answer carries 8) -> 4 bytes:
// mode, brightness, speed, on (image 0x60..0x63).
HIDUSB_API void BufferToDPILed(const unsigned char *data, unsigned char *target);
// Mouse light block (reads 7 bytes; the answer carries 9) -> 7 bytes: mode,
// red, green, blue, speed, brightness, on (image 0x64..0x6A).
HIDUSB_API void BufferToLedBar(const unsigned char *data, unsigned char *target);
// Battery report (reads 2 bytes) -> level and charging (0 or 1); the two
// reserved bytes are left alone.
HIDUSB_API void GetDeviceBatteryStatus(const unsigned char *data, BatteryStatus *status);
// Status-changed report (reads 1 byte) -> all seven flag bytes, 0 or 1.
HIDUSB_API void GetDeviceStatusChanged(const unsigned char *data, DeviceStatusChange *status);

// ---- Hot-plug ---------------------------------------------------------------

// Installs the one hot-plug callback, replacing the previous one. It is
// called once synchronously, inside this call, and then after every arrival
// or removal of a device, posted to the thread that called StartUsbChanged
// (which must run a Qt event loop: the GUI thread). Several changes before
// the posted call runs give one call. A posted call never reaches a callback
// that has been replaced or stopped since. A null callback removes the
// registration (result false). interval is accepted and ignored.
HIDUSB_API bool StartUsbChanged(UsbChangedCallback callback, int interval);
// No hot-plug call after this returns.
HIDUSB_API void StopUsbChanged(void);

// ---- Firmware upgrade -----------------------------------------------------
//
// The image is the whole firmware file. Its first 728 bytes are the header:
// version (32 bits at 0x10, low byte first), image type at 0x14 (210 mouse,
// 211 receiver), CID at 0x15, MID at 0x16. A device accepts an image of its
// own type and model. A mouse is flashed over its cable.
//
// Boot mode. A device that runs its boot loader (a flashing began on it, or
// one failed) is absent from the normal enumeration and answers no other
// call; only these two find it. It keeps its boot mode over being unplugged.

// Always writes *count (when count is not null): the number of attached
// boot-mode devices that accept the image; 0 for an image shorter than its
// header or of another type.
HIDUSB_API bool UsbUpgradeC_FindBootDevices(const unsigned char *image, int length, int *count);
// Flashes the image in the background: returns at once; true when a flashing
// began. The target is the one boot-mode device that accepts the image, else
// the one normal device that does; none or several, an image shorter than its
// header, a null callback or a flashing still running: false, no packet. The
// library keeps its own copy of the image. The target enters boot mode at
// once. From a library thread the callback then gets progress packets (kind
// 1: 0, 10, ... 100 percent) and one end packet (kind 2, value 1 success,
// 0 failure). On success the device has the image's version and is back in
// the normal enumeration before the end packet; on failure (also when it is
// unplugged meanwhile) it stays in boot mode. The library is idle before the
// end packet: a start from inside the end callback is taken. timeout is
// accepted and ignored.
HIDUSB_API bool UsbUpgrade_Start(const unsigned char *image, int length, UpgradeCallback callback, int timeout);
