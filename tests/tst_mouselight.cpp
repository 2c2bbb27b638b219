// The mouse-light panel against the simulated mouse: the controls of each
// effect mode, the bytes each control writes, the put-back of a refused
// write, the write gates, the colour board through the display's grab, the
// texts and the pictures it draws.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "LightModeLayouts.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"
#include "SliderDrag.h"

#include "lighting/MouseLight.h"

#include "core/device/DeviceGlobals.h"
#include "core/protocol/FlashDataMap.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/device/PostMsg.h"
#include "platform/Display.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int movingOffOffset = 0x0B;
// These six bytes lie next to each other, from 0x64 to 0x6A with the colour taking 0x65 to 0x67,
// so a seven-byte read from here covers mode, colour, speed, brightness and the on byte at once.
constexpr int lightModeOffset = 0x64;
constexpr int lightColourOffset = 0x65; // red, green, blue
constexpr int lightSpeedOffset = 0x68;
constexpr int lightBrightnessOffset = 0x69;
constexpr int lightOnOffset = 0x6A;

// QTest::ignoreMessage compares the whole message, so this text has to equal the warning character
// for character; a test that announces it also fails when the warning does not come.
const char refusedImageWarning[] = "The device library refused the image; the change was taken back";

// Counts the image writes logged since the last HidSim_ClearCalls, so a test clears after its
// setup and then reads a running total.
int Updates()
{
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

QByteArray FlashColour()
{
    // Reads the simulated mouse rather than the panel; after a fill with blocked signals the two
    // may hold different colours.
    return OpenedMouseScope::FlashBytes(lightColourOffset, 3);
}

QByteArray Colour(int red, int green, int blue)
{
    // The casts keep the low eight bits, so 208 becomes the byte 0xD0 even where char is signed,
    // and the result compares byte for byte with the flash.
    return QByteArray() + char(red) + char(green) + char(blue);
}

// Every widget's shown state, as the mode layout leaves it.
bool Shown(const QWidget *widget)
{
    // isHidden rather than isVisible, because most tests never show the panel: isVisible would be
    // false for its children then, while isHidden tells only whether the layout hid the widget
    // itself.
    return !widget->isHidden();
}

} // namespace

// Drives the panel through its widgets and setters and checks the outcome on three sides: what the
// widgets show, what the simulated flash holds and how many writes were logged. The panel and the
// mouse are opened anew for each data row, while globals such as lightPageUpdating are changed
// through scoped objects.
class TestMouseLight : public QObject
{
    Q_OBJECT

private:
    DeviceFrameFixture<MouseLight> panel;

    QComboBox *ModeBox() const { return panel.Find<QComboBox>("LightMod"); }
    QSpinBox *Box(const char *name) const { return panel.Find<QSpinBox>(name); }
    QToolButton *Button(const char *name) const { return panel.Find<QToolButton>(name); }
    QSlider *Slider(const char *name) const { return panel.Find<QSlider>(name); }

    // The colour of the preview lives in the label's style sheet as rgb(r,g,b), so tests look for
    // that text instead of reading pixels.
    QString Preview() const { return panel.Find<QLabel>("labelPreView")->styleSheet(); }

    QColor Boxes() const
    {
        return QColor(Box("RSpinBox")->value(), Box("GSpinBox")->value(), Box("BSpinBox")->value());
    }

    // The page's fill of the colour: no handler runs, nothing is written.
    void FillColour(int red, int green, int blue)
    {
        // Without the block, a changed box would run its handler and write to the mouse. The flash
        // keeps its former colour here, so a test that needs it must read it from the mouse.
        panel->BlockValueSignals(true);
        panel->SetColor(red, green, blue);
        panel->BlockValueSignals(false);
    }

    // A mode the mouse accepted, as the user chose it.
    void AcceptMode(int mode)
    {
        // Needs the writes that init allows. The calls are cleared last, so the write of this mode
        // is not part of what the test counts afterwards.
        panel->SetModeIndex(mode);
        QCOMPARE(ModeBox()->currentIndex(), mode);
        HidSim_ClearCalls();
    }

    QPoint BoardCentre() const { return panel.Find("label_7")->geometry().center(); }

