// The receiver's light tabs against the simulated 4K receiver: the light bar
// (bytes sent, refusals put back, the offline notice only where it belongs),
// the indication mode and the three indicator LEDs.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"

#include "lighting/OneLed.h"
#include "lighting/ReceiveLight.h"
#include "lighting/ThreeLed.h"

#include "core/device/DeviceGlobals.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "platform/Display.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

namespace {

// The log counts a send whether the receiver took it or refused it, and it reaches back to the
// last HidSim_ClearCalls, so a test clears it after its setup whenever that setup sends.
QList<HidSimCall> BarSends()
{
    return SimCallLog::Calls("UsbFinderC_SetDongleRGBBarMode");
}

// The log gives arguments back as text, which is why the tests compare with "3" and not with 3.
QString Arg(const HidSimCall &call, const char *name)
{
    return SimCallLog::Argument(call, QLatin1String(name));
}

// The light bar's bytes as the last send carried them, in record order.
QString LastBarSent()
{
    // last() needs a list that is not empty, so every caller first compares the number of sends
    // and gets here only when there is one.
    const HidSimCall call = BarSends().last();
    QStringList bytes;
    // The tests rely on this order: fields 1 to 3 of the joined text are the colour, so
    // "3,10,20,30,4,5,1" gives "10,20,30", and the last field is the on byte.
    for (const char *name : {"mode", "red", "green", "blue", "speed", "brightness", "on"})
        bytes << Arg(call, name);
    return bytes.join(QLatin1Char(','));
}

int Updates()
{
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

} // namespace

// Drives the real panels against a simulated mouse and receiver. Each test builds its own panel,
// works its controls as a user would, and then compares four things: the sends in the call log,
// the widgets, the program-wide record with the last accepted values, and the count of offline
// notices. Since record and accepted values live outside the panel, a test that needs a certain
// start sets them itself. The call log is shared too, so counts hold only from the last time it
// was cleared.
class TestReceiveLights : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld mouse;
    // Made anew for each test, so its count starts at zero; a notice from an earlier test can't be
    // counted again.
    std::unique_ptr<QSignalSpy> offline;

