#pragma once

// Records the device library fills or takes. Byte layouts are fixed: the
// program reads them byte by byte, so every record is packed.

#include <stdint.h>

// The mouse's configuration image. The library treats it as FlashDataMapSize
// raw bytes; the program defines the fields (core/protocol/FlashDataMap.h).
struct FlashDataMap;
enum { FlashDataMapSize = 10460 };

#pragma pack(push, 1)

// Returned by value by UsbFinderC_GetDeviceInfo. cid and mid both 0: the
// device gave no identity (yet).
struct DeviceIdentity {
    uint8_t cid;
    uint8_t mid;
    uint8_t kind; // 0, 4, 1, 5: receivers of 1K, 2K, 4K, 8K; others: the mouse on its cable
};

// Filled by UsbFinderC_GetUsbDeviceAttribute. The program reads only the
// 16-bit version at byte 8.
struct HIDD_ATTRIBUTES {
    uint32_t size;
    uint16_t vendorId;
    uint16_t productId;
    uint16_t versionNumber;
    uint16_t reserved;
};

// Filled by UsbFinderC_GetDeviceOnLineWithUsbAddress: byte 6 is 1 when the
// mouse answers, bytes 7..9 the paired partner's address.
struct OnlineAddressReport {
    uint8_t bytes[16];
};

// Decoded by GetDeviceBatteryStatus: byte 0 level in percent, byte 1 charging.
struct BatteryStatus {
    uint8_t level;
    uint8_t charging;
    uint8_t reserved[2];
};

// Decoded by GetDeviceStatusChanged: one flag byte per value that changed.
struct DeviceStatusChange {
    uint8_t currentDpiLevel;
    uint8_t reportRate;
    uint8_t fullReload;
    uint8_t dpiLight;
    uint8_t unused;
    uint8_t mouseLight;
    uint8_t battery;
};

// The 4K receiver's light record. byte 0: indication mode 1, 2 or 3
// (0 = not read yet); bytes 1..9 belong to the library.
struct DongleRGB {
    uint8_t ledMode;
    uint8_t data[9];
};

// The receiver's light bar, read and written whole by
// UsbFinderC_GetDongleRGBBarMode / UsbFinderC_SetDongleRGBBarMode.
struct DongleLightBar {
    uint8_t mode;       // effect 0..6, 0 off
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t speed;      // 0..9
    uint8_t brightness; // 0..9
    uint8_t on;         // 1 when mode is not 0
};

// The receiver's three indicator LEDs, one function code each: 0 off,
// 1 signal quality, 2 battery level, 3 report rate. The two library calls
// take the record as a plain byte pointer.
struct DongleIndicatorLeds {
    uint8_t led[3];
};

// What UsbUpgrade_Start reports through its callback.
struct UpgradePacket {
    uint8_t reportType; // 7: upgrade report; other values are to be ignored
    uint8_t kind;       // 1 progress, 2 end
    uint8_t value;      // progress: percent; end: 1 success, other failure
};

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(DeviceIdentity) == 3, "DeviceIdentity is 3 bytes");
static_assert(sizeof(HIDD_ATTRIBUTES) == 12, "HIDD_ATTRIBUTES is 12 bytes");
static_assert(sizeof(OnlineAddressReport) >= 10, "OnlineAddressReport holds at least 10 bytes");
static_assert(sizeof(BatteryStatus) == 4, "BatteryStatus is 4 bytes");
static_assert(sizeof(DeviceStatusChange) == 7, "DeviceStatusChange is 7 bytes");
static_assert(sizeof(DongleRGB) == 10, "DongleRGB is 10 bytes");
static_assert(sizeof(DongleLightBar) == 7, "DongleLightBar is 7 bytes");
static_assert(sizeof(DongleIndicatorLeds) == 3, "DongleIndicatorLeds is 3 bytes");
static_assert(sizeof(UpgradePacket) == 3, "UpgradePacket is 3 bytes");
#endif
