#pragma once

// Control of the simulated world behind the device library, for tests and
// tools only; the program never includes this header.
//
// Where the world comes from, read on first use and after HidSim_Reset:
//   1. the JSON file named by the environment variable VELTRANE_SIM_WORLD;
//   2. <VELTRANE_PROGRAM_DIR>/usersetting/SimWorld.json;
//   3. usersetting/SimWorld.json beside the library file (the program folder);
//   4. the built-in default world (HidSim_BuiltInWorld): one wireless mouse,
//      CID 7, MID 25, on its 4K receiver (kind 1, VID 3A1F, PID 0F14), online.
// A file that exists but is not a valid world is refused with a warning and
// the next source is tried.
//
// The file the world came from is watched (in the application's thread, when
// there is an application object) until the world is reset or replaced,
// however it is saved: in place, or replaced by a file renamed over it or by
// deleting and creating it. An edit that is a valid world is merged into the running one: devices that
// are new arrive, devices no longer listed leave, and for the others only
// "plugged" (receiver), "cabled" and "on" (mouse) follow the file, with the
// hot-plug calls that HidSim_SetPlugged and HidSim_SetMousePower make; every
// other state of a device that stays (flash, pairing, firmware) is kept. An
// edit that is not a valid world gets the same warning and changes nothing.
//
// World JSON: an object with two arrays, "receivers" and "mice"; unknown
// keys are errors.
//   receiver: "id" (text, required, unique among all devices),
//     "kind" (0, 4, 1 or 5; required), "vid", "pid" (four hexadecimal digits;
//     required), "cid", "mid" (0..255; default those of the mouse paired to
//     it, else 0), "path" (default "sim-hid/<VID>/<PID>/<id>"),
//     "firmware" (number or "0x0102" text; default 0x0100), "address" (six
//     hexadecimal digits; default derived from the id), "plugged" (default
//     true), "longRange" (true/false: has the feature and its state; absent
//     or null: no feature), "ledMode" (4K light mode 1..3, default 1),
//     "lightBar" (7 numbers, default [1,255,0,0,4,9,1]),
//     "indicatorLeds" (3 numbers, default [1,2,3]),
//     "pairing" ("succeed" (default), "fail" or "manual"; see below).
//   mouse: "id" (required), "cid", "mid" (required), "cableKind" (2 or 3,
//     default 2), "vid", "pid" (its cable identity; required), "cablePath"
//     (default "sim-hid/<VID>/<PID>/<id>"), "receiver" (id of the receiver it
//     is paired to; a receiver holds one mouse), "address" (default its
//     receiver's; must agree with it), "on" (default true), "cabled"
//     (default false; a mouse off its cable with no receiver reaching it
//     answers nowhere until it is paired), "firmware"
//     (default 0x0100), "battery" (0..100, default 100), "charging" (default
//     false), "profile" (0..3, default 0).
//
// Pairing. UsbServer_EnterDonglePairOnlyCid answers status 1. With
// "succeed", each status read looks for a mouse of that CID that is switched
// on and off its cable, preferring the one already paired to the receiver,
// then one that no present receiver reaches; found: status 3 and the mouse is
// paired (it takes the receiver's address); none after 10 reads: status 2.
// "fail": the first status read answers 2. "manual": status 1 until
// HidSim_SettlePairing.
//
// Flash. What a device keeps over a power cycle is kept in
// <dir>/<device id>.flash (characters of the id other than ASCII letters,
// digits, "_" and "-" become "_"), <dir> being VELTRANE_SIM_FLASH_DIR or else
// <home>/AppData/Local/Veltrane/SimFlash (home = $HOME): a mouse's flash (the
// 6,912-byte dump), profile and firmware version; a receiver's firmware
// version and long-range mode. The world file's values of these are the
// factory state of a device whose file is missing. The file is written
// atomically on every change (a flashing's end included). Mouse file: 8 bytes
// "VLTFLASH", format 2, CID, MID, profile, CRC-32 of what follows the first
// 16 bytes (4 bytes, low byte first), the firmware version (2 bytes, low
// byte first), the dump; a file of format 1 (no firmware version, the
// checksum over the dump) is still read, with the world's firmware.
// Receiver file: 8 bytes "VLTRECVR", format 1, kind, CID, MID, firmware
// version (2 bytes, low byte first), long-range mode (0 or 1), 0, CRC-32 of
// those 16 bytes. A file that is missing, of another size, damaged or of
// another model is replaced by the factory state (with a warning for the
// last three); the world read on first use writes no file for that (the
// device's next change does), HidSim_LoadWorld* and a device added by an
// edit of the world file do.
//
// Threads: every function here is safe from any thread. HidSim_Reset and
// HidSim_WaitIdle wait for the report thread; never call them from inside a
// library callback, nor while a callback waits for the calling thread.

