/*
 * Changes the mouse's settings by editing the image in memory and handing the whole image to the
 * device library. A typical setter checks its index, then passes a lambda to WriteImage, which
 * first asks whether the device is online. ChangeDeviceImage then takes the image lock, applies
 * the lambda and sends, and puts the former content back if the library refuses. Call the setters
 * without holding the image lock, because the online check turns such callers away.
 */
#include "core/device/DeviceWriters.h"

#include <QByteArray>
#include <QtGlobal>

#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"
#include "platform/hidusb/HIDUsb.h"

namespace {

using ImageChange = std::function<void(FlashDataMap &)>;

// Keeps the low eight bits without a range check: 300 becomes 44 and -1 becomes 255, so callers
// must pass values that fit the field.
uint8_t LowByte(int value)
{
    return static_cast<uint8_t>(value);
}

bool ValidLevel(int level)
{
    return level >= 0 && level < DpiLevelSlots;
}

bool ValidButton(int button)
{
    return button >= 0 && button < ButtonSlots;
}

// Returns false in every case, so a setter can log the bad index and fail in one return statement.
bool RefuseIndex(const char *writer, int index)
{
    qWarning("%s: index %d refused", writer, index);
    return false;
}

bool AnyPageFilling()
{
    return sensorPageUpdating || lightPageUpdating || buttonPageUpdating;
}

// Online check, then the change under the lock; see the header.
bool WriteImage(const ImageChange &change)
{
    // The order matters: CheckDeviceOnline refuses a thread that holds the image lock, which
    // ChangeDeviceImage takes. An offline device also ends the call here, with the image
    // untouched.
    return CheckDeviceOnline() && ChangeDeviceImage(change);
}

bool SendImage()
{
    ImageLock lock;
    // The lock is held through the library call, so no other thread holding ImageLock can alter
    // the image while it is handed over.
    return ProtocolDataUpdate(&lock.Image());
}

} // namespace

bool ChangeDeviceImage(const ImageChange &change)
{
    ImageLock lock;
    FlashDataMap &image = lock.Image();
    // A copy of the whole image, since the change is an arbitrary function and may touch any
    // field.
    const FlashDataMap before = image;
    change(image);
    if (ProtocolDataUpdate(&image))
        return true;
    // Nobody else can have touched the image meanwhile: the lock was held
    // throughout, so putting the copy back restores exactly the changed bytes.
    image = before;
    qWarning("The device library refused the image; the change was taken back");
    return false;
}

bool CheckDeviceOnline(const QByteArray &path)
{
    // The pointer is valid only while path lives. The temporary that OpenedDeviceOnline passes
    // lasts until this call has returned.
    return UsbFinderC_GetDeviceOnLine(path.constData());
}

bool OpenedDeviceOnline()
{
    return CheckDeviceOnline(CurrentDevicePath());
}

void ReportDeviceOffline()
{
    PostMsg::GetInstance()->EmitSigMouseOffLineo(0);
}

bool CheckDeviceOnline()
{
    // Tested before anything else, so neither the library query nor the offline signal happens
    // while the caller holds the image.
    if (ImageLock::HeldByCurrentThread()) {
        qWarning("A device writer was called under the image lock; refused");
        return false;
    }
    if (OpenedDeviceOnline())
        return true;
    // While a page fills its widgets the offline signal is withheld, but the caller still gets
    // false and writes nothing.
    if (!AnyPageFilling())
        ReportDeviceOffline();
    return false;
}

bool SetReportRate(int code)
{
    // The value is captured by copy and narrowed only when the lambda runs under the lock; the
    // other one-field setters follow this pattern.
    return WriteImage([code](FlashDataMap &image) { image.reportRate = LowByte(code); });
}

bool SetCurrentDpiLevel(int level)
{
    // Checked before WriteImage, so a bad index causes neither a device query nor an offline
    // report, and the array is not indexed with it.
    if (!ValidLevel(level))
        return RefuseIndex("SetCurrentDpiLevel", level);
    return WriteImage([level](FlashDataMap &image) { image.currentDpiLevel = LowByte(level); });
}

bool SetDpiLevelCount(int count)
{
    return WriteImage([count](FlashDataMap &image) { image.dpiLevelCount = LowByte(count); });
}

bool SetDpiLevelValue(int level, int xCode, int yCode, int rangeBits)
{
    if (!ValidLevel(level))
        return RefuseIndex("SetDpiLevelValue", level);
    return WriteImage([=](FlashDataMap &image) {
        // Only the codes and range bits change; the level's colour stays.
        DpiLevel &entry = image.dpiLevels[level];
        entry.xCode = LowByte(xCode);
        entry.yCode = LowByte(yCode);
        entry.rangeBits = LowByte(rangeBits);
    });
}

