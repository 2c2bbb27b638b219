#pragma once

// The one-field writers: the only road by which the pages change a setting of
// the opened mouse. Called on the GUI thread, never while the caller holds the
// image lock (they ask the library whether the mouse answers first; a call
// under the lock is refused with a warning).
//
// Every writer except SendDeviceImageUnchecked and SetFastClickBit:
//   1. asks UsbFinderC_GetDeviceOnLine about CurrentDevicePath();
//   2. offline: emits SigMouseOffLineo(0) unless a page is filling its
//      widgets (sensorPageUpdating, lightPageUpdating, buttonPageUpdating),
//      changes nothing and returns false;
//   3. online: under one hold of the image lock, stores its field, hands the
//      whole image to ProtocolDataUpdate and, when the library refuses it,
//      puts back the bytes it changed; returns the library's answer. A
//      refused update raises no offline notice: the caller puts its widget
//      back as for an offline mouse.
//
// A DPI level index (and a current level) is 0..7, a button index 0..15;
// anything else is refused before the online check: false, nothing changed,
// nothing emitted. Ints are stored as their low byte (-5 degrees as 0xFB).
// Records are copied; a null record pointer is refused like a bad index.
//
// Every answer is to be read: a caller puts its widget back on false, or says
// in one line why it goes on.

#include <QByteArray>

#include <functional>

#include "core/protocol/FlashDataMap.h"

// The online check and offline report alone: no change and no update.
[[nodiscard]] bool CheckDeviceOnline();
// Only the question: whether the device at path answers. Nothing reported.
[[nodiscard]] bool CheckDeviceOnline(const QByteArray &path);
// The same question about the opened device (CurrentDevicePath()).
[[nodiscard]] bool OpenedDeviceOnline();
// The offline notice a page raises itself: SigMouseOffLineo(0).
void ReportDeviceOffline();

[[nodiscard]] bool SetReportRate(int code);
[[nodiscard]] bool SetCurrentDpiLevel(int level);
[[nodiscard]] bool SetDpiLevelCount(int count);
// xCode, yCode and rangeBits of the level's DpiLevel.
[[nodiscard]] bool SetDpiLevelValue(int level, int xCode, int yCode, int rangeBits);
// red, green and blue of the level's DpiLevel.
[[nodiscard]] bool SetDpiLevelColor(int level, int red, int green, int blue);
// first goes to indexForFirst, then second to indexForSecond (whole records);
// currentDpiLevel = newCurrentLevel and dpiLevelCount = newCurrentLevel + 1.
[[nodiscard]] bool SwapDpiLevels(const DpiLevel *first, const DpiLevel *second, int indexForSecond, int indexForFirst,
                   int newCurrentLevel);
[[nodiscard]] bool SwapDpiLevels(const DpiLevel &first, const DpiLevel &second, int indexForSecond, int indexForFirst,
                   int newCurrentLevel);

[[nodiscard]] bool SetLiftOffDistance(int code);
[[nodiscard]] bool SetDebounceTime(int ms);
[[nodiscard]] bool SetReleaseDebounce(int value);
[[nodiscard]] bool SetWheelDebounce(int ms);
[[nodiscard]] bool SetMotionSync(int on);
[[nodiscard]] bool SetStraightLine(int on);
[[nodiscard]] bool SetRippleControl(int on);
[[nodiscard]] bool SetSensorMode(int mode);
[[nodiscard]] bool SetPerformanceMode(int on);
[[nodiscard]] bool SetPerformanceTime(int code);
// Also sets angleAdjustEnabled to 1, for 0 degrees too.
[[nodiscard]] bool SetAngleAdjust(int degrees);
[[nodiscard]] bool SetKfps20Mode(int on);
[[nodiscard]] bool SetLightOffTime(int code);

// Mode 0 switches the DPI-indicator light off (dpiLedOn = 0) and keeps the
// stored mode; any other mode switches it on with that mode.
[[nodiscard]] bool SetDpiLedMode(int mode);
[[nodiscard]] bool SetDpiLedBrightness(int value);
[[nodiscard]] bool SetDpiLedSpeed(int value);
// Mode 0 switches the mouse light off (lightOn = 0) and keeps the stored
// mode; any other mode switches it on with that mode.
[[nodiscard]] bool SetLightMode(int mode);
[[nodiscard]] bool SetLightColor(int red, int green, int blue);
[[nodiscard]] bool SetLightSpeed(int value);
[[nodiscard]] bool SetLightBrightness(int value);
[[nodiscard]] bool SetLightsOffWhileMoving(int on);

// Writes only the binding; the button's key sequence and macro stay.
[[nodiscard]] bool SetButtonBinding(int button, int kind, int value, int extra);
[[nodiscard]] bool SetButtonKeySequence(int button, const ButtonBinding *binding, const KeySequence *sequence);
[[nodiscard]] bool SetButtonKeySequence(int button, const ButtonBinding &binding, const KeySequence &sequence);
[[nodiscard]] bool SetButtonMacro(int button, const ButtonBinding *binding, const MacroRecord *macro);
[[nodiscard]] bool SetButtonMacro(int button, const ButtonBinding &binding, const MacroRecord &macro);

// The fast-click frame's writer: sets or clears bit (leftFastClickBit,
// rightFastClickBit) of fastClickFlags, then sends the image as
// SendDeviceImage does. Unlike the other writers it keeps its change when the
// mouse is offline or refuses the image: the frame's boxes show the bit, and
// the next accepted write of any field carries it.
[[nodiscard]] bool SetFastClickBit(uint8_t bit, bool set);

// Sends the image as it is, after the caller changed a field in place
// (released the lock first). It changed nothing itself, so on false nothing
// is rolled back: the caller restores the byte it changed (SetFastClickBit
// keeps it on purpose).
[[nodiscard]] bool SendDeviceImage();
// No online check and no offline report: ProtocolDataUpdate of the image and
// its answer.
[[nodiscard]] bool SendDeviceImageUnchecked();

// The rule for code that changes the image in place and sends it itself
// (after its own online check): under one hold of the image lock, change
// runs on deviceImage, the whole image goes to ProtocolDataUpdate, and when
// the library refuses it the image is put back as it was before change.
// Returns the library's answer. change must not call the library nor emit.
[[nodiscard]] bool ChangeDeviceImage(const std::function<void(FlashDataMap &)> &change);
