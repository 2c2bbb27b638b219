// The lighting page against the simulated mouse and its 4K receiver: the
// fills from the device link and from the wait notice (the light bar's on
// byte, refused sliders), the reset, when the 4K receiver's panel shows, its
// mode coming back from the receiver, and the DPI panel's texts.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"

#include "lighting/LampLight.h"
#include "lighting/MouseLight.h"
#include "lighting/ReceiveLight.h"
#include "lighting/ThreeLed.h"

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
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Config.ini's models by Adveanced entry 1 (the 4K indication mode).
constexpr int modelWithoutIndication = 0; // MID 21: "-1"
constexpr int modelWithIndication = 1;    // MID 25: "2"
constexpr int modelNotConfigured = 40;    // no Drive group: no entry 1

// The default world's receiver: light bar 1,255,0,0,4,9,1 and LEDs 1,2,3.
const char *const receiverId = OpenedMouseScope::receiverId;

// Every call that would change the receiver or the mouse.
int Writes()
{
    // The sum runs over whatever the call log holds, so a test empties the log with
    // HidSim_ClearCalls after its own setup. Otherwise writes made while preparing would count
    // against the step under test.
    int count = 0;
    for (const char *function : {"UsbFinderC_SetDongleRGBBarMode", "UsbFinderC_SetDongleIndicatorLed",
                                 "UsbFinderC_Set4KDongleRGB", "ProtocolDataUpdate"})
        count += SimCallLog::Calls(function).size();
    return count;
}

// Works on a copy of the selected device and selects that copy again, so fields other than these
// three carry over, among them the online state that init() set. A device must therefore be
// selected before this is called.
void SelectDevice(int driveIndex, int kind, bool wired)
{
    DeviceAllInfo device = SelectedDevice();
    device.driveIndex = driveIndex;
    device.deviceKind = quint8(kind);
    device.wired = wired;
    DeviceLinkState::Select(device);
}

// Sends the full image the way the device link does, from outside the GUI thread. Callers check
// widgets on the next line, so they rely on the fill having finished when this returns. A failed
// QVERIFY in the lambda leaves just the lambda, and the caller carries on with its own checks.
void EmitLightImage(const FlashDataMap &image)
{
    DeviceLinkState::OffGuiThread([&] { QVERIFY(PostMsg::GetInstance()->EmitSigUpDataLightLight(image)); });
}

} // namespace

// Qt Test runs the private slots: init() and cleanup() surround each test function and each data
// row, so rows start from a freshly opened world and a newly built page. The tests drive the page
// through PostMsg signals or its slots, then compare widgets, the page's global state and the log
// of simulated calls.
class TestLampLight : public QObject
{
    Q_OBJECT

private:
    // Holds both the simulated world and the page. Open() must come before Build(), and page-> is
    // usable from Build() until Close().
    DeviceFrameFixture<LampLight> page;

    // Searches the whole page by object name. The default type suits checks that need no more than
    // QWidget offers, such as hidden or enabled.
    template <typename T = QWidget>
    T *Named(const char *name) const
    {
        return FindNamed<T>(page.get(), name);
    }
    // Finds the frame first and then searches inside it, so a match must lie in that part of the
    // page.
    template <typename T = QWidget>
    T *In(const char *frame, const char *name) const
    {
        return FindNamed<T>(Named(frame), name);
    }