#if !defined(HIDUSB_BUILDING) && !defined(HIDUSB_CONTROL_API)
#error "HIDUsbControl.h is for the library and the test support library only"
#endif

#include "HIDUsbExport.h"
#include "HIDUsbTypes.h"

#include <stdbool.h>
#include <stdint.h>

// One line of the call log: every call of the 45 functions, and every
// callback the library makes ("ReportCallback", "UsbChangedCallback"), from
// the first call of a function of this interface on (the program, which never
// calls one, keeps no log).
struct HidSimCall {
    uint64_t sequence;  // increasing over the process
    uint64_t threadId;  // as HidSim_ThreadId gives it on the calling thread
    char function[48];
    char path[192];      // the path argument; for UsbServer_*, ProtocolDataUpdate and
                         // ReportCallback the connection's path; else empty
    char arguments[192]; // "name=value" pairs separated by blanks
};

// What the simulated user does on a mouse; each makes the mouse send a
// status-changed report (event 10) with the flag named.
enum HidSimAction {
    HidSimDpiButton = 1,      // next DPI level within the level count; flag 0
    HidSimReportRateSwitch,   // next report rate the link allows; flag 1
    HidSimProfileButton,      // next on-board profile 0..3; flag 2 (full reload)
    HidSimDpiLightButton,     // DPI-indicator light on/off; flag 3
    HidSimLightButton,        // mouse light: off -> mode 1 -> ... -> mode 6 -> off; flag 5
};

// How HidSim_SetBattery tells the program.
enum HidSimNotify {
    HidSimSilent = 0,
    HidSimStatusChanged = 1,  // event 10 with flag 6
    HidSimBatteryReport = 2,  // event 4 with the new values
};

// Back to the state of a fresh process: the connection closed, the hot-plug
// callback removed, running flashings ended without further packets, logs,
// faults, latencies and identity delays cleared, the
// world read again from its source on first use (flash files are kept).
// Waits for a running report callback to finish.
HIDUSB_API void HidSim_Reset(void);
// Replaces the world (a restart of every device: what it keeps read from its
// file).
// On error returns false, keeps the old world and writes a message into error.
HIDUSB_API bool HidSim_LoadWorld(const char *json, char *error, int errorSize);
HIDUSB_API bool HidSim_LoadWorldFile(const char *filePath, char *error, int errorSize);
// The built-in default world as JSON text.
HIDUSB_API const char *HidSim_BuiltInWorld(void);
// The HID path of a receiver or of a mouse's cable (valid for the life of
// the process); null for an unknown id.
HIDUSB_API const char *HidSim_DevicePath(const char *deviceId);

// Plug a receiver in or out, or a mouse's cable.
HIDUSB_API bool HidSim_SetPlugged(const char *deviceId, bool plugged);
// Switch a mouse on or off.
HIDUSB_API bool HidSim_SetMousePower(const char *mouseId, bool on);
// One HidSimAction; false for a mouse that is off or unknown.
HIDUSB_API bool HidSim_MouseAction(const char *mouseId, int action);
HIDUSB_API bool HidSim_SetBattery(const char *mouseId, int level, bool charging, int notify);
// The user changes the 4K receiver's light mode: event 21.
HIDUSB_API bool HidSim_SetReceiverLedMode(const char *receiverId, int ledMode);
// The receiver's three light records, for HidSim_SetReceiverRecordByte.
enum HidSimReceiverRecord {
    HidSimRecordRgb = 0,           // DongleRGB, 10 bytes (byte 0 the 4K indication mode)
    HidSimRecordLightBar = 1,      // DongleLightBar, 7 bytes
    HidSimRecordIndicatorLeds = 2, // DongleIndicatorLeds, 3 bytes
};
// Any byte (0..255, unchecked, unlike the world file) of one of a receiver's
// records, as if the receiver changed it by itself: event 21 with its
// DongleRGB record follows. False for an unknown receiver, record, offset or
// a value outside 0..255.
HIDUSB_API bool HidSim_SetReceiverRecordByte(const char *receiverId, int record, int offset, int value);
// The receiver's long-range mode changes by itself: event 23 when it goes off.
HIDUSB_API bool HidSim_SetLongRange(const char *receiverId, bool on);
// Ends a receiver's pairing: with mouseId the mouse is paired (status 3),
// with null the pairing fails (status 2); sent as event 6.
HIDUSB_API bool HidSim_SettlePairing(const char *receiverId, const char *mouseId);

