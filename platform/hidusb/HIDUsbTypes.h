#pragma once

// Records the device library fills or takes. Byte layouts are fixed: the
// program reads them byte by byte, so every record is packed.

#include <stdint.h>

// The mouse's configuration image. The library treats it as FlashDataMapSize
// raw bytes; the program defines the fields (core/FlashDataMap.h).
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

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(DeviceIdentity) == 3, "DeviceIdentity is 3 bytes");
static_assert(sizeof(HIDD_ATTRIBUTES) == 12, "HIDD_ATTRIBUTES is 12 bytes");
static_assert(sizeof(OnlineAddressReport) >= 10, "OnlineAddressReport holds at least 10 bytes");
static_assert(sizeof(BatteryStatus) == 4, "BatteryStatus is 4 bytes");
static_assert(sizeof(DeviceStatusChange) == 7, "DeviceStatusChange is 7 bytes");
static_assert(sizeof(DongleRGB) == 10, "DongleRGB is 10 bytes");
#endif