    void PressBoard(Qt::MouseButton button)
    {
        // The position is in the label's own coordinates, hence rect() and not geometry(), which
        // is relative to the parent.
        QTest::mousePress(panel.Find("label_7"), button, {}, panel.Find("label_7")->rect().center());
    }

private slots:
    void initTestCase()
    {
        // Runs once, ahead of the first init, so the program folder is settled before a panel is
        // built.
        ProgramFolder::UseBuiltWithLanguages();
    }

    void init()
    {
        // Runs before each test and each data row. The order matters: the mouse is opened before
        // the panel is built, and the log is cleared at the end so that calls made while opening
        // are not counted.
        QVERIFY(panel.Open());
        panel.Build();
        DeviceLinkState::AllowWrites();
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        // Runs after a failed test too, so a colour set for one test's grab does not reach the
        // next one.
        Display::ClearGrabOverride();
        QVERIFY(panel.Close());
    }

    // --- the mode layout

    void modeLayout_data() { AddLightModeLayoutRows(); }

    void modeLayout()
    {
        // The names take the row's members by position, so their order here has to follow the
        // order in LightModeLayoutRow.
        const auto [mode, brightness, speed, colour, line, line2] = LightModeLayoutRow::Fetch();
        // From a mode that shows the opposite where it can.
        panel->SetModeIndex(mode == 2 ? 0 : 2);
        // The detour makes this a real change of entry: a combo box that is set to the index it
        // already has reports nothing. The row for mode 2 therefore comes from 0, the others from
        // 2.
        panel->SetModeIndex(mode);

        for (const char *name : {"horizontalLight", "LightSpinBox_2"})
            QCOMPARE(Shown(panel.Find(name)), brightness);
        for (const char *name : {"horizontalSpeed", "SpeedSpinBox_2"})
            QCOMPARE(Shown(panel.Find(name)), speed);
        for (const char *name : {"label_6", "label_7", "label_8", "labelPreView", "label_11", "label_10", "label_12",
                                 "RSpinBox", "GSpinBox", "BSpinBox", "AddR", "AddG", "AddB", "ReduceR", "ReduceG",
                                 "ReduceB", "label_13", "toolButtonColorA", "toolButtonColorN"})
            QCOMPARE(Shown(panel.Find(name)), colour);
        QCOMPARE(Shown(panel.Find("line")), line);
        QCOMPARE(Shown(panel.Find("line_2")), line2);
        // These belong to no group and stay shown in each tested mode; the name is passed along so
        // that a failure tells which widget was hidden.
        for (const char *name : {"label", "label_2", "label_3", "label_4", "LightMod", "RippeControl", "TitleButton_4"})
            QVERIFY2(Shown(panel.Find(name)), name);
    }

    void modeOutsideTableChangesNothing_data()
    {
        QTest::addColumn<bool>("writesOpen");
        QTest::newRow("writes open") << true;
        QTest::newRow("page filling") << false;
    }

    void modeOutsideTableChangesNothing()
    {
        // The list has seven entries, 0 to 6, so 9 leaves the combo box with no entry, index -1.
        // The last accepted mode, the seven light bytes and the layout of mode 3 have to survive,
        // whether or not the page is filling.
        QFETCH(bool, writesOpen);
        AcceptMode(3);
        const QByteArray flash = OpenedMouseScope::FlashBytes(lightModeOffset, 7);
        const ScopedFlag filling(lightPageUpdating, !writesOpen);

        panel->SetModeIndex(9);

        QCOMPARE(ModeBox()->currentIndex(), -1);
        QCOMPARE(Updates(), 0);
        QCOMPARE(OpenedMouseScope::FlashBytes(lightModeOffset, 7), flash);
        QCOMPARE(mouseLightLastMode, 3);
        // Speed hidden, second line and colour boxes shown: this is what mode 3 left behind.
        QVERIFY(!Shown(panel.Find("horizontalSpeed")));
        QVERIFY(Shown(panel.Find("line_2")));
        QVERIFY(Shown(panel.Find("RSpinBox")));
    }

    // --- what each control writes