    QWidget *OneLedFrame() const { return Named("FrameOneLed"); }
    QComboBox *DpiEffect() const { return In<QComboBox>("frameEffect", "Model"); }
    QCheckBox *Choice(const char *name) const { return In<QCheckBox>("FrameOneLed", name); }
    // Returns the chosen index rather than the widget. The index equals the indicator LED byte: a
    // record of 1,2,3 gives 1, 2 and 3 for LightMod_3, LightMod_4 and LightMod_5.
    int LedCombo(const char *name) const { return In<QComboBox>("FrameThreeLed", name)->currentIndex(); }

private slots:
    // Runs once, ahead of the first init(), so the language folder is settled before a page is
    // built.
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    // The order matters. SelectDevice edits the device chosen on the line before it, the page is
    // built with that 4K receiver already selected, and the log is cleared last so that calls made
    // while opening and building are not counted.
    void init()
    {
        QVERIFY(page.Open());
        DeviceLinkState::Select(DeviceLinkState::Record()); // online
        SelectDevice(modelWithIndication, Receiver4KKind, false);
        page.Build();
        DeviceLinkState::AllowWrites();
        HidSim_ClearCalls();
    }

    // Qt Test calls this even when the test function failed, so the next row does not inherit an
    // open page.
    void cleanup()
    {
        QVERIFY(page.Close());
    }

    // --- the page as built

    void builtShowsTheDpiLightOnly()
    {
        // isVisible() is true only when the parents are shown too, so the page must be shown
        // first. The isHidden() checks below look at the widget's own flag instead and would work
        // without it.
        page->show();
        QVERIFY(!Named<QTabWidget>("tabWidget")->tabBar()->isVisible());
        QCOMPARE(Named<QTabWidget>("tabWidget")->currentIndex(), 0);
        QVERIFY(Named("frameEffect")->isVisible());
        QVERIFY(!Named("FrameMouseLight")->isVisible());
        QVERIFY(OneLedFrame()->isHidden());
        QVERIFY(Named("verticalScrollBar")->isHidden());
        QCOMPARE(Writes(), 0);
    }

    // --- the fill from the device link

