// The DPI-indicator light frames against the simulated mouse: the controls of
// each effect, the bytes each control writes, the put-back of a refused write
// in both layouts, the sensor page's guard, the page's setters, the texts and
// the pictures.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"
#include "SliderDrag.h"

#include "lighting/SensorEffect.h"
#include "lighting/SensorEffectB.h"

#include "core/device/DeviceGlobals.h"
#include "core/language/LanguageText.h"
#include "core/product/Pictures.h"
#include "core/device/PostMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

// The four bytes are neighbours, so reading four bytes from this offset takes in mode, brightness,
// speed and the on switch together. The refusal tests compare that block before and after to show
// that nothing in it moved.
constexpr int dpiLedModeOffset = 0x60;
constexpr int dpiLedBrightnessOffset = 0x61;
constexpr int dpiLedSpeedOffset = 0x62;
// Kept apart from the mode byte: effect 0 writes 0 here and leaves the mode as it was, while
// effects 1 and 2 write 1 here and their own number as the mode.
constexpr int dpiLedOnOffset = 0x63;

// The number of image updates since the last HidSim_ClearCalls. The tests use it as the count of
// writes, so a byte that already held the wanted value cannot pass for a fresh write.
int Updates()
{
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

// Asks isHidden and not isVisible, because a child of a window that is not on screen counts as
// invisible even when nobody hid it. Most tests here do not show their frame.
bool Shown(const QWidget *widget)
{
    return !widget->isHidden();
}

} // namespace

// Each test moves a widget or calls a setter, then compares three things: the widgets, the
// simulated mouse's flash bytes and the number of updates. The fixture supplies the first layout;
// tests that need SensorEffectB build it on the stack, where it writes to the same mouse and obeys
// the same global flags. A setter stands for the page filling its controls and must not write,
// while a change made on the widget stands for the user and must write once.
class TestSensorEffect : public QObject
{
    Q_OBJECT

private:
    DeviceFrameFixture<SensorEffect> frame;

    // Without a parent the search goes through the fixture's frame. With one it goes through that
    // widget instead.
    template <typename T = QWidget>
    T *Named(const char *name, const QWidget *parent = nullptr) const
    {
        return parent ? FindNamed<T>(parent, name) : frame.Find<T>(name);
    }

    QComboBox *Model() const { return Named<QComboBox>("Model"); }
    QSlider *Slider(const char *name) const { return Named<QSlider>(name); }
    QSpinBox *Number(const char *name) const { return Named<QSpinBox>(name); }