    void offEntryKeepsModeAndSwitchesMovingOff()
    {
        // The moving-off switch is turned on first so that the off entry has something to switch
        // off, and its write is cleared from the count.
        AcceptMode(4);
        Button("RippeControl")->click();
        QCOMPARE(OpenedMouseScope::FlashByte(movingOffOffset), 1);
        HidSim_ClearCalls();

        panel->SetModeIndex(0);

        // Entry 0 is stored as a cleared on byte; the mode byte keeps 4. Since moving-off was on,
        // it is cleared as well, by a write of its own.
        QCOMPARE(OpenedMouseScope::FlashByte(lightOnOffset), 0);
        QCOMPARE(OpenedMouseScope::FlashByte(lightModeOffset), 4);
        QCOMPARE(OpenedMouseScope::FlashByte(movingOffOffset), 0);
        QVERIFY(!Button("RippeControl")->isChecked());
        QCOMPARE(mouseLightLastMode, 0);
        QCOMPARE(Updates(), 2); // the mode, then the switch

        panel->SetModeIndex(2);

        // The log was not cleared in between, so the total is the two earlier writes plus one.
        // That single write carries both the on byte and the new mode.
        QCOMPARE(Updates(), 3); // one write turns the light on in mode 2
        QCOMPARE(OpenedMouseScope::FlashByte(lightOnOffset), 1);
        QCOMPARE(OpenedMouseScope::FlashByte(lightModeOffset), 2);
        QCOMPARE(mouseLightLastMode, 2);
    }

