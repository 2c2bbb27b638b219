// The advanced page and its frames against the simulated mouse: the fill
// from device images, the model switches and positioning, the reset, the
// language pass, and each frame's write, offline and guard paths.

#include "CoreGlobalsScope.h"
#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"

#include "platform/hidusb/HIDUsb.h"
#include "platform/hidusb/HIDUsbControl.h"

#include "advanced/Advanced.h"
#include "advanced/AngleMove.h"
#include "advanced/CurvePlotWidget.h"
#include "advanced/FastClick.h"
#include "advanced/KFPS20.h"
#include "advanced/LongMode.h"
#include "advanced/RotatableWidget.h"
#include "advanced/StopCloseTime.h"
#include "core/link/DeviceDataCallback.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Byte offsets into FlashDataMap. The same offset serves the program's image (ImageByte) and the
// simulated mouse's flash (OpenedMouseScope::FlashByte), so a test can show that a change reached
// both.
constexpr int fastClickOffset = 0x04;
constexpr int sleepOffset = 0x08;
constexpr int angleOffset = 0x0F;
constexpr int angleEnabledOffset = 0x10;
constexpr int kfpsOffset = 0x2A;

// Config.ini's models by their long-range default (Adveanced entry 0).
constexpr int modelWithLongRangeOff = 0; // MID 21: "0"
constexpr int modelWithLongRangeOn = 1;  // MID 25: "1"
constexpr int modelWithoutLongRange = 2; // MID 30: "-1"
constexpr int modelNotConfigured = 40;   // no Drive group: no entry