    // The default type is enough where a test asks only whether a widget is hidden; name the real
    // class to reach its value.
    template <typename T = QWidget>
    static T *In(const QWidget *panel, const char *name)
    {
        return FindNamed<T>(panel, name);
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    // The order matters: the link is opened first, so notices and calls made while opening are not
    // counted. The spy comes after it, and the log is cleared last.
    void init()
    {
        QVERIFY(mouse.Open());
        offline = std::make_unique<QSignalSpy>(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        DeviceLinkState::AllowWrites();
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        // Done for every test, though only boardPick sets an override: a failed check leaves the
        // test function at once, so the test itself could not be relied on to clear it.
        Display::ClearGrabOverride();
        offline.reset();
        QVERIFY(mouse.Close());
    }

    // --- the light bar

    void builtWithEveryControlShown()
    {
        ReceiveLight panel;
        // isHidden is the right question here. The panel is never shown, so isVisible would be
        // false for every child, while isHidden tells whether the child itself was hidden.
        for (const char *name : {"horizontalLight_2", "LightSpinBox_3", "horizontalSpeed_2", "SpeedSpinBox_3",
                                 "RSpinBox_2", "label_24", "toolButtonColorN_2", "label_9", "LightMod_2"})
            QVERIFY2(!In(&panel, name)->isHidden(), name);
        QVERIFY(In(&panel, "line_3")->isHidden());
        QVERIFY(In(&panel, "line_4")->isHidden());
        QCOMPARE(In<QComboBox>(&panel, "LightMod_2")->currentIndex(), 0);
        // Building the panel must not write to the receiver; the log was cleared in init, before
        // the panel existed.
        QCOMPARE(BarSends().size(), 0);
    }

    void modeSendsItsBytes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("speedShown");
        // The start record is 1,10,20,30,4,5,1. Choosing a mode replaces the first byte and keeps
        // colour, speed and brightness; mode 0 also turns the last byte, on, to 0.
        QTest::newRow("off") << 0 << "0,10,20,30,4,5,0" << false;
        QTest::newRow("mixed steady") << 3 << "3,10,20,30,4,5,1" << false;
        QTest::newRow("breathing") << 2 << "2,10,20,30,4,5,1" << true;
    }

    void modeSendsItsBytes()
    {
        QFETCH(int, mode);
        QFETCH(QString, sent);
        QFETCH(bool, speedShown);
        ReceiveLight panel;
        DeviceLinkState::UseReceiverLightBar(DongleLightBar{1, 10, 20, 30, 4, 5, 1});
        // The panel starts at index 0, so without this step the "off" row would choose what is
        // already chosen. Index 6 is in no row, which makes each row a real change; the log is
        // cleared afterwards, so this step does not count.
        panel.SetModeIndex(6);
        HidSim_ClearCalls();

        panel.SetModeIndex(mode);

        QCOMPARE(BarSends().size(), 1);
        QCOMPARE(LastBarSent(), sent);
        QCOMPARE(Updates(), 1); // the image follows an accepted send
        QCOMPARE(receiverLightLastMode, mode);
        QCOMPARE(!In(&panel, "horizontalSpeed_2")->isHidden(), speedShown);
        QCOMPARE(offline->count(), 0);
    }

    void refusedModeKeepsTheLastOne()
    {
        ReceiveLight panel;
        // An accepted mode other than the starting 0, so that going back to the last mode can be
        // told from going back to the start.
        panel.SetModeIndex(3);
        QVERIFY(HidSim_FailNext("UsbFinderC_SetDongleRGBBarMode", 1));
        HidSim_ClearCalls();

        panel.SetModeIndex(1);

        QCOMPARE(In<QComboBox>(&panel, "LightMod_2")->currentIndex(), 3);
        QVERIFY(In(&panel, "horizontalSpeed_2")->isHidden()); // mode 3's controls
        QCOMPARE(receiverLightLastMode, 3);
        QCOMPARE(Updates(), 0);
        QCOMPARE(DongleLightBarRecord().mode, quint8(1)); // the refused byte stays
    }

    void levelSendsLevelLessOne_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("byte");
        QTest::addColumn<int>("level");
        QTest::newRow("brightness 1") << "horizontalLight_2" << "brightness" << 1;
        QTest::newRow("brightness 10") << "horizontalLight_2" << "brightness" << 10;
        QTest::newRow("speed 1") << "horizontalSpeed_2" << "speed" << 1;
        QTest::newRow("speed 10") << "horizontalSpeed_2" << "speed" << 10;
    }

    void levelSendsLevelLessOne()
    {
        QFETCH(QString, slider);
        QFETCH(QString, byte);
        QFETCH(int, level);
        ReceiveLight panel;
        QSlider *control = In<QSlider>(&panel, qPrintable(slider));
        // A slider reports only a change of value. 5 is neither of the tested ends, 1 and 10, so
        // the next setValue is a change in each row.
        control->setValue(5);
        HidSim_ClearCalls();

        control->setValue(level);

        QCOMPARE(BarSends().size(), 1);
        // The controls count from 1 and the bytes from 0: level 1 goes out as 0, level 10 as 9.
        QCOMPARE(SimCallLog::Argument(BarSends().last(), byte), QString::number(level - 1));
    }

    // Accepted at 7, refused at 4: the controls show 7, the record keeps 3
    // and sends it with the next change.
    void refusedBrightnessStaysInTheRecord()
    {
        ReceiveLight panel;
        QSlider *slider = In<QSlider>(&panel, "horizontalLight_2");
        slider->setValue(7);
        QCOMPARE(receiverLightLastBrightness, 7);
        QVERIFY(HidSim_FailNext("UsbFinderC_SetDongleRGBBarMode", 1));
        HidSim_ClearCalls();

        slider->setValue(4);

        QCOMPARE(slider->value(), 7);
        QCOMPARE(In<QSpinBox>(&panel, "LightSpinBox_3")->value(), 7);
        QVERIFY(slider->isEnabled());
        QCOMPARE(receiverLightLastBrightness, 7);
        QCOMPARE(DongleLightBarRecord().brightness, quint8(3));
        QCOMPARE(Updates(), 0);

        In<QSpinBox>(&panel, "RSpinBox_2")->setValue(9);
        // Two sends: the refused brightness and this red value. Putting the slider and its spin
        // box back to 7 must add none, or the receiver would be asked again by the correction
        // itself.
        QCOMPARE(BarSends().size(), 2);
        QCOMPARE(Arg(BarSends().last(), "brightness"), QStringLiteral("3"));
        QCOMPARE(Arg(BarSends().last(), "red"), QStringLiteral("9"));
        QCOMPARE(offline->count(), 0);
    }