    void fillFromDeviceLink()
    {
        // From a state the fill must change everywhere.
        page->SlotFormResetLight();
        HidSim_ClearCalls();
        // The reset left the mode box at 1. Setting the receiver's mode byte to 3 makes the fill
        // really move the box, which the signal handler below depends on.
        QVERIFY(HidSim_SetReceiverRecordByte(receiverId, HidSimRecordLightBar, 0, 3));  // mode
        QVERIFY(HidSim_SetReceiverRecordByte(receiverId, HidSimRecordLightBar, 3, 40)); // blue
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        // Both start at the opposite of what is expected, so the test fails if the box never
        // changes and the handler never runs.
        bool updatingDuringFill = false;
        bool refreshedDuringFill = true;
        QComboBox *receiverMode = In<QComboBox>("FrameReceiveLight", "LightMod_2");
        // Samples the two global flags in the middle of the fill, at the moment the mode box
        // changes. Checking them after the fill could not show that the page marks itself as
        // updating while it sets widgets.
        connect(receiverMode, qOverload<int>(&QComboBox::currentIndexChanged), this, [&] {
            updatingDuringFill = lightPageUpdating;
            refreshedDuringFill = lightPageRefreshed;
        });
        // Raised beforehand so that finding it false in the handler proves the fill lowers it
        // first and raises it again at the end.
        const ScopedFlag refreshedBefore(lightPageRefreshed);
        FlashDataMap image = DeviceImageCopy();
        image.dpiLedOn = 1;
        image.dpiLedMode = 2;
        image.dpiLedSpeed = 4;
        // A byte from the brightness table: 210 is shown as level 8 below.
        image.dpiLedBrightness = 210;

        EmitLightImage(image);

        QVERIFY(updatingDuringFill);
        QVERIFY(!refreshedDuringFill);
        QVERIFY(lightPageRefreshed);
        QVERIFY(!lightPageUpdating);
        // Receiver light bar 3,255,0,40 speed 4 brightness 9 on: levels plus one.
        QCOMPARE(receiverMode->currentIndex(), 3);
        QCOMPARE(In<QSlider>("FrameReceiveLight", "horizontalLight_2")->value(), 10);
        QCOMPARE(In<QSpinBox>("FrameReceiveLight", "LightSpinBox_3")->value(), 10);
        QCOMPARE(In<QSlider>("FrameReceiveLight", "horizontalSpeed_2")->value(), 5);
        QCOMPARE(In<QSpinBox>("FrameReceiveLight", "SpeedSpinBox_3")->value(), 5);
        QCOMPARE(In<QSpinBox>("FrameReceiveLight", "BSpinBox_2")->value(), 40);
        QCOMPARE(In<QSpinBox>("FrameReceiveLight", "RSpinBox_2")->value(), 255);
        // The remembered values are in the units of the widgets, not of the record: brightness
        // byte 9 is kept as 10 and speed byte 4 as 5.
        QCOMPARE(receiverLightLastMode, 3);
        QCOMPARE(receiverLightLastBrightness, 10);
        QCOMPARE(receiverLightLastSpeed, 5);
        // Indicator LEDs 1,2,3 in the three lists and as accepted.
        QCOMPARE(LedCombo("LightMod_3"), 1);
        QCOMPARE(LedCombo("LightMod_4"), 2);
        QCOMPARE(LedCombo("LightMod_5"), 3);
        QCOMPARE(acceptedIndicatorLeds, (std::array<int, 3>{1, 2, 3}));
        // DPI indicator.
        QCOMPARE(DpiEffect()->currentIndex(), 2);
        QCOMPARE(In<QSpinBox>("frameEffect", "SpeedSpinBox")->value(), 4);
        QCOMPARE(In<QSpinBox>("frameEffect", "LightSpinBox")->value(), 8);
        // An online mouse leaves the 4K choice alone.
        QVERIFY(!Choice("ReUntil")->isChecked() && !Choice("ReUntil_2")->isChecked());
        // One fill reads the light bar once and the indicator LEDs once. A second read would mean
        // the fill ran twice or asked again needlessly.
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDongleRGBBarMode").size(), 1);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDongleIndicatorLed").size(), 1);
        QCOMPARE(Writes(), 0);
    }

    // The receiver's light bar with its on byte clear shows the off mode,
    // whatever mode byte it keeps.
    void receiverLightBarOnByte_data()
    {
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("shown");
        QTest::newRow("on") << 1 << 3;
        QTest::newRow("off") << 0 << 0;
    }

    void receiverLightBarOnByte()
    {
        QFETCH(int, on);
        QFETCH(int, shown);
        QVERIFY(HidSim_SetReceiverRecordByte(receiverId, HidSimRecordLightBar, 0, 3)); // mode
        // Byte 6 is the on byte, the last of the seven in the light bar record.
        QVERIFY(HidSim_SetReceiverRecordByte(receiverId, HidSimRecordLightBar, 6, on));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        // Puts the mode box at 1, which is neither of the expected results 3 and 0, so the fill
        // has to move it in both rows.
        page->SlotFormResetLight();
        HidSim_ClearCalls();

        EmitLightImage(DeviceImageCopy());

        QCOMPARE(In<QComboBox>("FrameReceiveLight", "LightMod_2")->currentIndex(), shown);
        QCOMPARE(receiverLightLastMode, shown);
        QCOMPARE(Writes(), 0);
    }

    // A DPI-light slider the mouse refused stays disabled through the DPI
    // block's own report; only the next full image enables it again.
    void refusedDpiSliderWaitsForAFullImage()
    {
        EmitLightImage(DeviceImageCopy());
        QSlider *brightness = In<QSlider>("frameEffect", "LightH");
        QVERIFY(brightness->isEnabled());
        // With the mouse off, the write started by the slider fails, and that refusal is what
        // disables the slider.
        QVERIFY(page.Mouse().SetMousePower(false));
        // The new value must differ from the present one, since a slider emits no change signal
        // for the value it already has. From 10 it goes to 9, from anything else to 10.
        brightness->setValue(brightness->value() == 10 ? 9 : 10);
        QVERIFY(!brightness->isEnabled());

        // The mouse answers again before the block report is sent, so the slider staying disabled
        // comes from the kind of report and not from a mouse that is still off.
        QVERIFY(page.Mouse().SetMousePower(true));
        DeviceLinkState::OffGuiThread([] { QVERIFY(PostMsg::GetInstance()->EmitSigUpDataDPILed(DeviceImageCopy())); });
        QVERIFY(!brightness->isEnabled());

        EmitLightImage(DeviceImageCopy());
        QVERIFY(brightness->isEnabled());
    }

    // Bytes in the table become levels: 16 gives 1, 90 gives 4 and 255 gives 10. Other bytes are
    // handed on unconverted, so 5 stays 5, while 100 ends at 10, the top of the scale. With the
    // light off the effect box goes to 0 whatever the mode byte says.
    void dpiLightFromImage_data()
    {
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("brightnessByte");
        QTest::addColumn<int>("effect");
        QTest::addColumn<int>("level");
        // The effect box stands at 1 before each fill.
        QTest::newRow("off") << 0 << 2 << 16 << 0 << 1;
        QTest::newRow("breathing") << 1 << 2 << 255 << 2 << 10;
        QTest::newRow("mode 3 leaves the box") << 1 << 3 << 90 << 1 << 4;
        QTest::newRow("byte off the table passed on") << 1 << 1 << 100 << 1 << 10;
        QTest::newRow("byte 5 passed on") << 1 << 1 << 5 << 1 << 5;
    }

    void dpiLightFromImage()
    {
        QFETCH(int, on);
        QFETCH(int, mode);
        QFETCH(int, brightnessByte);
        QFETCH(int, effect);
        QFETCH(int, level);
        FlashDataMap image = DeviceImageCopy();
        // The first fill, on and in mode 1, sets the effect box to 1. The mode 3 row needs this
        // start, because it expects the box to be left where it was.
        image.dpiLedOn = 1;
        image.dpiLedMode = 1;
        page->SlotUpDataLightUILight(image);
        HidSim_ClearCalls();
        image.dpiLedOn = quint8(on);
        image.dpiLedMode = quint8(mode);
        image.dpiLedSpeed = 2;
        image.dpiLedBrightness = quint8(brightnessByte);

        EmitLightImage(image);

        QCOMPARE(DpiEffect()->currentIndex(), effect);
        QCOMPARE(In<QSpinBox>("frameEffect", "SpeedSpinBox")->value(), 2);
        QCOMPARE(In<QSlider>("frameEffect", "LightH")->value(), level);
        QCOMPARE(In<QSpinBox>("frameEffect", "LightSpinBox")->value(), level);

        // The DPI block alone takes the same road.
        image.dpiLedBrightness = 30;
        // The signal carries the whole image, yet the brightness byte is the one thing changed
        // since the last fill: 30 must show as level 2.
        DeviceLinkState::OffGuiThread([&] { QVERIFY(PostMsg::GetInstance()->EmitSigUpDataDPILed(image)); });
        QCOMPARE(In<QSpinBox>("frameEffect", "LightSpinBox")->value(), 2);
        QCOMPARE(Writes(), 0);
    }

    // Each row overwrites one byte of the image at the given offset: 0x6A is the on byte, 0x64 the
    // mode, 0x69 the brightness and 0x0B lightsOffWhileMoving. Brightness is shown plus one, so
    // the stored 5 reads 6 and 0 reads 1.
    void mouseLightFromImage_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<bool>("offLayout");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<bool>("movingOff");
        // The image otherwise holds mode 3 on, brightness 5, moving-off clear.
        QTest::newRow("light off in mode 4") << 0x6A << 0 << 0 << true << 6 << false;
        QTest::newRow("mode 9: no entry, layout kept") << 0x64 << 9 << -1 << false << 6 << false;
        QTest::newRow("brightness 0") << 0x69 << 0 << 3 << false << 1 << false;
        QTest::newRow("moving-off byte") << 0x0B << 1 << 3 << false << 6 << true;
    }

    void mouseLightFromImage()
    {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(int, modeIndex);
        QFETCH(bool, offLayout);
        QFETCH(int, brightness);
        QFETCH(bool, movingOff);
        FlashDataMap image = DeviceImageCopy();
        image.lightOn = 1;
        image.lightMode = 3;
        image.lightBrightness = 5;
        image.lightsOffWhileMoving = 0;
        // Lays the page out for mode 3 first. The mode 9 row depends on it, as an unknown mode
        // clears the box but keeps the layout already there.
        page->SlotUpDataLightUILight(image);
        // The light-off row also stores mode 4, so index 0 can only come from the on byte and not
        // from the mode.
        if (offset == 0x6A)
            image.lightMode = 4;
        // Writing by raw offset instead of by field name also ties the test to the layout of
        // FlashDataMap. If a field moves, the row fails.
        reinterpret_cast<quint8 *>(&image)[offset] = quint8(value);

        EmitLightImage(image);

        // An index of -1 is how a QComboBox reports that no entry is chosen.
        QCOMPARE(In<QComboBox>("FrameMouseLight", "LightMod")->currentIndex(), modeIndex);
        // In the off layout "line" is shown and the red spin box hidden; in mode 3's layout it is
        // the reverse. isHidden() is used because the page itself is not shown here.
        QCOMPARE(!In("FrameMouseLight", "line")->isHidden(), offLayout);
        QCOMPARE(In("FrameMouseLight", "RSpinBox")->isHidden(), offLayout);
        QVERIFY(!In("FrameMouseLight", "line_2")->isHidden()); // mode 3's layout and the off layout alike
        QCOMPARE(In<QSpinBox>("FrameMouseLight", "LightSpinBox_2")->value(), brightness);
        QCOMPARE(In<QSlider>("FrameMouseLight", "horizontalLight")->value(), brightness);
        QCOMPARE(In<QToolButton>("FrameMouseLight", "RippeControl")->isChecked(), movingOff);
        QCOMPARE(Writes(), 0);
    }

    // The wait notice's image: the same fill, with the differences.
    void noticeImageFill()
    {
        // An ordinary fill comes first, so that the refreshed flag is up and the sliders are
        // enabled. The notice's fill then has to undo both.
        FlashDataMap image = DeviceImageCopy();
        page->SlotUpDataLightUILight(image);
        QVERIFY(lightPageRefreshed);
        QVERIFY(In("FrameMouseLight", "horizontalLight")->isEnabled());
        HidSim_ClearCalls();

        // Changes the first LED from 1 to 2 after the page has already read it. LightMod_3 showing
        // 2 therefore proves that the notice's fill asks the receiver anew.
        QVERIFY(HidSim_SetReceiverRecordByte(receiverId, HidSimRecordIndicatorLeds, 0, 2));
        QVERIFY(HidSim_WaitIdle(eventWaitLimitMs));
        HidSim_ClearCalls();
        page->SlotUpDataLightUIA(image);

        // A notice's image does not count as a refresh: the flag stays down and the mouse's
        // sliders stay disabled until an image arrives from the device link.
        QVERIFY(!lightPageRefreshed);
        QVERIFY(!lightPageUpdating);
        QVERIFY(!In("FrameMouseLight", "horizontalLight")->isEnabled());
        QVERIFY(!In("FrameMouseLight", "horizontalSpeed")->isEnabled());
        QCOMPARE(LedCombo("LightMod_3"), 2); // the receiver is read all the same
        // The quiet second choice, though the mouse is online.
        QVERIFY(Choice("ReUntil_2")->isChecked());
        QCOMPARE(Writes(), 0);

        // The device's next image enables the sliders and acknowledges.
        EmitLightImage(image);
        QVERIFY(lightPageRefreshed);
        QVERIFY(In("FrameMouseLight", "horizontalLight")->isEnabled());
        QCOMPARE(Writes(), 0);
    }

    void offlineDeviceGetsTheQuietChoice()
    {
        // The image is the same kind an online mouse sends. The online state alone makes the fill
        // check ReUntil_2, where fillFromDeviceLink finds both choices unchecked.
        DeviceLinkState::MarkSelectedOnline(false);
        EmitLightImage(DeviceImageCopy());
        QVERIFY(Choice("ReUntil_2")->isChecked());
        QVERIFY(!Choice("ReUntil")->isChecked());
        QCOMPARE(Writes(), 0);
    }

    // --- the reset

    void resetShowsDefaultsAndWritesNothing()
    {
        EmitLightImage(DeviceImageCopy());
        // The panel is shown by hand so that the reset has something to hide.
        OneLedFrame()->show();
        // This QByteArray constructor copies the three bytes, so the later comparison is against
        // the values from before the reset and not against the record itself.
        const QByteArray kept(reinterpret_cast<const char *>(DongleIndicatorLedsRecord().led), 3);
        HidSim_ClearCalls();

        DeviceLinkState::OffGuiThread([] { QVERIFY(PostMsg::GetInstance()->EmitSigFormReset()); });

        QVERIFY(!lightPageUpdating);
        QCOMPARE(In<QComboBox>("FrameMouseLight", "LightMod")->currentIndex(), 1);
        QCOMPARE(In<QComboBox>("FrameReceiveLight", "LightMod_2")->currentIndex(), 1);
        // The remembered modes and levels follow the defaults as well, so that a later change is
        // compared with what the page shows.
        QCOMPARE(mouseLightLastMode, 1);
        QCOMPARE(receiverLightLastMode, 1);
        QCOMPARE(receiverLightLastBrightness, 10);
        QCOMPARE(receiverLightLastSpeed, 8);
        QCOMPARE(In<QSpinBox>("FrameReceiveLight", "LightSpinBox_3")->value(), 10);
        QCOMPARE(In<QSpinBox>("FrameReceiveLight", "SpeedSpinBox_3")->value(), 8);
        QCOMPARE(In<QSpinBox>("FrameMouseLight", "LightSpinBox_2")->value(), 10);
        QCOMPARE(In<QSpinBox>("FrameMouseLight", "SpeedSpinBox_2")->value(), 8);
        QVERIFY(!In<QToolButton>("FrameMouseLight", "RippeControl")->isChecked());
        QVERIFY(OneLedFrame()->isHidden());
        QCOMPARE(DpiEffect()->currentIndex(), 0);
        QCOMPARE(In<QSpinBox>("frameEffect", "SpeedSpinBox")->value(), 3);
        QCOMPARE(In<QSpinBox>("frameEffect", "LightSpinBox")->value(), 5);
        for (const char *combo : {"LightMod_3", "LightMod_4", "LightMod_5"})
            QCOMPARE(LedCombo(combo), 0);
        // The accepted LEDs go to 0 with the three lists, although the receiver's own record stays
        // as it was.
        QCOMPARE(acceptedIndicatorLeds, (std::array<int, 3>{0, 0, 0}));
        // The record keeps the receiver's bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(DongleIndicatorLedsRecord().led), 3), kept);
        QCOMPARE(Writes(), 0);
    }

    void resetWithDisabledMouseSliders()
    {
        FlashDataMap image = DeviceImageCopy();
        // Shown plus one, these become 3 and 4, numbers that differ from the reset's 10 and 8.
        // This lets the checks tell a slider left at its old number from one moved to the default.
        image.lightBrightness = 2;
        image.lightSpeed = 3;
        // The notice's fill is used because it leaves the mouse's sliders disabled, which is the
        // state under test.
        page->SlotUpDataLightUIA(image);
        QVERIFY(!In("FrameMouseLight", "horizontalLight")->isEnabled());
        HidSim_ClearCalls();

        page->SlotFormResetLight();

        // Each disabled slider goes back to its number, then the numbers change.
        QCOMPARE(In<QSlider>("FrameMouseLight", "horizontalLight")->value(), 3);
        QCOMPARE(In<QSlider>("FrameMouseLight", "horizontalSpeed")->value(), 4);
        // The spin boxes take the defaults while the disabled sliders keep the old levels, so
        // after this reset the two differ: 10 against 3 for brightness, 8 against 4 for speed.
        QCOMPARE(In<QSpinBox>("FrameMouseLight", "LightSpinBox_2")->value(), 10);
        QCOMPARE(In<QSpinBox>("FrameMouseLight", "SpeedSpinBox_2")->value(), 8);
        QCOMPARE(Writes(), 0);
    }

    // --- the 4K receiver's panel

    void oneLedFrame_data()
    {
        // The three results belong to three signals: EmitSigForm, EmitSigFormB and a mode reported
        // by the receiver. A 4K receiver off the cable keeps the panel after the first, loses it
        // after the second and gets it back from the third. The cable kind keeps it after the
        // first two, but a reported mode does not open it.
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("wired");
        QTest::addColumn<bool>("afterForm");   // shown before
        QTest::addColumn<bool>("afterFormB");  // shown before
        QTest::addColumn<bool>("afterRgb");    // hidden before
        QTest::newRow("4K receiver") << modelWithIndication << 1 << false << true << false << true;
        QTest::newRow("1K receiver") << modelWithIndication << 0 << false << false << false << false;
        QTest::newRow("2K receiver") << modelWithIndication << 4 << false << false << false << false;
        QTest::newRow("8K receiver") << modelWithIndication << 5 << false << false << false << false;
        QTest::newRow("cable kind") << modelWithIndication << 2 << false << true << true << false;
        QTest::newRow("4K, on its cable") << modelWithIndication << 1 << true << false << false << false;
        QTest::newRow("model without mode") << modelWithoutIndication << 1 << false << false << false << false;
        QTest::newRow("model without entry") << modelNotConfigured << 1 << false << false << false << false;
    }

    void oneLedFrame()
    {
        QFETCH(int, model);
        QFETCH(int, kind);
        QFETCH(bool, wired);
        QFETCH(bool, afterForm);
        QFETCH(bool, afterFormB);
        QFETCH(bool, afterRgb);
        SelectDevice(model, kind, wired);

        // The panel is put in the opposite state before a signal that may hide it, and hidden
        // before the one that may show it. Without this a signal that did nothing could pass.
        OneLedFrame()->show();
        DeviceLinkState::OffGuiThread([] { QVERIFY(PostMsg::GetInstance()->EmitSigForm()); });
        QCOMPARE(!OneLedFrame()->isHidden(), afterForm);

        OneLedFrame()->show();
        PostMsg::GetInstance()->EmitSigFormB();
        QCOMPARE(!OneLedFrame()->isHidden(), afterFormB);

        OneLedFrame()->hide();
        QVERIFY(DeviceLinkState::SendLedMode(2));
        QCOMPARE(!OneLedFrame()->isHidden(), afterRgb);
        // Mode 2 belongs to ReUntil_2, the second choice. When the panel stays hidden, the choice
        // must stay unchecked too.
        QCOMPARE(Choice("ReUntil_2")->isChecked(), afterRgb);
    }

    // "checked" is an index into the three choices, while "ledMode" counts from 1, so index 2
    // stands for mode 3. That is why the second row expects nothing to be sent. Modes 0 and 4 have
    // no choice and leave the page's selection alone.
    void receiverModeComesBack_data()
    {
        QTest::addColumn<int>("checked"); // -1: none
        QTest::addColumn<int>("ledMode");
        QTest::addColumn<int>("sent");    // -1: nothing sent
        QTest::newRow("another mode") << 0 << 3 << 3;
        QTest::newRow("the checked mode") << 2 << 3 << -1;
        QTest::newRow("mode 0") << -1 << 0 << -1;
        QTest::newRow("mode 4") << 1 << 4 << -1;
    }

    void receiverModeComesBack()
    {
        QFETCH(int, checked);
        QFETCH(int, ledMode);
        QFETCH(int, sent);
        const char *const names[] = {"ReUntil", "ReUntil_2", "ReUntil_3"};
        if (checked >= 0) {
            // Blocks the box's signals while it is checked, so the page does not react as it would
            // to a user's choice and the log holds nothing from this setup.
            const QSignalBlocker blocker(Choice(names[checked]));
            Choice(names[checked])->setChecked(true);
        }

        QVERIFY(DeviceLinkState::SendLedMode(ledMode));

        // The panel opens in all four rows, even for modes 0 and 4, which change no choice.
        QVERIFY(!OneLedFrame()->isHidden());
        const QList<HidSimCall> calls = SimCallLog::Calls("UsbFinderC_Set4KDongleRGB");
        QCOMPARE(calls.size(), sent < 0 ? 0 : 1);
        if (sent > 0)
            QCOMPARE(SimCallLog::Argument(calls.first(), QStringLiteral("ledMode")), QString::number(sent));
        for (int choice = 0; choice < 3; ++choice) {
            // A sent mode 3 expects index 2. Otherwise the earlier choice stands, and with -1 no
            // index matches, so the three boxes must be unchecked.
            const int expected = sent > 0 ? sent - 1 : checked;
            QCOMPARE(Choice(names[choice])->isChecked(), choice == expected);
        }
        // Writes() would not do here, since the first row expects one write to the receiver. This
        // checks that the mouse's own data is left alone.
        QCOMPARE(SimCallLog::Calls("ProtocolDataUpdate").size(), 0);
    }

    // --- texts

    void languageSwitchWhileHidden()
    {
        QVERIFY(!page->isVisible());
        PostMsg::GetInstance()->EmitSigAllLanguage(1);
        const QString title = LanguageText(lightTexts, 1, QStringLiteral("DPIEffect"));
        // Without this check, two missing texts would compare as equal and the test would pass for
        // nothing.
        QVERIFY(!title.isEmpty());
        QCOMPARE(In<QLabel>("frameEffect", "label")->text(), title);
        QCOMPARE(DpiEffect()->itemText(2), LanguageText(dpiEffectOptions, 1, QStringLiteral("2")));
        QCOMPARE(In<QLabel>("frameEffect", "label_15")->text(),
                 LanguageText(lightTexts, 1, QStringLiteral("Brightness")));
    }

    // --- members reached by nothing

    void lightOffTimeByIndex_data()
    {
        // The list has eleven entries, index 0 to 10, and the stored code is looked up from it:
        // index 0 gives 1 and index 10 gives 240. Index 11 must be turned away before anything is
        // written.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code"); // -1: nothing written
        QTest::newRow("first") << 0 << 1;
        QTest::newRow("last") << 10 << 240;
        QTest::newRow("past the list") << 11 << -1;
    }

    void lightOffTimeByIndex()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        page->on_StopCloseTime_activated(index);
        if (code < 0) {
            QCOMPARE(Writes(), 0);
            return;
        }
        QCOMPARE(int(DeviceImageCopy().lightOffTime), code);
        // The code must reach both the image held in memory and byte 0x08 of the mouse's flash.
        QCOMPARE(OpenedMouseScope::FlashByte(0x08), code);

        HidSim_ClearCalls();
        {
            // While the page is being filled, a valid index must not write either. The inner block
            // ends the flag's life before the check.
            const ScopedFlag filling(lightPageUpdating);
            page->on_StopCloseTime_activated(1);
        }
        QCOMPARE(Writes(), 0);
    }
};

// Supplies main() with the application object that widgets need. The .moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLampLight)
#include "tst_lamplight.moc"