    void sliderStoresLevelLessOne_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("level");
        QTest::newRow("brightness 10") << "horizontalLight" << "LightSpinBox_2" << lightBrightnessOffset << 10;
        QTest::newRow("brightness 1") << "horizontalLight" << "LightSpinBox_2" << lightBrightnessOffset << 1;
        QTest::newRow("speed 10") << "horizontalSpeed" << "SpeedSpinBox_2" << lightSpeedOffset << 10;
        QTest::newRow("speed 4") << "horizontalSpeed" << "SpeedSpinBox_2" << lightSpeedOffset << 4;
    }

    void sliderStoresLevelLessOne()
    {
        // The controls count levels from 1 and the flash from 0: level 10 is stored as 9, level 1
        // as 0. The number box has to follow the slider, and the whole drag may cost one write.
        QFETCH(QString, slider);
        QFETCH(QString, number);
        QFETCH(int, offset);
        QFETCH(int, level);
        AcceptMode(1);
        QSlider *handle = Slider(qPrintable(slider));
        // From the other end, so that the drag is a change.
        panel->BlockValueSignals(true);
        // Level 1 starts from 10, the other levels from 1. Signals are blocked so that placing the
        // handle is not itself a write.
        handle->setValue(level == 1 ? 10 : 1);
        panel->BlockValueSignals(false);

        DragSlider(handle, level);

        QCOMPARE(OpenedMouseScope::FlashByte(offset), level - 1);
        QCOMPARE(Box(qPrintable(number))->value(), level);
        QCOMPARE(Updates(), 1);
    }

    void colourSteps_data()
    {
        QTest::addColumn<QColor>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QColor>("shown");
        QTest::addColumn<int>("writes");
        // The expected writes equal the number of channels in which start and shown differ, as a
        // box that keeps its value reports no change: 255,255,0 to 255,255,255 costs one, 0,0,0 to
        // 208,113,173 costs three. A step past 0 or 255 changes nothing and costs none.
        QTest::newRow("add at 255") << QColor(255, 10, 10) << "AddR" << QColor(255, 10, 10) << 0;
        QTest::newRow("reduce at 0") << QColor(10, 0, 10) << "ReduceG" << QColor(10, 0, 10) << 0;
        QTest::newRow("add") << QColor(10, 10, 254) << "AddB" << QColor(10, 10, 255) << 1;
        QTest::newRow("reduce") << QColor(1, 10, 10) << "ReduceR" << QColor(0, 10, 10) << 1;
        QTest::newRow("equal preset") << QColor(255, 0, 0) << "toolButtonColorA" << QColor(255, 0, 0) << 0;
        QTest::newRow("preset, one channel differs") << QColor(255, 255, 0) << "toolButtonColorK"
                                                     << QColor(255, 255, 255) << 1;
        QTest::newRow("preset, three channels differ") << QColor(0, 0, 0) << "toolButtonColorN"
                                                       << QColor(208, 113, 173) << 3;
    }

    void colourSteps()
    {
        QFETCH(QColor, start);
        QFETCH(QString, button);
        QFETCH(QColor, shown);
        QFETCH(int, writes);
        AcceptMode(2);
        FillColour(start.red(), start.green(), start.blue());
        // Not the start colour, since FillColour writes nothing; rows without a write compare
        // against this.
        const QByteArray flashBefore = FlashColour();

        Button(qPrintable(button))->click();

        QCOMPARE(Boxes(), shown);
        QCOMPARE(Updates(), writes);
        // All three bytes are compared even after one write, because a write carries the whole
        // colour from the boxes: from 10,10,254 a single step on blue puts 10,10,255 into the
        // flash.
        QCOMPARE(FlashColour(), writes ? Colour(shown.red(), shown.green(), shown.blue()) : flashBefore);
        QVERIFY(Preview().contains(QStringLiteral("rgb(%1,%2,%3)").arg(shown.red()).arg(shown.green()).arg(shown.blue())));
    }

    // --- refused writes

    void refusedWritePutsBack_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("offlineMouse");
        // Four controls, each failing in two ways, give eight rows: the mouse does not answer, or
        // it answers and the library turns the image down.
        for (const char *control : {"mode", "brightness", "speed", "moving-off"}) {
            QTest::addRow("%s, mouse offline", control) << control << true;
            QTest::addRow("%s, image refused", control) << control << false;
        }
    }

    void refusedWritePutsBack()
    {
        QFETCH(QString, control);
        QFETCH(bool, offlineMouse);
        AcceptMode(2);
        // Gives the controls known values without writing, so the put-back can be checked against
        // 6 and 3.
        panel->BlockValueSignals(true);
        panel->SetBrightnessSlider(6);
        panel->SetBrightnessNumber(6);
        panel->SetSpeedSlider(3);
        panel->SetSpeedNumber(3);
        panel->BlockValueSignals(false);
        // 0x70 bytes reach past the on byte at 0x6A and include the moving-off byte at 0x0B, so
        // one compare at the end covers each field these controls write.
        const QByteArray flash = OpenedMouseScope::FlashBytes(0, 0x70);
        if (offlineMouse) {
            QVERIFY(panel.Mouse().SetMousePower(false));
        } else {
            // One refusal is enough, as the control makes a single attempt; the expected warning
            // is announced before the action that causes it.
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            QTest::ignoreMessage(QtWarningMsg, refusedImageWarning);
        }
        // Created after the power is cut, so it counts only what the control under test causes:
        // one notice for an offline mouse, none for a refused image.
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        if (control == "mode") {
            // The box has to return to 2 by itself, and the remembered mode and the layout must
            // not have moved on to 4.
            panel->SetModeIndex(4);
            QCOMPARE(ModeBox()->currentIndex(), 2);
            QCOMPARE(mouseLightLastMode, 2);
            QVERIFY(Shown(panel.Find("RSpinBox"))); // still the layout of mode 2
        } else if (control == "moving-off") {
            Button("RippeControl")->click();
            QVERIFY(!Button("RippeControl")->isChecked());
        } else {
            const bool brightness = control == "brightness";
            QSlider *slider = Slider(brightness ? "horizontalLight" : "horizontalSpeed");
            QSpinBox *number = Box(brightness ? "LightSpinBox_2" : "SpeedSpinBox_2");
            const int shown = number->value();
            // 9 differs from both 6 and 3, so the change handler runs in either case. It puts
            // slider and number back and disables the slider, for both kinds of failure.
            slider->setValue(9);
            QCOMPARE(slider->value(), shown);
            QCOMPARE(number->value(), shown);
            QVERIFY(!slider->isEnabled());
        }

        QCOMPARE(OpenedMouseScope::FlashBytes(0, 0x70), flash);
        QCOMPARE(offline.count(), offlineMouse ? 1 : 0);
    }

    void offlineDragDisablesSlider()
    {
        AcceptMode(1);
        QSlider *slider = Slider("horizontalLight");
        panel->BlockValueSignals(true);
        slider->setValue(4);
        panel->SetBrightnessNumber(4);
        panel->BlockValueSignals(false);
        // The flash's own value, which need not match the 4 shown, because that was set with
        // signals blocked.
        const int stored = OpenedMouseScope::FlashByte(lightBrightnessOffset);
        QVERIFY(panel.Mouse().SetMousePower(false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        // Goes through mouse events, unlike the plain setValue in refusedWritePutsBack, and has to
        // end in the same state with one notice for the whole drag.
        DragSlider(slider, 8);

        QCOMPARE(slider->value(), 4);
        QVERIFY(!slider->isEnabled());
        QCOMPARE(offline.count(), 1);

        // Back online, the disabled slider still writes nothing until the page enables it.
        QVERIFY(panel.Mouse().SetMousePower(true));
        HidSim_ClearCalls();
        // A disabled slider ignores the user but still takes setValue and reports the change, so
        // the panel itself has to reject 7 and restore 4, even with the mouse online.
        slider->setValue(7);
        QCOMPARE(slider->value(), 4);
        QCOMPARE(Updates(), 0);
        QCOMPARE(OpenedMouseScope::FlashByte(lightBrightnessOffset), stored);

        // Enabling is what lets writes through again; the drag to 7 then stores 6.
        panel->SetSlidersEnabled(true);
        DragSlider(slider, 7);
        QCOMPARE(OpenedMouseScope::FlashByte(lightBrightnessOffset), 6);
    }

    void refusedColourStaysShown()
    {
        AcceptMode(2);
        FillColour(1, 2, 3);
        QVERIFY(panel.Mouse().SetMousePower(false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        // Unlike the mode, the sliders and the switch, a colour box is not put back: the refused
        // 200 stays in the box and in the preview. The three start values differ, so a mix-up of
        // channels would show.
        Box("GSpinBox")->setValue(200);

        QCOMPARE(Boxes(), QColor(1, 200, 3));
        QVERIFY(Preview().contains(QStringLiteral("rgb(1,200,3)")));
        QCOMPARE(offline.count(), 1); // the writer's own notice
    }

    // --- write gates

    void writesClosedOnlyShow()
    {
        // With this flag down the controls still move and redraw, but no image is written and the
        // mouse is not even asked whether it is online.
        const ScopedFlag writesOff(deviceWritesEnabled, false);
        panel->SetModeIndex(2);
        Button("RippeControl")->click();
        Slider("horizontalLight")->setValue(5);
        Button("toolButtonColorJ")->click();
        Box("BSpinBox")->setValue(77);

        QCOMPARE(Updates(), 0);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDeviceOnLine").size(), 0);
        QVERIFY(Shown(panel.Find("RSpinBox")));
        // Red 96 and green 25 come from preset J; its blue was replaced by the 77 typed after it.
        QCOMPARE(Boxes(), QColor(96, 25, 77));
        QVERIFY(Preview().contains(QStringLiteral("rgb(96,25,77)")));
    }

    void pageFillingWritesOnlyColour()
    {
        AcceptMode(2);
        FillColour(0, 0, 0);
        // This flag holds back the mode, the switch and the sliders but not the colour boxes,
        // which is why a fill that must not write the colour also needs BlockValueSignals.
        const ScopedFlag filling(lightPageUpdating);

        panel->SetModeIndex(3);
        Button("RippeControl")->click();
        Slider("horizontalLight")->setValue(5);
        QCOMPARE(Updates(), 0);
        // The remembered mode follows accepted writes, not the display: the panel already shows
        // the layout of mode 3 while this stays at 2.
        QCOMPARE(mouseLightLastMode, 2);
        QVERIFY(!Shown(panel.Find("horizontalSpeed"))); // the layout follows

        Box("RSpinBox")->setValue(40);
        // Red alone changed from black, so one write carries 40,0,0.
        QCOMPARE(Updates(), 1);
        QCOMPARE(FlashColour(), Colour(40, 0, 0));
    }

    // --- colour board and presets

    void boardTakesGrabbedColour_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void boardTakesGrabbedColour()
    {
        QFETCH(int, button);
        AcceptMode(2);
        FillColour(0, 0, 0);
        // Replaces the colour read from the screen, so the result does not depend on what the
        // display shows under the pointer.
        Display::SetGrabOverride(QColor(12, 34, 56));

        PressBoard(Qt::MouseButton(button));

        QCOMPARE(Boxes(), QColor(12, 34, 56));
        QCOMPARE(FlashColour(), Colour(12, 34, 56));
        QCOMPARE(Updates(), 3); // one write per changed channel
        QVERIFY(Preview().contains(QStringLiteral("rgb(12,34,56)")));
    }

    void emptyGrabChangesNothing()
    {
        AcceptMode(2);
        FillColour(5, 6, 7);
        const QString preview = Preview();
        // An invalid colour stands for a grab without a result. Its channels read as 0, so taking
        // it over by mistake would turn the boxes from 5,6,7 to black.
        Display::SetGrabOverride(QColor());

        PressBoard(Qt::LeftButton);

        QCOMPARE(Boxes(), QColor(5, 6, 7));
        QCOMPARE(Preview(), preview);
        QCOMPARE(Updates(), 0);
    }

    void offlinePickOrPreset_data()
    {
        QTest::addColumn<bool>("board");
        QTest::addColumn<bool>("pageFilling");
        QTest::newRow("preset") << false << false;
        QTest::newRow("board") << true << false;
        QTest::newRow("preset, page filling") << false << true;
        QTest::newRow("board, page filling") << true << true;
    }

    void offlinePickOrPreset()
    {
        QFETCH(bool, board);
        QFETCH(bool, pageFilling);
        AcceptMode(2);
        FillColour(5, 6, 7);
        // The same colour as preset B, so both ways of picking share one expected result.
        Display::SetGrabOverride(QColor(0, 255, 255));
        QVERIFY(panel.Mouse().SetMousePower(false));
        const ScopedFlag filling(lightPageUpdating, pageFilling);
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        if (board)
            PressBoard(Qt::LeftButton);
        else
            Button("toolButtonColorB")->click();

        // Outside a page fill an offline mouse stops the pick before the boxes change, with one
        // notice. During a fill the colour is shown without a notice. Neither case writes.
        QCOMPARE(offline.count(), pageFilling ? 0 : 1);
        QCOMPARE(Boxes(), pageFilling ? QColor(0, 255, 255) : QColor(5, 6, 7));
        QCOMPARE(Updates(), 0);
    }

    void pressOutsideBoxesEndsEditing()
    {
        panel->SetModeIndex(2);
        // hasFocus is true only in the active window, so the panel has to be shown and activated
        // before the focus checks mean anything.
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get(), eventWaitLimitMs));
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.get(), eventWaitLimitMs));
        QSpinBox *box = Box("GSpinBox");
        box->setFocus();
        QVERIFY(box->hasFocus());
        // The press on the board also asks for a colour; an empty grab keeps this test to the
        // focus alone.
        Display::SetGrabOverride(QColor());

        QTest::mousePress(panel.Find("label_7"), Qt::LeftButton);
        QVERIFY(!box->hasFocus());

        box->setFocus();
        // A spot on the panel itself, with the other button: the box has to lose the focus here
        // too, and the panel takes it.
        QTest::mousePress(panel.get(), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(!box->hasFocus());
        QVERIFY(panel->hasFocus());
    }

    // --- the page's fill

    void imageShownOnControls()
    {
        FlashDataMap image;
        // The on byte outranks the mode: with the light off, entry 0 is shown although the image
        // holds mode 4.
        image.lightOn = 0;
        image.lightMode = 4;
        // Stored levels are shown one higher, so brightness 0 appears as 1 and speed 9 as 10.
        image.lightBrightness = 0;
        image.lightSpeed = 9;
        image.lightRed = 9;
        image.lightGreen = 8;
        image.lightBlue = 7;
        image.lightsOffWhileMoving = 1;
        const ScopedFlag filling(lightPageUpdating);
        panel->BlockValueSignals(true);
        // Starts from a mode with colour boxes, so that hiding them is visible as the work of
        // ShowImage.
        panel->SetModeIndex(2);
        panel->ShowImage(image);
        panel->BlockValueSignals(false);

        QCOMPARE(ModeBox()->currentIndex(), 0);
        QCOMPARE(mouseLightLastMode, 0);
        QVERIFY(Shown(panel.Find("line")) && !Shown(panel.Find("RSpinBox")));
        QCOMPARE(Slider("horizontalLight")->value(), 1);
        QCOMPARE(Box("LightSpinBox_2")->value(), 1);
        QCOMPARE(Slider("horizontalSpeed")->value(), 10);
        QCOMPARE(Boxes(), QColor(9, 8, 7));
        QVERIFY(Button("RippeControl")->isChecked());

        image.lightOn = 1;
        image.lightMode = 8;
        // Signals are no longer blocked here. The filling flag keeps the mode from being written,
        // and the colour is the same as before, so its boxes report no change. Mode 8 has no
        // entry, hence -1 and the former layout.
        panel->ShowImage(image);
        QCOMPARE(ModeBox()->currentIndex(), -1);
        QVERIFY(Shown(panel.Find("line")) && !Shown(panel.Find("RSpinBox"))); // layout unchanged
        QCOMPARE(Updates(), 0);
    }

    // --- texts and pictures

    void textsFollowLanguage_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void textsFollowLanguage()
    {
        QFETCH(int, index);
        // The signal is what makes the built panel change its texts; it is not built again for the
        // new language.
        PostMsg::GetInstance()->EmitSigAllLanguage(index);

        const QList<QPair<const char *, const char *>> captions = {
            {"label", "LightMode"},     {"label_2", "Brightness"},  {"label_3", "Speed"},   {"label_4", "MovingOffLight"},
            {"label_6", "Preview"},     {"label_8", "CustomColor"}, {"label_13", "Preset"},
        };
        for (const auto &caption : captions) {
            const QString expected = LanguageText(lightTexts, index, QLatin1String(caption.second));
            // Without this check a text absent from the table would pass as equal to an empty
            // label.
            QVERIFY2(!expected.isEmpty(), caption.second);
            QCOMPARE(panel.Find<QLabel>(caption.first)->text(), expected);
        }
        QCOMPARE(ModeBox()->count(), 7);
        for (int mode = 0; mode < 7; ++mode) {
            // The entries are looked up by their index as text, "0" to "6", so the order in the
            // list is the mode number.
            const QString expected = LanguageText(lightModeOptions, index, QString::number(mode));
            QVERIFY(!expected.isEmpty());
            QCOMPARE(ModeBox()->itemText(mode), expected);
        }
        QCOMPARE(panel.Find<QLabel>("label_11")->text(), QStringLiteral("R:"));
        QCOMPARE(panel.Find<QLabel>("label_10")->text(), QStringLiteral("G:"));
        QCOMPARE(panel.Find<QLabel>("label_12")->text(), QStringLiteral("B:"));
        // Goes back to the first language, so that whatever listens to this signal does not carry
        // the row's language into the next test.
        PostMsg::GetInstance()->EmitSigAllLanguage(0);
    }

    void drawsItsPictures()
    {
        const ScopedFlag writesOff(deviceWritesEnabled, false);
        // A mode with colour, as the board and the presets are hidden otherwise; with writes off
        // this changes the display only.
        panel->SetModeIndex(2);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get(), eventWaitLimitMs));
        const QImage shot = panel->grab().toImage();
        const auto centreOf = [](const QString &page, const QString &name) {
            const QImage picture(Pictures::Path(page, name));
            // An unreadable picture yields an invalid colour, which near() rejects, instead of a
            // black that could match by chance.
            return picture.isNull() ? QColor() : picture.pixelColor(picture.rect().center());
        };
        const auto shownAt = [&](const char *widget) {
            const QRect area = panel.Find(widget)->geometry();
            // The picture lies centred on the widget: its own centre.
            return shot.pixelColor(area.center());
        };
        const auto near = [](const QColor &a, const QColor &b) {
            // Allows three steps per channel for scaling and blending: 252,83,0 passes for
            // 255,80,0, while 251,80,0 does not.
            return a.isValid() && b.isValid() && qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3
                   && qAbs(a.blue() - b.blue()) <= 3;
        };
        const QColor title = centreOf("Light", "Title.png");
        QVERIFY2(near(shownAt("TitleButton_4"), title), qPrintable(shownAt("TitleButton_4").name()));
        const QColor board = centreOf("Light", "ColorBoard.png");
        QVERIFY2(near(shownAt("label_7"), board), qPrintable(shownAt("label_7").name() + " " + board.name()));
        QVERIFY2(near(shownAt("toolButtonColorF"), QColor(255, 80, 0)), qPrintable(shownAt("toolButtonColorF").name()));
        // The file is held against the same fixed colour as the button, so a failure tells whether
        // the picture or its drawing is off.
        QVERIFY(near(centreOf("Light", "ColorF.png"), QColor(255, 80, 0)));
    }
};

QTEST_MAIN(TestMouseLight)
#include "tst_mouselight.moc"