    void dragOnlyShowsTheLevel()
    {
        ReceiveLight panel;
        QSlider *slider = In<QSlider>(&panel, "horizontalSpeed_2");
        // Qt emits sliderMoved only while the slider is down, so this has to come before the
        // position is set.
        slider->setSliderDown(true);
        slider->setSliderPosition(6);
        QCOMPARE(In<QSpinBox>(&panel, "SpeedSpinBox_3")->value(), 6);
        QCOMPARE(BarSends().size(), 0);
        // A drag passes through many positions, so it must not even ask whether the device is
        // online.
        QCOMPARE(SimCallLog::Calls("UsbFinderC_GetDeviceOnLine").size(), 0);
        slider->setSliderDown(false); // the release sends
        QCOMPARE(BarSends().size(), 1);
        QCOMPARE(Arg(BarSends().last(), "speed"), QStringLiteral("5"));
    }

    void presetSendsOncePerChangedChannel_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("sends");
        // From 255,255,0.
        QTest::newRow("K: blue only") << "toolButtonColorK_2" << 1;
        QTest::newRow("E: the same colour") << "toolButtonColorE_2" << 0;
        QTest::newRow("G: all three") << "toolButtonColorG_2" << 3;
    }

    void presetSendsOncePerChangedChannel()
    {
        QFETCH(QString, preset);
        QFETCH(int, sends);
        ReceiveLight panel;
        // The starting colour is set with the signals blocked because each changed channel would
        // otherwise be sent, and the log is not cleared before the click.
        panel.BlockValueSignals(true);
        panel.SetColor(255, 255, 0);
        panel.BlockValueSignals(false);

        In<QToolButton>(&panel, qPrintable(preset))->click();

        QCOMPARE(BarSends().size(), sends);
        // Only the K row has exactly one send to look at: E sends nothing, so there would be no
        // last send. Red and green were not changed, yet they go out with the new blue.
        if (sends == 1)
            QCOMPARE(LastBarSent().section(QLatin1Char(','), 1, 3), QStringLiteral("255,255,255"));
    }

    void offlineNoticeOnlyFromPresetsAndSteps()
    {
        ReceiveLight panel;
        panel.BlockValueSignals(true);
        panel.SetColor(10, 20, 30);
        panel.BlockValueSignals(false);
        QVERIFY(mouse.Mouse().SetMousePower(false));
        HidSim_ClearCalls();

        In<QToolButton>(&panel, "toolButtonColorA_2")->click();
        In<QToolButton>(&panel, "AddG_2")->click();
        // One notice from the preset and one from the step button. Both ask about the mouse before
        // they touch the colour, so the values stay and nothing is sent.
        QCOMPARE(offline->count(), 2);
        QCOMPARE(In<QSpinBox>(&panel, "RSpinBox_2")->value(), 10);
        QCOMPARE(In<QSpinBox>(&panel, "GSpinBox_2")->value(), 20);
        QCOMPARE(BarSends().size(), 0);

        // Typing asks the receiver, which answers for itself.
        In<QSpinBox>(&panel, "RSpinBox_2")->setValue(77);
        QCOMPARE(offline->count(), 2);
        QCOMPARE(BarSends().size(), 1);
        QCOMPARE(Arg(BarSends().last(), "red"), QStringLiteral("77"));
        QVERIFY(In<QLabel>(&panel, "labelPreView_2")->styleSheet().contains(QStringLiteral("rgb(77,20,30)")));
    }

    // A press on the board takes the colour under the cursor, one send per
    // changed channel; offline it gives the notice and changes nothing.
    void boardPick_data()
    {
        QTest::addColumn<bool>("mouseOn");
        QTest::addColumn<int>("sends");
        QTest::addColumn<int>("notices");
        // The start is 10,20,30 and the colour under the cursor 10,200,100. Red is the same, so
        // only green and blue are sent.
        QTest::newRow("online") << true << 2 << 0;
        QTest::newRow("offline") << false << 0 << 1;
    }

    void boardPick()
    {
        QFETCH(bool, mouseOn);
        QFETCH(int, sends);
        QFETCH(int, notices);
        ReceiveLight panel;
        panel.BlockValueSignals(true);
        panel.SetColor(10, 20, 30);
        panel.BlockValueSignals(false);
        QVERIFY(mouse.Mouse().SetMousePower(mouseOn));
        // Stands in for the screen's pixel, so the result does not depend on what the display
        // shows at the cursor.
        Display::SetGrabOverride(QColor(10, 200, 100));
        HidSim_ClearCalls();

        QWidget *board = In(&panel, "label_24");
        // Uses the right button, so the pick must not depend on the left one.
        QTest::mousePress(board, Qt::RightButton, {}, board->rect().center());

        QCOMPARE(BarSends().size(), sends);
        QCOMPARE(offline->count(), notices);
        QCOMPARE(In<QSpinBox>(&panel, "BSpinBox_2")->value(), mouseOn ? 100 : 30);
        if (mouseOn)
            QCOMPARE(LastBarSent().section(QLatin1Char(','), 1, 3), QStringLiteral("10,200,100"));
    }

    void fillingSendsNothing()
    {
        ReceiveLight panel;
        {
            // While a page is being filled from the device, its controls change without a user's
            // choice, and sending these values would write back what was just read. The controls
            // must still follow: mode 3 hides the speed.
            const ScopedFlag filling(lightPageUpdating);
            panel.SetModeIndex(3);
            panel.SetBrightnessSlider(2);
        }
        QCOMPARE(BarSends().size(), 0);
        QVERIFY(In(&panel, "horizontalSpeed_2")->isHidden());
        // The filling flag no longer holds here, so it is the index itself that must lead to no
        // send and leave the controls as they were.
        panel.SetModeIndex(8);
        QCOMPARE(BarSends().size(), 0);
        QVERIFY(In(&panel, "horizontalSpeed_2")->isHidden());
    }

    // --- the 4K indication mode

    void indicationSetters()
    {
        OneLed panel;
        panel.SetIndicationMode(2);
        QList<HidSimCall> sends = SimCallLog::Calls("UsbFinderC_Set4KDongleRGB");
        QCOMPARE(sends.size(), 1);
        // The byte is the index plus one: index 2 goes out as 3.
        QCOMPARE(Arg(sends.last(), "ledMode"), QStringLiteral("3"));
        QCOMPARE(DongleRgb().ledMode, quint8(3));

        panel.SetIndicationMode(2);
        // The quiet setter checks the box without a send. Index 0 moves the check to the first
        // box, and 7, which has no box, leaves it there.
        panel.SetIndicationModeQuiet(0);
        panel.SetIndicationModeQuiet(7);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_Set4KDongleRGB").size(), 1);
        QVERIFY(In<QCheckBox>(&panel, "ReUntil")->isChecked());
        QVERIFY(!In<QCheckBox>(&panel, "ReUntil_3")->isChecked());

        In<QCheckBox>(&panel, "ReUntil")->click(); // already checked: exclusive
        QCOMPARE(SimCallLog::Calls("UsbFinderC_Set4KDongleRGB").size(), 1);
        // Unlike the light bar, an indication mode is not followed by an update of the image.
        QCOMPARE(Updates(), 0);
        QCOMPARE(offline->count(), 0);
    }

    void indicationOffline_data()
    {
        QTest::addColumn<int>("before"); // -1: none checked
        QTest::newRow("from the first") << 0;
        QTest::newRow("from none") << -1;
    }

    void indicationOffline()
    {
        QFETCH(int, before);
        OneLed panel;
        if (before >= 0)
            panel.SetIndicationModeQuiet(before);
        QVERIFY(mouse.Mouse().SetMousePower(false));
        HidSim_ClearCalls();

        // The click has already moved the check when the panel learns that the mouse is offline,
        // so the panel must move it back: to the first box, or to none at all in the second row.
        In<QCheckBox>(&panel, "ReUntil_3")->click();

        QCOMPARE(offline->count(), 1);
        QVERIFY(!In<QCheckBox>(&panel, "ReUntil_3")->isChecked());
        QCOMPARE(In<QCheckBox>(&panel, "ReUntil")->isChecked(), before == 0);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_Set4KDongleRGB").size(), 0);

        // The three boxes are still one choice after the correction.
        QVERIFY(mouse.Mouse().SetMousePower(true));
        In<QCheckBox>(&panel, "ReUntil_2")->click();
        // An exclusive group does not let its checked box be simply unchecked, so returning to
        // "none" is where the one-choice rule could be lost. Counting the boxes after an accepted
        // click shows that it still holds.
        int checked = 0;
        for (const char *box : {"ReUntil", "ReUntil_2", "ReUntil_3"})
            checked += In<QCheckBox>(&panel, box)->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        QVERIFY(In<QCheckBox>(&panel, "ReUntil_2")->isChecked());
    }

    void indicationTexts()
    {
        // Replaces the loaded texts with a single entry before the panel is built, so the later
        // text fields have no entry to show.
        receiverStatusTexts[0] = {{QStringLiteral("X"), QStringLiteral("Y")}};
        OneLed panel;
        QCOMPARE(In<QTextEdit>(&panel, "textEdit_2")->toPlainText(), QStringLiteral("XY"));
        // Past a list shorter than three: empty texts.
        QCOMPARE(In<QTextEdit>(&panel, "textEdit_4")->toPlainText(), QString());
        // The texts are program-wide, so they are loaded again for the tests that follow.
        ProgramFolder::UseBuiltWithLanguages();
    }

    // --- the indicator LEDs

    void ledChoiceSendsTheRecord()
    {
        ThreeLed panel;
        // One choice sends all three LEDs. From 1,0,2, choosing 3 for the second sends 1,3,2, with
        // its neighbours taken from the record.
        DeviceLinkState::UseReceiverIndicatorLeds(DongleIndicatorLeds{{1, 0, 2}});

        In<QComboBox>(&panel, "LightMod_4")->setCurrentIndex(3);

        const QList<HidSimCall> sends = SimCallLog::Calls("UsbFinderC_SetDongleIndicatorLed");
        QCOMPARE(sends.size(), 1);
        QCOMPARE(Arg(sends.last(), "led1"), QStringLiteral("1"));
        QCOMPARE(Arg(sends.last(), "led2"), QStringLiteral("3"));
        QCOMPARE(Arg(sends.last(), "led3"), QStringLiteral("2"));
        QCOMPARE(acceptedIndicatorLeds[1], 3);
        QCOMPARE(Updates(), 1);

        // Every LED may show the same function.
        In<QComboBox>(&panel, "LightMod_3")->setCurrentIndex(3);
        In<QComboBox>(&panel, "LightMod_5")->setCurrentIndex(3);
        QCOMPARE(Arg(SimCallLog::Calls("UsbFinderC_SetDongleIndicatorLed").last(), "led3"), QStringLiteral("3"));
        QCOMPARE(acceptedIndicatorLeds, (std::array<int, 3>{3, 3, 3}));
        QCOMPARE(offline->count(), 0);
    }

    void refusedLedGoesBackSilently_data()
    {
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("shown"); // the list's item for it
        QTest::newRow("battery level") << 2 << 2;
        QTest::newRow("a code past the list") << 7 << -1;
    }

    void refusedLedGoesBackSilently()
    {
        QFETCH(int, accepted);
        QFETCH(int, shown);
        ThreeLed panel;
        // Record, accepted values and box are brought to the same state first, so that after the
        // refusal each can be checked for having returned to it. SetLed3Function sends nothing, or
        // the count of two at the end would be higher.
        DeviceLinkState::UseReceiverIndicatorLeds(DongleIndicatorLeds{{1, 1, quint8(accepted)}});
        LightingPageState::UseAcceptedIndicatorLeds({1, 1, accepted});
        panel.SetLed3Function(accepted);
        QComboBox *led3 = In<QComboBox>(&panel, "LightMod_5");
        QCOMPARE(led3->currentIndex(), shown);
        QVERIFY(HidSim_FailNext("UsbFinderC_SetDongleIndicatorLed", 1));
        QSignalSpy changes(led3, qOverload<int>(&QComboBox::currentIndexChanged));

        led3->setCurrentIndex(1);

        // The box is put back without a second change signal, which would otherwise be taken for a
        // new choice and sent.
        QCOMPARE(changes.count(), 1); // the user's change only
        QCOMPARE(led3->currentIndex(), shown);
        // Here the record returns to the accepted value too, while a refused light bar byte stays
        // in its record.
        QCOMPARE(int(DongleIndicatorLedsRecord().led[2]), accepted);
        QCOMPARE(acceptedIndicatorLeds[2], accepted);
        QCOMPARE(Updates(), 0);
        QCOMPARE(offline->count(), 0);

        In<QComboBox>(&panel, "LightMod_3")->setCurrentIndex(2);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_SetDongleIndicatorLed").size(), 2);
        // With 7 accepted, the box shows no item (-1), yet the next send carries 7: the code is
        // kept even though the list can't show it.
        QCOMPARE(Arg(SimCallLog::Calls("UsbFinderC_SetDongleIndicatorLed").last(), "led3"), QString::number(accepted));
    }

    void ledGuards()
    {
        ThreeLed panel;
        {
            const ScopedFlag filling(lightPageUpdating);
            In<QComboBox>(&panel, "LightMod_3")->setCurrentIndex(2);
        }
        // init allowed writes, so they are turned off here to try this guard alone, with the
        // filling flag no longer set.
        const ScopedFlag writesOff(deviceWritesEnabled, false);
        In<QComboBox>(&panel, "LightMod_4")->setCurrentIndex(2);
        QCOMPARE(SimCallLog::Calls("UsbFinderC_SetDongleIndicatorLed").size(), 0);
        // A guarded change is not put back: the box keeps the choice, while the accepted values
        // stay at 0.
        QCOMPARE(In<QComboBox>(&panel, "LightMod_3")->currentIndex(), 2);
        QCOMPARE(acceptedIndicatorLeds, (std::array<int, 3>{0, 0, 0}));
    }

    // The receiver takes the choice while the mouse is gone: kept, and told.
    void ledWithMouseOffline()
    {
        ThreeLed panel;
        QVERIFY(mouse.Mouse().SetMousePower(false));
        In<QComboBox>(&panel, "LightMod_3")->setCurrentIndex(1);
        QCOMPARE(In<QComboBox>(&panel, "LightMod_3")->currentIndex(), 1);
        QCOMPARE(acceptedIndicatorLeds[0], 1);
        // Only the mouse is off, so the receiver accepts and the image update follows. The notice
        // comes in addition and does not undo the choice.
        QCOMPARE(offline->count(), 1);
        QCOMPARE(Updates(), 1);
    }

    void ledTexts()
    {
        ThreeLed panel;
        for (int language = 0; language < 3; ++language) {
            PostMsg::GetInstance()->EmitSigAllLanguage(language);
            QComboBox *led2 = In<QComboBox>(&panel, "LightMod_4");
            // The item's place is not its key in the texts: item 1 has key "3" and item 3 has key
            // "1".
            QCOMPARE(led2->itemText(1), LanguageText(receiverOptions, language, QStringLiteral("3")));
            QCOMPARE(led2->itemText(3), LanguageText(receiverOptions, language, QStringLiteral("1")));
            QCOMPARE(In<QLabel>(&panel, "label_33")->text(), led2->itemText(3));
            QCOMPARE(In<QLabel>(&panel, "label_38")->text(),
                     LanguageText(statusDescriptions, language, QStringLiteral("#f52c17")));
            // Without this, a key missing from the texts could pass, since both sides of the
            // comparisons above would be empty.
            QVERIFY(!led2->itemText(1).isEmpty());
        }
        QVERIFY(In(&panel, "label_36")->isHidden());
    }
};

// The panels are real widgets, which need a QApplication; the guiless main used for tests without
// widgets would not do.
QTEST_MAIN(TestReceiveLights)
#include "tst_receivelights.moc"