// The next count calls of a function fail: a bool function answers false
// and changes nothing; a UsbServer_* request is taken, changes nothing, and
// a read among them answers with status 1 and no data. function is one of
// the 45 names; false for a name that cannot fail.
HIDUSB_API bool HidSim_FailNext(const char *function, int count);
// How a scripted reply of the raw exchange (UsbFinderC_ReadWriteDeviceData)
// differs from the true one.
enum HidSimRawReply {
    HidSimRawReplyTrue = 0,          // the echo with its checksum
    HidSimRawReplyWrongChecksum = 1, // the echo, its last byte one off the checksum
    HidSimRawReplyWrongByte2 = 2,    // byte 2 inverted, the checksum valid for it
};
// The next count exchanges that get through answer as replies[0], replies[1],
// ... say (HidSimRawReply values); later ones answer truly again. Replaces
// an earlier script; count 0 clears it. An exchange refused through
// HidSim_FailNext takes no entry. False for a value outside HidSimRawReply.
HIDUSB_API bool HidSim_ScriptRawReplies(const int *replies, int count);
// Wait before each report is delivered.
HIDUSB_API void HidSim_SetReportLatency(int milliseconds);
// The next count identity requests for this device answer all zero.
HIDUSB_API bool HidSim_SetIdentityDelay(const char *deviceId, int count);
// The next count searches (UsbFinderC_FindHidDevicesBy*) list every present
// device of the ids, with *count saying so, however few paths were asked for.
HIDUSB_API void HidSim_ReportMorePaths(int count);

// Firmware flashing (see UsbUpgrade_Start). A device in boot mode is absent
// from the enumeration; taking it out of boot mode makes it reappear.
HIDUSB_API bool HidSim_SetBootMode(const char *deviceId, bool bootMode);
// The device's firmware version and whether it is in boot mode; false for an
// unknown id.
HIDUSB_API bool HidSim_GetFirmware(const char *deviceId, int *version, bool *bootMode);
// The next flashing of this device fails when it reaches percent (no progress
// packet of that percent or later; the device stays in boot mode). -1 clears.
HIDUSB_API bool HidSim_FailUpgradeAt(const char *deviceId, int percent);
// The same, with the device unplugged (receiver) or off its cable (mouse)
// at that moment, before the end packet.
HIDUSB_API bool HidSim_UnplugDuringUpgrade(const char *deviceId, int percent);
// The next count starts aimed at this device are refused (false, no packet).
// HidSim_FailNext("UsbUpgrade_Start", n) refuses the next n starts of any.
HIDUSB_API bool HidSim_RefuseUpgrade(const char *deviceId, int count);
// While set, UsbUpgrade_Start returns only after the flashing's end packet
// has been delivered.
HIDUSB_API void HidSim_SetUpgradeFinishAtOnce(bool atOnce);
// Wait before each upgrade packet.
HIDUSB_API void HidSim_SetUpgradeLatency(int milliseconds);

// Copies the mouse's flash (up to size bytes of the dump); returns the bytes
// copied, -1 for an unknown mouse.
HIDUSB_API int HidSim_ReadFlash(const char *mouseId, unsigned char *buffer, int size);
// The bytes the image's 32 records take in the dump's record area; the image
// fits when this is at most HidDumpRecordAreaSize.
HIDUSB_API int HidSim_RecordAreaBytes(const FlashDataMap *image);

HIDUSB_API int HidSim_CallCount(void);
HIDUSB_API bool HidSim_GetCall(int index, HidSimCall *call);
HIDUSB_API void HidSim_ClearCalls(void);
HIDUSB_API uint64_t HidSim_ThreadId(void);
// Waits until no report is queued or being delivered, no queued request
// can be answered and no flashing runs; false on time-out.
HIDUSB_API bool HidSim_WaitIdle(int timeoutMilliseconds);