// Counts the image writes logged since the log was last cleared. init clears it just before the
// test, so 0 means that nothing the test did so far wrote the image.
int Updates()
{
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

// The long-range setting goes out by a call of its own and not as part of the image, so Updates
// does not count it.
int LongRangeSends()
{
    return SimCallLog::Calls("UsbFinderC_SetLongRangeMode").size();
}

// The search goes down through the whole tree below parent. For a name as general as "checkBox" or
// "label_2", pass the frame that holds it rather than the page. A missing child gives null after a
// warning with its name.
template <typename T>
T *Child(QWidget *parent, const char *name)
{
    T *child = parent->findChild<T *>(QLatin1String(name));
    if (!child)
        qWarning("no child %s", name);
    return child;
}

// Changes the model and the wired state in the record of the selected device and selects that
// again, so the other fields, such as the path, stay as they were.
void SelectModel(int driveIndex, bool wired)
{
    DeviceAllInfo device = SelectedDevice();
    device.driveIndex = driveIndex;
    device.wired = wired;
    DeviceLinkState::Select(device);
}

// Changes one byte in a copy; the program's own image stays as it is until a test hands the result
// to a fill. A negative value goes in as its two's complement.
FlashDataMap ImageWith(int offset, quint8 value)
{
    FlashDataMap image = DeviceImageCopy();
    reinterpret_cast<quint8 *>(&image)[offset] = value;
    return image;
}

// Copies the image anew at each call, so it shows the state after the last write. The byte comes
// back unsigned: an angle of -30 reads as 0xE2 (226).
quint8 ImageByte(int offset)
{
    const FlashDataMap image = DeviceImageCopy();
    return reinterpret_cast<const quint8 *>(&image)[offset];
}

// Picks an item as a user does. setCurrentIndex alone does not emit activated, which Qt keeps for
// user actions, so the signal is emitted by hand, after the index has changed.
void Activate(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

// Runs each test on an opened simulated mouse and an Advanced page built for it. Input comes in
// two ways: as reports and fills, through PostMsg signals or the page's slots, and as user actions
// on the widgets. The outcome is read from the widgets, the program's image, the mouse's flash and
// the log of library calls. Flags such as deviceWritesEnabled and sensorPageUpdating are shared
// with the program, so tests change them through ScopedFlag, which puts them back at the end of
// its scope.
class TestAdvanced : public QObject
{
    Q_OBJECT

private:
    // The accessors below look their widget up at each call instead of keeping a pointer, so they
    // still find the right one after a test has called Build a second time.
    DeviceFrameFixture<Advanced> page;

    QComboBox *SleepCombo() { return Child<QComboBox>(page.get(), "StopClose"); }
    QSlider *AngleSlider() { return Child<QSlider>(page.get(), "AngleSet"); }
    QToolButton *KfpsSwitch() { return Child<QToolButton>(page.get(), "KFPS"); }
    // Looks inside FrameLongMode first, because the page has other check boxes and "checkBox" says
    // nothing of which one is meant.
    QCheckBox *LongRangeBox() { return Child<QCheckBox>(Child<QWidget>(page.get(), "FrameLongMode"), "checkBox"); }
    QWidget *Frame(const char *name) { return Child<QWidget>(page.get(), name); }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void init()
    {
        QVERIFY(page.Open());
        page.Build();
        DeviceLinkState::AllowWrites();
        // Comes last, so that calls made while the mouse was opened and the page built do not
        // count in the test.
        HidSim_ClearCalls();
    }

    // Qt Test calls this after a failed test function too, so the next test does not start on a
    // mouse left open.
    void cleanup()
    {
        QVERIFY(page.Close());
    }

    // --- fill from the device link (blocking-queued, from the report thread)

    void fillFromDeviceLink()
    {
        // Each value has a visible counterpart: 0xE2 is -30 as a signed byte (226 - 256), 18 is
        // the sleep item at index 4, and 20K mode 2 means off.
        FlashDataMap image = DeviceImageCopy();
        image.angleAdjust = static_cast<qint8>(0xE2);
        image.lightOffTime = 18;
        image.kfps20Mode = 2;
        image.fastClickFlags = rightFastClickBit;
        // Switched on beforehand, so that finding it off afterwards proves the fill did it.
        KfpsSwitch()->setChecked(true);
        // The signal is delivered blocking-queued: emitted on the GUI thread it would wait for
        // itself. From another thread it returns once the slots have run, so the checks can follow
        // at once.
        DeviceLinkState::OffGuiThread([&] { QVERIFY(PostMsg::GetInstance()->EmitSigUpDataLightSensor(image)); });

        QCOMPARE(Child<QLabel>(page.get(), "Keydown_6")->text(), QStringLiteral("-30°"));
        // The widget takes its rotation as 0 to 359 degrees, so -30 becomes 360 - 30 = 330.
        QCOMPARE(Child<RotatableWidget>(page.get(), "widget_2")->angle(), 330);
        QCOMPARE(AngleSlider()->value(), -30);
        QCOMPARE(acceptedAngleAdjust, -30);
        QCOMPARE(SleepCombo()->currentIndex(), 4);
        QVERIFY(!KfpsSwitch()->isChecked());
        // ReUntilClick and ReUntilClick_2 are the left button's pair (bit set, bit clear), _3 and
        // _4 the right button's. With the right bit alone set, _2 and _3 are checked.
        QVERIFY(Child<QCheckBox>(page.get(), "ReUntilClick_2")->isChecked());
        QVERIFY(Child<QCheckBox>(page.get(), "ReUntilClick_3")->isChecked());

        // The other way round: left press, right bottom.
        image.fastClickFlags = leftFastClickBit;
        image.lightOffTime = 120; // the lighting page's two minutes: not an item here
        image.kfps20Mode = 1;
        DeviceLinkState::OffGuiThread([&] { QVERIFY(PostMsg::GetInstance()->EmitSigUpDataLightSensor(image)); });
        QVERIFY(Child<QCheckBox>(page.get(), "ReUntilClick")->isChecked());
        QVERIFY(Child<QCheckBox>(page.get(), "ReUntilClick_4")->isChecked());
        // A code without an item leaves the choice alone: index 4 is still the one that 18 gave in
        // the first fill.
        QCOMPARE(SleepCombo()->currentIndex(), 4);
        QVERIFY(KfpsSwitch()->isChecked());
        // Two whole fills changed the slider, the combo box, the switch and the check boxes, and
        // none of these changes may go back to the mouse as a write.
        QCOMPARE(Updates(), 0);
    }

    // --- model switches

    void longRangeFrameByModel_data()
    {
        // afterForm is whether the frame shows once the model is known; afterReport is whether it
        // shows, with its box checked, once the device has reported long range on. A wired device
        // hides the frame until such a report, while a model without long range keeps it hidden in
        // spite of one.
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("wired");
        QTest::addColumn<bool>("afterForm");
        QTest::addColumn<bool>("afterReport");
        QTest::newRow("default off") << modelWithLongRangeOff << false << true << true;
        QTest::newRow("default on") << modelWithLongRangeOn << false << true << true;
        QTest::newRow("no long range") << modelWithoutLongRange << false << false << false;
        QTest::newRow("no entry") << modelNotConfigured << false << false << false;
        QTest::newRow("wired, then reported") << modelWithLongRangeOn << true << false << true;
    }

    void longRangeFrameByModel()
    {
        QFETCH(int, model);
        QFETCH(bool, wired);
        QFETCH(bool, afterForm);
        QFETCH(bool, afterReport);
        SelectModel(model, wired);
        // isVisible is false for a child of a page that is not shown, so without this the rows
        // that expect the frame would fail.
        page->show();
        DeviceLinkState::OffGuiThread([] { QVERIFY(PostMsg::GetInstance()->EmitSigForm()); });
        QCOMPARE(Frame("FrameLongMode")->isVisible(), afterForm);
        // The report checks the box, and a box that changes while writes are on sends its state to
        // the device. With writes off the report's effect on the page is tested alone.
        const ScopedFlag writesOff(deviceWritesEnabled, false);
        DeviceLinkState::OffGuiThread([] { QVERIFY(PostMsg::GetInstance()->EmitSigLongRangeMode(true)); });
        QCOMPARE(Frame("FrameLongMode")->isVisible(), afterReport);
        QCOMPARE(LongRangeBox()->isChecked(), afterReport);
    }

    // angleY is 263 below the long-range frame, which stands at 160, and 160 where that frame is
    // missing and the angle frame takes its place. tipsX depends on the language only without long
    // range: 230 for English, 170 for the others.
    void positioning_data()
    {
        QTest::addColumn<bool>("longRange");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("angleY");
        QTest::addColumn<int>("tipsX");
        QTest::newRow("long range, English") << true << 0 << 263 << 230;
        QTest::newRow("long range, Chinese") << true << 1 << 263 << 230;
        QTest::newRow("long range, Russian") << true << 2 << 263 << 230;
        QTest::newRow("none, English") << false << 0 << 160 << 230;
        QTest::newRow("none, Chinese") << false << 1 << 160 << 170;
        QTest::newRow("none, Russian") << false << 2 << 160 << 170;
    }

    void positioning()
    {
        QFETCH(bool, longRange);
        QFETCH(int, language);
        QFETCH(int, angleY);
        QFETCH(int, tipsX);
        SelectModel(longRange ? modelWithLongRangeOn : modelWithoutLongRange, false);
        // Set before the form and the visibility pass, since the place of the tips depends on the
        // language in force when they run.
        LanguageState::Use(language);
        page->show();
        page->SlotForm();
        PostMsg::GetInstance()->EmitSigtVis(0);
        QCOMPARE(Frame("FrameLongMode")->isVisible(), longRange);
        if (longRange)
            QCOMPARE(Frame("FrameLongMode")->y(), 160);
        // The angle and 20K frames are hidden in each row, yet their places are checked: they must
        // already be right when the frames are shown later.
        QCOMPARE(Frame("FrameAngle")->pos(), QPoint(0, angleY));
        QVERIFY(!Frame("FrameAngle")->isVisible());
        QVERIFY(!Frame("FrameFPS")->isVisible());
        QCOMPARE(Frame("FrameFPS")->pos(), QPoint(0, 160));
        QCOMPARE(Child<QLabel>(page.get(), "Error_3")->pos(), QPoint(tipsX, 6));
    }

    void resetRecordsLongRangeAbsent()
    {
        SelectModel(modelWithLongRangeOn, false);
        page->show();
        page->SlotForm();
        QVERIFY(Frame("FrameLongMode")->isVisible());
        // Values away from those the reset gives, so that each check below sees a real change:
        // angle 12 to 0, sleep code 90 to index 2, 20K from on to off.
        FlashDataMap image = DeviceImageCopy();
        image.angleAdjust = 12;
        image.lightOffTime = 90;
        image.kfps20Mode = 1;
        page->SlotUpDataSenSorUISensor(image);

        DeviceLinkState::OffGuiThread([] { QVERIFY(PostMsg::GetInstance()->EmitSigFormReset()); });
        PostMsg::GetInstance()->EmitSigtVis(0);
        // The selected model still has long range; the frame is gone because of the reset, not
        // because of another model.
        QVERIFY(!Frame("FrameLongMode")->isVisible());
        QCOMPARE(SleepCombo()->currentIndex(), 2);
        QVERIFY(!KfpsSwitch()->isChecked());
        QCOMPARE(AngleSlider()->value(), 0);
        QCOMPARE(acceptedAngleAdjust, 0);
        QCOMPARE(Child<QLabel>(page.get(), "Keydown_6")->text(), QStringLiteral("0°"));
        // The reset puts the page back and leaves the mouse alone.
        QCOMPARE(Updates(), 0);
    }

    void languageMovesTipsWithoutPass()
    {
        SelectModel(modelWithLongRangeOn, false);
        page->SlotForm();
        QCOMPARE(Child<QLabel>(page.get(), "Error_3")->x(), 230);
        // Counts visibility passes, to show that the language signal moves the labels by itself.
        QSignalSpy passes(PostMsg::GetInstance(), &PostMsg::SigtVis);
        LanguageState::Use(2);
        PostMsg::GetInstance()->EmitSigAllLanguage(2);
        QCOMPARE(passes.count(), 0);
        QCOMPARE(Child<QLabel>(page.get(), "Error_3")->x(), 220);
        QCOMPARE(Child<QLabel>(page.get(), "Error")->pos(), QPoint(225, 53));
        QCOMPARE(Child<QLabel>(page.get(), "Error_2")->x(), 300);
        QCOMPARE(Child<QLabel>(page.get(), "Error_4")->pos(), QPoint(290, 54));
        // LanguageState still holds 2 here, so the places and texts checked next follow the number
        // the signal carries.
        PostMsg::GetInstance()->EmitSigAllLanguage(1);
        QCOMPARE(Child<QLabel>(page.get(), "Error_3")->x(), 170);
        QCOMPARE(Child<QLabel>(page.get(), "Error")->pos(), QPoint(165, 53));
        QCOMPARE(plotAxisTitleX, LanguageText(advancedSettingsTexts, 1, QStringLiteral("dpiModeTipsX")));
        // The options are keyed by sleep code and not by item index: item 3 carries the text of
        // code 12.
        QCOMPARE(SleepCombo()->itemText(3), LanguageText(performanceOptions, 1, QStringLiteral("12")));
    }

    void fastClickHeadsAreButtonLabels_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void fastClickHeadsAreButtonLabels()
    {
        QFETCH(int, language);
        page->SlotAllLanguage(language);
        const QString left = Child<QLabel>(Frame("FrameFastClick"), "label_2")->text();
        const QString right = Child<QLabel>(Frame("FrameFastClick"), "label_3")->text();
        // Two lookups that both find nothing would compare equal, so an empty head has to fail
        // here.
        QVERIFY(!left.isEmpty());
        QCOMPARE(left, LanguageLabel(keyOptions, language, QStringLiteral("0x0100"), 3));
        QCOMPARE(right, LanguageLabel(keyOptions, language, QStringLiteral("0x0200"), 3));
    }

    // The master box enables the mode boxes, the third of which opens the tab at index 2. Clearing
    // the master disables them again and greys the label. This is a matter of the view alone, so
    // no image is written.
    void dpiModeView()
    {
        QCheckBox *master = Child<QCheckBox>(page.get(), "checkBox_2");
        QCheckBox *third = Child<QCheckBox>(page.get(), "checkBox_5");
        QVERIFY(!third->isEnabled());
        QTest::mouseClick(master, Qt::LeftButton);
        QVERIFY(third->isEnabled());
        QTest::mouseClick(third, Qt::LeftButton);
        QCOMPARE(Child<QTabWidget>(page.get(), "ModeTab")->currentIndex(), 2);
        QTest::mouseClick(master, Qt::LeftButton);
        QVERIFY(!third->isEnabled());
        QCOMPARE(Child<QLabel>(page.get(), "label_10")->styleSheet(), QStringLiteral("QLabel{color: rgb(115,115,115);}"));
        QCOMPARE(Updates(), 0);
    }

    // --- sleep time

    void sleepItemWritesItsCode()
    {
        Activate(SleepCombo(), 3);
        // The item's code is written, not its index: index 3 gives 12, first in the program's
        // image and then in the mouse's flash.
        QCOMPARE(ImageByte(sleepOffset), quint8(12));
        QCOMPARE(OpenedMouseScope::FlashByte(sleepOffset), 12);
    }

    // A refused choice goes back to the last one the mouse took, not to a fixed default. First
    // nothing was taken, so 5 returns to 0. Then 5 is taken online, so 6 returns to 5 and the
    // image keeps its code, 30.
    void sleepOfflineReturnsToAccepted()
    {
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QVERIFY(page.Mouse().SetMousePower(false));
        Activate(SleepCombo(), 5);
        QCOMPARE(SleepCombo()->currentIndex(), 0);
        QCOMPARE(notices.count(), 1);
        QVERIFY(page.Mouse().SetMousePower(true));
        Activate(SleepCombo(), 5);
        QVERIFY(page.Mouse().SetMousePower(false));
        Activate(SleepCombo(), 6);
        QCOMPARE(SleepCombo()->currentIndex(), 5);
        QCOMPARE(ImageByte(sleepOffset), quint8(30));
    }

    // Uses a frame of its own, without the page. The two indexes differ, so the second call surely
    // changes the choice, and still nothing is written.
    void setSleepIndexNeverWrites()
    {
        StopCloseTime frame;
        frame.SetSleepIndex(6);
        frame.SetSleepIndex(1);
        QCOMPARE(frame.findChild<QComboBox *>()->currentIndex(), 1);
        QCOMPARE(Updates(), 0);
    }

    // --- 20K and long range

    void kfpsOfflineFlipsBack()
    {
        QTest::mouseClick(KfpsSwitch(), Qt::LeftButton);
        QVERIFY(KfpsSwitch()->isChecked());
        QCOMPARE(ImageByte(kfpsOffset), quint8(1));
        QVERIFY(page.Mouse().SetMousePower(false));
        // The click made online has already written once, so the offline click is measured against
        // this count and not against 0.
        const int before = Updates();
        QTest::mouseClick(KfpsSwitch(), Qt::LeftButton);
        QVERIFY(KfpsSwitch()->isChecked());
        QCOMPARE(ImageByte(kfpsOffset), quint8(1));
        QCOMPARE(Updates(), before);
    }

    void longRangeBox()
    {
        SelectModel(modelWithLongRangeOn, false);
        {
            // With writes off, checking the box sends nothing but leaves it checked. That makes
            // the report of false below a real change.
            const ScopedFlag writesOff(deviceWritesEnabled, false);
            LongRangeBox()->setChecked(true);
            QCOMPARE(LongRangeSends(), 0);
        }
        page->SlotLongRangeMode(false);
        QCOMPARE(LongRangeSends(), 1);
        QCOMPARE(SimCallLog::Argument(SimCallLog::Calls("UsbFinderC_SetLongRangeMode").first(), "on"), "0");
        // The box is already off, so the same report again changes nothing and sends nothing: the
        // count stays at 1.
        page->SlotLongRangeMode(false);
        QCOMPARE(LongRangeSends(), 1);

        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QVERIFY(page.Mouse().SetMousePower(false));
        const ScopedFlag filling(sensorPageUpdating); // not consulted: the notice comes anyway
        QTest::mouseClick(LongRangeBox(), Qt::LeftButton);
        QVERIFY(!LongRangeBox()->isChecked());
        QCOMPARE(notices.count(), 1);
        QCOMPARE(LongRangeSends(), 1);
    }

    // Receiver A with long range on, then receiver B with it off, each
    // opened as its card opens it and read whole through the device link:
    // B's box shows off, and nothing is sent to B for it.
    void longRangeBoxFollowsEachOpenedReceiver()
    {
        char error[256] = {};
        QVERIFY2(HidSim_LoadWorld(R"({"receivers": [
            {"id": "rxA", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 7, "mid": 25, "address": "0A0A0A", "longRange": true},
            {"id": "rxB", "kind": 1, "vid": "3A1F", "pid": "0F14", "cid": 7, "mid": 25, "address": "0B0B0B", "longRange": false}],
            "mice": [{"id": "mouseA", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rxA"},
                     {"id": "mouseB", "cid": 7, "mid": 25, "vid": "3A1F", "pid": "0F10", "receiver": "rxB"}]})",
                                  error, sizeof error),
                 error);
        page->show();
        // Follows the order in which a receiver is used: select the record, open it, start the
        // report thread with the callback, ask for the whole flash, wait until it has been
        // handled, and stop the thread.
        const auto openAndRead = [](const char *receiver) {
            const DeviceAllInfo device = DeviceLinkState::Record(receiver);
            DeviceLinkState::Select(device);
            DeviceLinkState::Open(device);
            // Kept in a variable because constData points into it; a temporary would be gone
            // before the call that uses the pointer.
            const QByteArray path = device.path.toLocal8Bit();
            QVERIFY(UsbServerC_Start(path.constData(), path.constData(), DeviceDataCallback));
            // Clears what selecting and opening logged, and also what the receiver before this one
            // caused. The count at the end of the test is thus that of B's read.
            HidSim_ClearCalls();
            UsbServer_ReadAllFlashData();
            QVERIFY(DeviceLinkState::Settle());
            UsbServer_Exit();
        };

        openAndRead("rxA");
        QVERIFY(Frame("FrameLongMode")->isVisible());
        QVERIFY(LongRangeBox()->isChecked());

        // The page is not built again, so the box still shows A's state, on. B's report has to
        // turn it off without the change being sent to B as a user's choice.
        openAndRead("rxB");
        QVERIFY(Frame("FrameLongMode")->isVisible());
        QVERIFY(!LongRangeBox()->isChecked());
        QCOMPARE(LongRangeSends(), 0);
    }

    // --- angle

    void angleWritesOnRelease()
    {
        QSlider *slider = AngleSlider();
        // A slider held down stands for a drag: the label follows each position, but the image is
        // written once the slider is let go.
        slider->setSliderDown(true);
        slider->setSliderPosition(-30);
        QCOMPARE(Child<QLabel>(page.get(), "Keydown_6")->text(), QStringLiteral("-30°"));
        QCOMPARE(Updates(), 0);
        slider->setSliderDown(false);
        QCOMPARE(ImageByte(angleOffset), quint8(0xE2));
        // The write sets two bytes: the angle, -30 as 0xE2, and the byte that enables it.
        QCOMPARE(ImageByte(angleEnabledOffset), quint8(1));
        QCOMPARE(acceptedAngleAdjust, -30);
    }

    void angleOfflineLocksUntilDeviceFill()
    {
        page->SlotUpDataSenSorUISensor(ImageWith(angleOffset, 10));
        QVERIFY(page.Mouse().SetMousePower(false));
        // Set without holding the slider down, so the change counts as finished and is tried at
        // once. The mouse is off: the slider returns to 10 and is locked.
        AngleSlider()->setValue(20);
        QCOMPARE(AngleSlider()->value(), 10);
        QVERIFY(!AngleSlider()->isEnabled());
        QCOMPARE(Child<QLabel>(page.get(), "Keydown_6")->text(), QStringLiteral("10°"));

        // The wait notice's fill enables the frame, not the slider.
        page->SlotUpDataSenSorUIB(ImageWith(angleOffset, 10));
        QVERIFY(!AngleSlider()->isEnabled());
        // A disabled slider still takes setValue from code, so the accepted angle has to be
        // restored here as well.
        AngleSlider()->setValue(-5);
        QCOMPARE(AngleSlider()->value(), 10);

        QVERIFY(page.Mouse().SetMousePower(true));
        // The fill that comes from the device link is the one that unlocks the slider.
        DeviceLinkState::OffGuiThread(
            [] { QVERIFY(PostMsg::GetInstance()->EmitSigUpDataLightSensor(ImageWith(angleOffset, 10))); });
        QVERIFY(AngleSlider()->isEnabled());
    }

    // --- fast click

    void fastClickClearsLeftBit()
    {
        {
            // The braces end the lock before the clicks, whose handlers change this same image.
            // Writing here bypasses the page, so both bits are set without an update being
            // counted.
            ImageLock lock;
            lock->fastClickFlags = 0x03;
        }
        QTest::mouseClick(Child<QCheckBox>(page.get(), "ReUntilClick_2"), Qt::LeftButton);
        // Each click changes its own button's bit and keeps the other: 0x03 without the left bit
        // is 0x02, without the right bit 0x00, and setting the right bit again gives 0x02. Three
        // clicks make three updates.
        QCOMPARE(ImageByte(fastClickOffset), quint8(0x02));
        QCOMPARE(OpenedMouseScope::FlashByte(fastClickOffset), 0x02);
        QTest::mouseClick(Child<QCheckBox>(page.get(), "ReUntilClick_4"), Qt::LeftButton);
        QCOMPARE(ImageByte(fastClickOffset), quint8(0x00));
        QTest::mouseClick(Child<QCheckBox>(page.get(), "ReUntilClick_3"), Qt::LeftButton);
        QCOMPARE(ImageByte(fastClickOffset), quint8(0x02));
        QCOMPARE(Updates(), 3);
    }

    // Unlike the sleep time and the 20K switch, an offline click here is not taken back: the box
    // stays checked and the bit stays in the image, though no update is sent.
    void fastClickOfflineKeepsBit()
    {
        QVERIFY(page.Mouse().SetMousePower(false));
        QTest::mouseClick(Child<QCheckBox>(page.get(), "ReUntilClick"), Qt::LeftButton);
        QVERIFY(Child<QCheckBox>(page.get(), "ReUntilClick")->isChecked());
        QCOMPARE(ImageByte(fastClickOffset) & leftFastClickBit, leftFastClickBit);
        QCOMPARE(Updates(), 0);
    }

    // --- guards

    void guards_data()
    {
        // The controls heed different flags. Sleep stops while the button page fills, angle while
        // the sensor page fills; fast click and long range go on through both. Writes off stops
        // sleep, angle and fast click, but not 20K. A change to a control's guard belongs in its
        // rows here.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("writesEnabled");
        QTest::addColumn<bool>("sensorFilling");
        QTest::addColumn<bool>("buttonFilling");
        QTest::addColumn<bool>("writes");
        QTest::newRow("sleep, button page filling") << "sleep" << true << false << true << false;
        QTest::newRow("sleep, sensor page filling") << "sleep" << true << true << false << true;
        QTest::newRow("sleep, writes off") << "sleep" << false << false << false << false;
        QTest::newRow("angle, sensor page filling") << "angle" << true << true << false << false;
        QTest::newRow("angle, button page filling") << "angle" << true << false << true << true;
        QTest::newRow("angle, writes off") << "angle" << false << false << false << false;
        QTest::newRow("20K, writes off") << "20K" << false << true << true << true;
        QTest::newRow("fast click, filling") << "fast" << true << true << true << true;
        QTest::newRow("fast click, writes off") << "fast" << false << false << false << false;
        QTest::newRow("long range, filling") << "long" << true << true << true << true;
    }

    void guards()
    {
        QFETCH(QString, control);
        QFETCH(bool, writesEnabled);
        QFETCH(bool, sensorFilling);
        QFETCH(bool, buttonFilling);
        QFETCH(bool, writes);
        // The flags are named objects so that they hold until the function ends; a temporary would
        // restore its flag before the control is used.
        const ScopedFlag writesOpen(deviceWritesEnabled, writesEnabled);
        const ScopedFlag sensorPageFilling(sensorPageUpdating, sensorFilling);
        const ScopedFlag buttonPageFilling(buttonPageUpdating, buttonFilling);
        if (control == "sleep")
            Activate(SleepCombo(), 4);
        else if (control == "angle")
            AngleSlider()->setValue(7);
        else if (control == "20K")
            QTest::mouseClick(KfpsSwitch(), Qt::LeftButton);
        else if (control == "fast")
            QTest::mouseClick(Child<QCheckBox>(page.get(), "ReUntilClick"), Qt::LeftButton);
        else
            QTest::mouseClick(LongRangeBox(), Qt::LeftButton);
        // Long range never shows in the image count, so its row reads its own log.
        const int sent = control == "long" ? LongRangeSends() : Updates();
        QCOMPARE(sent > 0, writes);
    }

    void sliderLayoutWritesLightingCodes()
    {
        StopCloseTimeB frame;
        // The units come from the items the page's language pass gives.
        for (int i = 0; i < sleepItemCount; ++i)
            frame.SetItemText(i, LanguageText(performanceOptions, 0, QString::number(sleepCodes[i])));
        frame.SetSleepIndex(1);
        QCOMPARE(Updates(), 0);
        QCOMPARE(frame.findChild<QSpinBox *>()->text(), QStringLiteral("30 s"));
        // The slider's position is not the combo box's index: position 4 writes code 30, which the
        // combo box has at index 5. The spin box shows that code as 5 min.
        frame.findChild<QSlider *>()->setValue(4);
        QCOMPARE(ImageByte(sleepOffset), quint8(30));
        QCOMPARE(frame.findChild<QSpinBox *>()->text(), QStringLiteral("5 min"));
        // This layout heeds the lighting page's flag: while that page fills, moving the slider
        // leaves the image at 30.
        const ScopedFlag filling(lightPageUpdating);
        frame.findChild<QSlider *>()->setValue(5);
        QCOMPARE(ImageByte(sleepOffset), quint8(30));
    }

    void sliderLayoutPutsARefusedPositionBack_data()
    {
        QTest::addColumn<bool>("offlineMouse");
        QTest::newRow("mouse offline") << true;
        QTest::newRow("image refused") << false;
    }

    // A position the mouse refuses goes back to the one it took last, with
    // the time it shows.
    void sliderLayoutPutsARefusedPositionBack()
    {
        QFETCH(bool, offlineMouse);
        StopCloseTimeB frame;
        for (int i = 0; i < sleepItemCount; ++i)
            frame.SetItemText(i, LanguageText(performanceOptions, 0, QString::number(sleepCodes[i])));
        frame.SetSleepIndex(1);
        auto *slider = frame.findChild<QSlider *>();
        auto *shown = frame.findChild<QSpinBox *>();
        // Gives the slider an accepted position other than the one it started from, so that the
        // refused move below shows which of the two it returns to.
        slider->setValue(4);
        QCOMPARE(ImageByte(sleepOffset), quint8(30));
        if (offlineMouse) {
            QVERIFY(page.Mouse().SetMousePower(false));
        } else {
            // Fails the next update alone, with the mouse still online: the refusal then comes
            // from the library and not from the offline check.
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            // Has to stand before the move that causes the warning. Qt Test also fails the test if
            // the message does not come, so this checks the warning too.
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        }
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        slider->setValue(7);

        QCOMPARE(slider->value(), 4);
        QCOMPARE(shown->text(), QStringLiteral("5 min"));
        QCOMPARE(ImageByte(sleepOffset), quint8(30));
        QCOMPARE(OpenedMouseScope::FlashByte(sleepOffset), 30);
        // The offline notice is for a mouse that is away; a refused image gives the warning
        // instead.
        QCOMPARE(offline.count(), offlineMouse ? 1 : 0);
    }

    // --- end to end

    void sleepTimeSurvivesReopening()
    {
        Activate(SleepCombo(), 6);
        QCOMPARE(OpenedMouseScope::FlashByte(sleepOffset), 60);
        // Builds the page anew, so that the choice found at the end comes from the flash and not
        // from what the old page remembered.
        page.Build();
        FlashDataMap image;
        const QByteArray flash = SimWorldScope::ParsedFlash(OpenedMouseScope::mouseId);
        // Checked before the copy: memcpy takes sizeof image bytes, and a shorter flash would be
        // read past its end.
        QCOMPARE(flash.size(), int(sizeof image));
        memcpy(&image, flash.constData(), sizeof image);
        DeviceLinkState::OffGuiThread([&] { QVERIFY(PostMsg::GetInstance()->EmitSigUpDataLightSensor(image)); });
        QCOMPARE(SleepCombo()->currentIndex(), 6);
    }

    void longRangeFrameShownOnPage()
    {
        SelectModel(modelWithLongRangeOn, false);
        page->resize(883, 630);
        page->show();
        // The picture is taken after the window has been exposed, when the layout has its final
        // places.
        QVERIFY(QTest::qWaitForWindowExposed(page.get(), eventWaitLimitMs));
        DeviceLinkState::OffGuiThread([] { QVERIFY(PostMsg::GetInstance()->EmitSigForm()); });
        QWidget *frame = Frame("FrameLongMode");
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->y(), 160);
        // The check box's indicator picture is painted where the box lies.
        const QImage shot = page->grab().toImage();
        // The box in the page's coordinates, used below as pixel positions in the picture; the two
        // agree at a device pixel ratio of 1.
        const QRect box(LongRangeBox()->mapTo(page.get(), QPoint(0, 0)), LongRangeBox()->size());
        // A point of the frame beside the box serves as background. It has to stay free of text
        // and pictures, or the count below compares with the wrong colour.
        const QColor background = shot.pixelColor(frame->mapTo(page.get(), QPoint(30, 60)));
        int painted = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                painted += shot.pixelColor(x, y) != background;
        // Asks for more differing pixels than one row of the box holds, so a stray line across it
        // does not pass for the indicator. On failure the count is printed.
        QVERIFY2(painted > box.width(), qPrintable(QString::number(painted)));
    }
};

// Makes the QApplication that the widgets need and runs the slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAdvanced)
#include "tst_advanced.moc"