bool SetDpiLevelColor(int level, int red, int green, int blue)
{
    if (!ValidLevel(level))
        return RefuseIndex("SetDpiLevelColor", level);
    return WriteImage([=](FlashDataMap &image) {
        // The counterpart of SetDpiLevelValue: the colour changes, while the codes and range bits
        // stay.
        DpiLevel &entry = image.dpiLevels[level];
        entry.red = LowByte(red);
        entry.green = LowByte(green);
        entry.blue = LowByte(blue);
    });
}

bool SwapDpiLevels(const DpiLevel *first, const DpiLevel *second, int indexForSecond, int indexForFirst,
                   int newCurrentLevel)
{
    if (!first || !second) {
        qWarning("SwapDpiLevels: no record given; refused");
        return false;
    }
    // All three indices are checked before the image is touched, so a refusal cannot leave a
    // half-done swap.
    for (int index : {indexForSecond, indexForFirst, newCurrentLevel}) {
        if (!ValidLevel(index))
            return RefuseIndex("SwapDpiLevels", index);
    }
    // Copied before the change: either record may point into the image itself.
    const DpiLevel firstRecord = *first;
    const DpiLevel secondRecord = *second;
    return WriteImage([=](FlashDataMap &image) {
        // If both target indices are the same, the second record remains, being written last.
        image.dpiLevels[indexForFirst] = firstRecord;
        image.dpiLevels[indexForSecond] = secondRecord;
        image.currentDpiLevel = LowByte(newCurrentLevel);
        image.dpiLevelCount = LowByte(newCurrentLevel + 1);
    });
}

bool SwapDpiLevels(const DpiLevel &first, const DpiLevel &second, int indexForSecond, int indexForFirst,
                   int newCurrentLevel)
{
    // Both addresses come from references, so the null test in the pointer form passes.
    return SwapDpiLevels(&first, &second, indexForSecond, indexForFirst, newCurrentLevel);
}

bool SetLiftOffDistance(int code)
{
    return WriteImage([code](FlashDataMap &image) { image.liftOffDistance = LowByte(code); });
}

bool SetDebounceTime(int ms)
{
    return WriteImage([ms](FlashDataMap &image) { image.debounceTime = LowByte(ms); });
}

bool SetReleaseDebounce(int value)
{
    return WriteImage([value](FlashDataMap &image) { image.releaseDebounce = LowByte(value); });
}

bool SetWheelDebounce(int ms)
{
    return WriteImage([ms](FlashDataMap &image) { image.wheelDebounce = LowByte(ms); });
}

bool SetMotionSync(int on)
{
    return WriteImage([on](FlashDataMap &image) { image.motionSync = LowByte(on); });
}

bool SetStraightLine(int on)
{
    return WriteImage([on](FlashDataMap &image) { image.straightLine = LowByte(on); });
}

bool SetRippleControl(int on)
{
    return WriteImage([on](FlashDataMap &image) { image.rippleControl = LowByte(on); });
}

bool SetSensorMode(int mode)
{
    return WriteImage([mode](FlashDataMap &image) { image.sensorMode = LowByte(mode); });
}

bool SetPerformanceMode(int on)
{
    return WriteImage([on](FlashDataMap &image) { image.performanceMode = LowByte(on); });
}

bool SetPerformanceTime(int code)
{
    return WriteImage([code](FlashDataMap &image) { image.performanceTime = LowByte(code); });
}

bool SetAngleAdjust(int degrees)
{
    return WriteImage([degrees](FlashDataMap &image) {
        // Setting an angle also switches the adjustment on, even for 0 degrees.
        image.angleAdjustEnabled = 1;
        // The byte is stored as signed: -30 narrows to 0xE2 and is read back as -30.
        image.angleAdjust = static_cast<int8_t>(LowByte(degrees));
    });
}

bool SetKfps20Mode(int on)
{
    return WriteImage([on](FlashDataMap &image) { image.kfps20Mode = LowByte(on); });
}

bool SetLightOffTime(int code)
{
    return WriteImage([code](FlashDataMap &image) { image.lightOffTime = LowByte(code); });
}

bool SetDpiLedMode(int mode)
{
    return WriteImage([mode](FlashDataMap &image) {
        const uint8_t stored = LowByte(mode);
        // Tested after narrowing, so 256 counts as 0 too. Zero only switches the LED off and
        // leaves dpiLedMode alone, so the last mode stays in the image.
        if (stored == 0) {
            image.dpiLedOn = 0;
            return;
        }
        image.dpiLedOn = 1;
        image.dpiLedMode = stored;
    });
}