    // The controls each effect shows: speed slider and number, brightness
    // slider and number, line, line_2.
    static QList<bool> Controls(const QWidget *parent)
    {
        // The order here has to match the columns of effectLayout_data. For effect 1 the result is
        // {false, false, true, true, true, false}: no speed pair, the brightness pair, then line
        // without line_2.
        QList<bool> shown;
        for (const char *name : {"SpeedH", "SpeedSpinBox", "LightH", "LightSpinBox", "line", "line_2"})
            shown << Shown(FindNamed<QWidget>(parent, name));
        return shown;
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    // Qt runs this before each data row as well as before each plain test. The log is cleared
    // last, so calls made while opening the mouse and building the frame do not enter the counts a
    // test compares.
    void init()
    {
        QVERIFY(frame.Open());
        frame.Build();
        DeviceLinkState::AllowWrites();
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        QVERIFY(frame.Close());
    }

    // --- effects and their controls

    void effectLayout_data()
    {
        // Effect 0 needs neither value, so both pairs are hidden and both lines stay. Effect 1 has
        // brightness but no speed, and effect 2 has speed but no brightness.
        QTest::addColumn<int>("effect");
        QTest::addColumn<QList<bool>>("controls");
        QTest::newRow("0 off") << 0 << QList<bool>{false, false, false, false, true, true};
        QTest::newRow("1 steady") << 1 << QList<bool>{false, false, true, true, true, false};
        QTest::newRow("2 breathing") << 2 << QList<bool>{true, true, false, false, false, true};
    }

    void effectLayout()
    {
        QFETCH(int, effect);
        QFETCH(QList<bool>, controls);
        // Starts from a different effect, 2 when testing 1 and otherwise 1, so that the controls
        // have to change. Starting on the tested effect could pass with a setter that does
        // nothing.
        frame->SetMode(effect == 1 ? 2 : 1);
        frame->SetMode(effect);
        QCOMPARE(Model()->currentIndex(), effect);
        QCOMPARE(frame->CurrentMode(), effect);
        QCOMPARE(Controls(frame.get()), controls);
        QCOMPARE(Updates(), 0); // the page's setter writes nothing

        // The same controls when the user chooses the effect.
        frame->SetMode(effect == 1 ? 2 : 1);
        // QComboBox signals a change only when the index really differs, so the step back to
        // another effect just before is needed. Without it this line would write nothing and the
        // count would stay 0.
        Model()->setCurrentIndex(effect);
        QCOMPARE(Controls(frame.get()), controls);
        QCOMPARE(Updates(), 1);

        // And in the second layout.
        SensorEffectB second;
        second.SetMode(effect);
        // This layout has check boxes in place of the list, so the comparison covers only the
        // controls both layouts share by name.
        QCOMPARE(Controls(&second), controls);
    }

    // An effect number without a row is still remembered as the current mode. The list falls to -1
    // and the controls keep the state of the effect before it, here breathing.
    void effectOutsideTableChangesNothing()
    {
        frame->SetMode(2);
        const QList<bool> before = Controls(frame.get());

        frame->SetMode(5);
        QCOMPARE(frame->CurrentMode(), 5);
        QCOMPARE(Model()->currentIndex(), -1);
        QCOMPARE(Controls(frame.get()), before);

        // A list with no item chosen writes nothing either.
        frame->SetMode(1);
        // Index -1 is a real change from row 1 and does send the signal, so the frame itself has
        // to ignore it. The current mode therefore stays 1.
        Model()->setCurrentIndex(-1);
        QCOMPARE(Updates(), 0);
        QCOMPARE(frame->CurrentMode(), 1);
    }

    void effectWrites()
    {
        // Puts the list on row 1 without a write, so that choosing row 2 next is a change and
        // reaches the mouse.
        frame->SetMode(1);
        Model()->setCurrentIndex(2);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedOnOffset), 1);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedModeOffset), 2);
        // The count starts afresh here, so the two choices that follow bring it to 1 and then 2.
        HidSim_ClearCalls();

        Model()->setCurrentIndex(0);
        QCOMPARE(Updates(), 1);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedOnOffset), 0);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedModeOffset), 2); // kept while off
        QCOMPARE(frame->CurrentMode(), 0);

        Model()->setCurrentIndex(1);
        QCOMPARE(Updates(), 2);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedOnOffset), 1);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedModeOffset), 1);
        QCOMPARE(frame->CurrentMode(), 1);
    }

    void brightnessWritesTableByte_data()
    {
        // The bytes do not follow one straight formula. A tenth of 255 per level would give about
        // 128 for level 5 and 230 for level 9, which fits, but 102 for level 4, where the table
        // holds 90, and about 26 for level 1, where it holds 16.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("byte");
        QTest::newRow("1") << 1 << 16;
        QTest::newRow("4") << 4 << 90;
        QTest::newRow("5") << 5 << 128;
        QTest::newRow("9") << 9 << 230;
        QTest::newRow("10") << 10 << 255;
    }

    void brightnessWritesTableByte()
    {
        QFETCH(int, level);
        QFETCH(int, byte);
        frame->SetMode(1);
        // The start must differ from the tested level, or the slider would not move and nothing
        // would be written. Level 1 starts from 10, the others from 1.
        frame->SetBrightness(level == 1 ? 10 : 1);

        DragSlider(Slider("LightH"), level);

        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedBrightnessOffset), byte);
        QCOMPARE(Number("LightSpinBox")->value(), level);
        // A whole drag counts as one write, whatever positions the slider passes on its way.
        QCOMPARE(Updates(), 1);

        // The second layout writes the same byte.
        SensorEffectB second;
        second.SetBrightness(level == 1 ? 10 : 1);
        // Set directly and not dragged, to cover that path too. The flash already holds this byte
        // from the first layout, so it is the count of 2 below that proves a second write.
        FindNamed<QSlider>(&second, "LightH")->setValue(level);
        QCOMPARE(Updates(), 2);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedBrightnessOffset), byte);
    }

    // Unlike brightness, the speed goes into its byte as it stands: 1 to 5 on the slider are 1 to
    // 5 in the flash.
    void speedWrittenWithoutOffset_data()
    {
        QTest::addColumn<int>("speed");
        for (int speed = 1; speed <= 5; ++speed)
            QTest::addRow("%d", speed) << speed;
    }

    void speedWrittenWithoutOffset()
    {
        QFETCH(int, speed);
        // Effect 2 is the one that shows the speed slider.
        frame->SetMode(2);
        frame->SetSpeed(speed == 1 ? 5 : 1);

        DragSlider(Slider("SpeedH"), speed);

        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedSpeedOffset), speed);
        QCOMPARE(Number("SpeedSpinBox")->value(), speed);
        QCOMPARE(Updates(), 1);
    }

    void settersShowWithoutWriting()
    {
        // The slider stops at its end, 5, while the number shows the 8 it was given, so the two
        // can differ after this setter. Brightness is different: 100 becomes 10 and 0 becomes 1 in
        // both controls.
        frame->SetSpeed(8);
        QCOMPARE(Slider("SpeedH")->value(), 5);
        QCOMPARE(Number("SpeedSpinBox")->value(), 8);

        frame->SetBrightness(100);
        QCOMPARE(Slider("LightH")->value(), 10);
        QCOMPARE(Number("LightSpinBox")->value(), 10);
        frame->SetBrightness(0);
        QCOMPARE(Slider("LightH")->value(), 1);
        QCOMPARE(Number("LightSpinBox")->value(), 1);
        QCOMPARE(Updates(), 0);

        frame->SetModeEnabled(false);
        QVERIFY(!Model()->isEnabled());
    }

    // --- refused writes

    void refusedEffectRestoresWithoutSecondWrite_data()
    {
        QTest::addColumn<bool>("offlineMouse");
        QTest::newRow("mouse offline") << true;
        QTest::newRow("image refused") << false;
    }

    // Runs through both ways a write can fail. With the mouse offline the loss is announced once;
    // with the image refused a warning is logged and no offline signal is sent. In both, the list,
    // mode, controls and flash bytes must end as they began.
    void refusedEffectRestoresWithoutSecondWrite()
    {
        QFETCH(bool, offlineMouse);
        frame->SetMode(1);
        const QList<bool> steady = Controls(frame.get());
        const QByteArray flash = OpenedMouseScope::FlashBytes(dpiLedModeOffset, 4);
        if (offlineMouse) {
            QVERIFY(frame.Mouse().SetMousePower(false));
        } else {
            // Fails just the next update. The warning has to be registered before the change that
            // causes it, and Qt fails the test if that message does not come.
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        }
        // The spies are set up after the preparation, so they count only what the refused choice
        // causes.
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QSignalSpy changes(Model(), QOverload<int>::of(&QComboBox::currentIndexChanged));

        Model()->setCurrentIndex(2);

        QCOMPARE(Model()->currentIndex(), 1);
        QCOMPARE(frame->CurrentMode(), 1);
        QCOMPARE(Controls(frame.get()), steady);
        QCOMPARE(changes.count(), 1); // the put-back is silent
        QCOMPARE(OpenedMouseScope::FlashBytes(dpiLedModeOffset, 4), flash);
        QCOMPARE(offline.count(), offlineMouse ? 1 : 0);
        // One online query for the whole action. If the put-back went through the user's path it
        // would ask the mouse a second time.
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDeviceOnLine").size(), 1);
    }

    // After a refusal the slider returns to its last number and is disabled. Having the mouse back
    // is not enough to let changes through; the page must enable the sliders again first.
    void refusedSpeedLeavesSliderDisabled()
    {
        frame->SetMode(2);
        frame->SetSpeed(3);
        QSlider *slider = Slider("SpeedH");
        QVERIFY(frame.Mouse().SetMousePower(false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        slider->setValue(4);

        QCOMPARE(offline.count(), 1);
        QCOMPARE(slider->value(), 3);
        QVERIFY(!slider->isEnabled());

        QVERIFY(frame.Mouse().SetMousePower(true));
        HidSim_ClearCalls();
        // Disabling a widget stops the user's input but not setValue, so the frame has to undo
        // this change itself. It goes back to 3 with no update.
        slider->setValue(5);
        QCOMPARE(slider->value(), 3);
        QCOMPARE(Updates(), 0);
        QVERIFY(!slider->isEnabled());

        // The page's next full refresh.
        frame->SetSlidersEnabled(true);
        // With this second call made as well, a change passes again and the 5 below reaches the
        // speed byte.
        frame->EnableSliders();
        slider->setValue(5);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedSpeedOffset), 5);
    }

    void offlineDragPutsSliderBack()
    {
        frame->SetMode(1);
        frame->SetBrightness(4);
        // SetBrightness does not write, so this is whatever the flash already held, not the byte
        // for level 4. The test needs it only to show that the byte stays the same.
        const int stored = OpenedMouseScope::FlashByte(dpiLedBrightnessOffset);
        QSlider *slider = Slider("LightH");
        QVERIFY(frame.Mouse().SetMousePower(false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        DragSlider(slider, 9);

        // The drag as a whole gives one announcement.
        QCOMPARE(offline.count(), 1);
        QCOMPARE(slider->value(), 4);
        QCOMPARE(Number("LightSpinBox")->value(), 4);
        QVERIFY(!slider->isEnabled());

        QVERIFY(frame.Mouse().SetMousePower(true));
        // The mouse is on again, yet the slider is still disabled from the refused drag, so 7 is
        // taken back to 4 and the byte is left alone.
        slider->setValue(7);
        QCOMPARE(slider->value(), 4);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedBrightnessOffset), stored);
    }

    // --- the guard

    void sensorPageGuard_data()
    {
        // The sensor page's flag stops writes even when writing is enabled. The lighting page's
        // flag has no effect on this frame, and with neither set the writes are off altogether.
        QTest::addColumn<bool>("sensorFilling");
        QTest::addColumn<bool>("lightFilling");
        QTest::addColumn<bool>("writes");
        QTest::newRow("sensor page filling") << true << false << false;
        QTest::newRow("lighting page filling") << false << true << true;
        QTest::newRow("writes not enabled") << false << false << false;
    }

    void sensorPageGuard()
    {
        QFETCH(bool, sensorFilling);
        QFETCH(bool, lightFilling);
        QFETCH(bool, writes);
        frame->SetMode(0);
        const ScopedFlag sensorPageFilling(sensorPageUpdating, sensorFilling);
        const ScopedFlag lightPageFilling(lightPageUpdating, lightFilling);
        // Writing is enabled in the first two rows, so that their results depend on the page flags
        // alone. The third row has both flags clear and tests this switch by itself.
        const ScopedFlag writesEnabled(deviceWritesEnabled, sensorFilling || lightFilling);

        Model()->setCurrentIndex(2);
        Slider("SpeedH")->setValue(4);
        frame->SetMode(1);
        Slider("LightH")->setValue(10);

        QCOMPARE(Controls(frame.get()), (QList<bool>{false, false, true, true, true, false}));
        // Three user changes count: the effect, the speed and the brightness. The SetMode(1)
        // between them is the page's own call and adds nothing.
        QCOMPARE(Updates(), writes ? 3 : 0);
        if (writes) {
            QCOMPARE(OpenedMouseScope::FlashByte(dpiLedSpeedOffset), 4);
            QCOMPARE(OpenedMouseScope::FlashByte(dpiLedBrightnessOffset), 255);
        }
    }

    // --- the second layout

    void secondLayoutPutsRefusedChangesBack_data()
    {
        QTest::addColumn<bool>("offlineMouse");
        QTest::newRow("mouse offline") << true;
        QTest::newRow("image refused") << false;
    }

    // The second layout writes what the first writes, and a change the mouse
    // refuses goes back as in the first: the effect's box and its controls,
    // a slider to its number, disabled until the page's next refresh.
    void secondLayoutPutsRefusedChangesBack()
    {
        QFETCH(bool, offlineMouse);
        SensorEffectB second;
        // The boxes are not in the order of the effect numbers: MM1 is effect 1, MM2 is effect 2
        // and MM3 is effect 0.
        auto box = [&second](const char *name) { return FindNamed<QCheckBox>(&second, name); };
        QSlider *speed = FindNamed<QSlider>(&second, "SpeedH");
        QSpinBox *speedNumber = FindNamed<QSpinBox>(&second, "SpeedSpinBox");

        box("MM2")->click();
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedOnOffset), 1);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedModeOffset), 2);
        DragSlider(speed, 3);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedSpeedOffset), 3);
        QCOMPARE(speedNumber->value(), 3);
        box("MM3")->click();
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedOnOffset), 0);
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedModeOffset), 2);
        QVERIFY(!box("MM2")->isChecked()); // exclusive
        box("MM1")->click();
        // Index 3 of the block read from 0x60 is 0x63, the on byte.
        QCOMPARE(OpenedMouseScope::FlashBytes(dpiLedModeOffset, 4).at(3), char(1));
        QCOMPARE(OpenedMouseScope::FlashByte(dpiLedModeOffset), 1);
        // MM2, the drag, MM3 and MM1 make one write each. Unchecking the previous box of the
        // exclusive group adds none.
        QCOMPARE(Updates(), 4);
        const QList<bool> steady = Controls(&second);

        const QByteArray flash = OpenedMouseScope::FlashBytes(dpiLedModeOffset, 4);
        // Arms a single refusal, so it is called again before each change that should fail. For an
        // offline mouse there is nothing to arm, since the power is already off.
        const auto refuseNext = [offlineMouse] {
            if (offlineMouse)
                return;
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        };
        if (offlineMouse)
            QVERIFY(frame.Mouse().SetMousePower(false));
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        refuseNext();
        box("MM2")->click();
        QVERIFY(box("MM1")->isChecked());
        QVERIFY(!box("MM2")->isChecked());
        QCOMPARE(second.CurrentMode(), 1);
        QCOMPARE(Controls(&second), steady);
        refuseNext();
        if (offlineMouse)
            DragSlider(speed, 5); // the drag finds the mouse gone
        else
            speed->setValue(5);
        QCOMPARE(speed->value(), 3);
        QCOMPARE(speedNumber->value(), 3);
        QVERIFY(!speed->isEnabled());
        QCOMPARE(OpenedMouseScope::FlashBytes(dpiLedModeOffset, 4), flash);
        // Two separate changes were refused, the effect and the speed, and each is announced once.
        QCOMPARE(offline.count(), offlineMouse ? 2 : 0);

        // The sensor page's guard holds.
        QVERIFY(frame.Mouse().SetMousePower(true));
        HidSim_ClearCalls();
        // The mouse is online again at this point, so the flag alone accounts for the click
        // writing nothing.
        const ScopedFlag filling(sensorPageUpdating);
        box("MM2")->click();
        QCOMPARE(Updates(), 0);
    }

    // --- texts and pictures

    void textsFromTables_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void textsFromTables()
    {
        QFETCH(int, index);
        SensorEffectB second;
        const QString effects[] = {LanguageText(dpiEffectOptions, index, "0"), LanguageText(dpiEffectOptions, index, "1"),
                                   LanguageText(dpiEffectOptions, index, "2")};
        const QString title = LanguageText(lightTexts, index, "DPIEffect");
        const QString speed = LanguageText(lightTexts, index, "Speed");
        const QString brightness = LanguageText(lightTexts, index, "Brightness");
        // Checked before the comparisons, because a missing text would otherwise equal an equally
        // empty label.
        for (const QString &text : {effects[0], effects[1], effects[2], title, speed, brightness})
            QVERIFY(!text.isEmpty());

        frame->ShowTexts(index);
        second.ShowTexts(index);

        for (int effect = 0; effect < 3; ++effect)
            QCOMPARE(Model()->itemText(effect), effects[effect]);
        // Keys 0, 1 and 2 are rows 0, 1 and 2 of the list, but in the second layout they belong to
        // MM3, MM1 and MM2.
        QCOMPARE(FindNamed<QCheckBox>(&second, "MM3")->text(), effects[0]);
        QCOMPARE(FindNamed<QCheckBox>(&second, "MM1")->text(), effects[1]);
        QCOMPARE(FindNamed<QCheckBox>(&second, "MM2")->text(), effects[2]);
        for (const QWidget *shown : {static_cast<const QWidget *>(frame.get()), static_cast<const QWidget *>(&second)}) {
            QCOMPARE(FindNamed<QLabel>(shown, "label")->text(), title);
            QCOMPARE(FindNamed<QLabel>(shown, "label_14")->text(), speed);
            QCOMPARE(FindNamed<QLabel>(shown, "label_15")->text(), brightness);
        }
    }

    void drawsTitleMark()
    {
        const QImage picture(Pictures::Path("Sensor", "Title.png"));
        QVERIFY(!picture.isNull());
        const QColor expected = picture.pixelColor(picture.rect().center());
        SensorEffectB second;
        for (QWidget *shown : {static_cast<QWidget *>(frame.get()), static_cast<QWidget *>(&second)}) {
            shown->show();
            // The frame is grabbed after the window system has exposed it, so a slow start does
            // not give a picture taken too early.
            QVERIFY(QTest::qWaitForWindowExposed(shown, eventWaitLimitMs));
            const QImage shot = shown->grab().toImage();
            // geometry() is in the parent's coordinates, so this picks the right pixel as long as
            // TitleButton_3 lies directly in the frame and one widget unit is one image pixel.
            const QColor seen = shot.pixelColor(FindNamed<QWidget>(shown, "TitleButton_3")->geometry().center());
            // Each colour channel may differ by up to 3, which leaves room for rounding when the
            // picture is drawn.
            QVERIFY2(qAbs(seen.red() - expected.red()) <= 3 && qAbs(seen.green() - expected.green()) <= 3
                         && qAbs(seen.blue() - expected.blue()) <= 3,
                     qPrintable(seen.name() + " " + expected.name()));
        }
    }
};

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSensorEffect)
#include "tst_sensoreffect.moc"