bool SetDpiLedBrightness(int value)
{
    return WriteImage([value](FlashDataMap &image) { image.dpiLedBrightness = LowByte(value); });
}

bool SetDpiLedSpeed(int value)
{
    return WriteImage([value](FlashDataMap &image) { image.dpiLedSpeed = LowByte(value); });
}

bool SetLightMode(int mode)
{
    return WriteImage([mode](FlashDataMap &image) {
        const uint8_t stored = LowByte(mode);
        // As in SetDpiLedMode, zero clears only the on flag: after mode 3 and then 0, lightOn is 0
        // and lightMode is still 3.
        if (stored == 0) {
            image.lightOn = 0;
            return;
        }
        image.lightOn = 1;
        image.lightMode = stored;
    });
}

bool SetLightColor(int red, int green, int blue)
{
    // The three channels go into one change, so the library gets the new colour in a single send
    // and a refusal restores all of them.
    return WriteImage([=](FlashDataMap &image) {
        image.lightRed = LowByte(red);
        image.lightGreen = LowByte(green);
        image.lightBlue = LowByte(blue);
    });
}

bool SetLightSpeed(int value)
{
    return WriteImage([value](FlashDataMap &image) { image.lightSpeed = LowByte(value); });
}

bool SetLightBrightness(int value)
{
    return WriteImage([value](FlashDataMap &image) { image.lightBrightness = LowByte(value); });
}

bool SetLightsOffWhileMoving(int on)
{
    return WriteImage([on](FlashDataMap &image) { image.lightsOffWhileMoving = LowByte(on); });
}

bool SetButtonBinding(int button, int kind, int value, int extra)
{
    // The index is used unchecked inside the lambda, so it has to be refused here.
    if (!ValidButton(button))
        return RefuseIndex("SetButtonBinding", button);
    return WriteImage([=](FlashDataMap &image) {
        ButtonBinding &binding = image.buttonBindings[button];
        binding.kind = LowByte(kind);
        binding.value = LowByte(value);
        binding.extra = LowByte(extra);
    });
}

bool SetButtonKeySequence(int button, const ButtonBinding *binding, const KeySequence *sequence)
{
    if (!binding || !sequence) {
        qWarning("SetButtonKeySequence: no record given; refused");
        return false;
    }
    if (!ValidButton(button))
        return RefuseIndex("SetButtonKeySequence", button);
    // Both records are copied before the image changes, so the caller's pointers may lead into the
    // image.
    const ButtonBinding bindingRecord = *binding;
    const KeySequence sequenceRecord = *sequence;
    // Capturing by reference is enough, because the lambda runs before WriteImage returns and the
    // local copies outlive it.
    return WriteImage([&](FlashDataMap &image) {
        image.buttonBindings[button] = bindingRecord;
        image.keySequences[button] = sequenceRecord;
    });
}

bool SetButtonKeySequence(int button, const ButtonBinding &binding, const KeySequence &sequence)
{
    return SetButtonKeySequence(button, &binding, &sequence);
}

bool SetButtonMacro(int button, const ButtonBinding *binding, const MacroRecord *macro)
{
    if (!binding || !macro) {
        qWarning("SetButtonMacro: no record given; refused");
        return false;
    }
    if (!ValidButton(button))
        return RefuseIndex("SetButtonMacro", button);
    const ButtonBinding bindingRecord = *binding;
    const MacroRecord macroRecord = *macro;
    // Binding and macro change together: the library gets both in one image, and a refusal takes
    // both back.
    return WriteImage([&](FlashDataMap &image) {
        image.buttonBindings[button] = bindingRecord;
        image.macroRecords[button] = macroRecord;
    });
}

bool SetButtonMacro(int button, const ButtonBinding &binding, const MacroRecord &macro)
{
    return SetButtonMacro(button, &binding, &macro);
}

bool SetFastClickBit(uint8_t bit, bool set)
{
    {
        ImageLock lock;
        // The argument is a mask, not a bit position: with flags 0x05, clearing 0x04 leaves 0x01.
        if (set)
            lock->fastClickFlags |= bit;
        else
            lock->fastClickFlags &= uint8_t(~bit);
    }
    // The inner block has released the image lock by now, which CheckDeviceOnline, called from
    // here, insists on.
    return SendDeviceImage();
}

bool SendDeviceImage()
{
    // An offline device ends the call before the image lock is taken, with the offline signal sent
    // unless a page is filling.
    return CheckDeviceOnline() && SendImage();
}

bool SendDeviceImageUnchecked()
{
    // Skips the online query and so also the offline signal; the result is the library's own
    // answer.
    return SendImage();
}
