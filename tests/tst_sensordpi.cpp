// The DPI editor against the simulated mouse: its form, the range stepping,
// the level strip, the slider, raise and lower, the level count with its
// swap, the level colours through the colour dialog and the marker drag,
// each with the mouse offline and with a refused write.

#include "platform/hidusb/HIDUsbControl.h"
#include "DeviceLinkState.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "ScratchProgramFolder.h"
#include "SimCallLog.h"
#include "SliderDrag.h"
#include "DeviceFrameFixture.h"

#include "core/device/DeviceGlobals.h"
#include "core/product/DpiConversion.h"
#include "core/device/PostMsg.h"
#include "sensor/DpiRangeSteps.h"
#include "sensor/SensorDPI.h"
#include "widgets/MyConmboBox.h"
#include "widgets/MySlider.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cstring>

namespace {

// Key under which SimWorldScope files the simulated mouse's flash; the tests pass it to read back
// what the editor wrote.
const char *const mouseId = OpenedMouseScope::mouseId;

// Object names in level order, so the index is the zero-based level. The colour bar below a button
// has the same name with an A appended, which is how Bar() finds it.
const char *const levelButtonNames[8] = {"BlueButton",  "BrightRedButton", "RedButton",       "YellowButton",
                                         "GreenButton", "PurpleButton",    "LightBlueButton", "LightYellowButton"};
// Left edge of the marker for each level. The spacing is uneven (391 to 483 is 92, 483 to 573 is
// 90), so the values can't be replaced by 27 + 91 * level, which would give 482 for level 6.
const int markerX[8] = {27, 118, 209, 300, 391, 483, 573, 664};

// Two ranges with a gap, the second counted in 100-DPI units above 10000.
const QStringList twoRanges = {"50", "10000", "50", "10100", "26000", "100", "22"};

// Reads the mouse's parsed flash anew on each call and returns a copy by value, so an image taken
// before a change stays as it was and can be compared with a later one.
FlashDataMap MouseImage()
{
    const QByteArray bytes = SimWorldScope::ParsedFlash(mouseId);
    FlashDataMap image;
    // The raw copy needs the parsed bytes to have the layout of FlashDataMap and to be at least as
    // long as it.
    std::memcpy(static_cast<void *>(&image), bytes.constData(), sizeof image);
    return image;
}

// Counts the image writes logged so far. The number is a running total, so a test either clears
// the log first with HidSim_ClearCalls() or compares with an earlier reading.
int Updates()
{
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

// Builds ranges from a flat list of minimum, maximum and step. "50,10000,50,10100,26000,100" gives
// {50, 10000, 50} and {10100, 26000, 100}.
QVector<DpiRange> Ranges(const QString &items)
{
    QVector<DpiRange> ranges;
    const QStringList parts = items.split(',', Qt::SkipEmptyParts);
    // The bound needs a full triple, so one or two left-over numbers are ignored, and an empty
    // list gives no ranges.
    for (int i = 0; i + 2 < parts.size(); i += 3)
        ranges << DpiRange{parts[i].toInt(), parts[i + 1].toInt(), parts[i + 2].toInt()};
    return ranges;
}

// The range values as the sensor page leaves them after reading DPIRange.
void UseRanges(const QStringList &items)
{
    // Both outputs are dropped. The call is made for the ranges it leaves behind, which
    // DpiRangeSteps::CurrentRanges() then returns.
    QString minimum, maximum;
    ReadDpiRangeList(items, minimum, maximum);
}

} // namespace

// Qt Test runs init() before and cleanup() after every test row, so a test starts with a newly
// opened mouse and a newly built editor. A slot ending in _data fills the table for the slot of
// the same name, which reads its row with QFETCH.
class TestSensorDpi : public QObject
{
    Q_OBJECT

private:
    // Holds both halves of a test: the arrow reaches the SensorDPI widget, while Mouse() reaches
    // the simulated mouse behind it. Open() has to come before Build(), and nothing may use the
    // arrow before Build().
    DeviceFrameFixture<SensorDPI> editor;

    // Finds a child of the editor by object name, with QToolButton as the default type because the
    // level buttons, the bars and the raise and lower buttons are all of that type.
    template <typename Widget = QToolButton>
    Widget *W(const char *name) const
    {
        Widget *widget = editor->findChild<Widget *>(QLatin1String(name));
        // A wrong name ends the whole run here with the name in the message. QVERIFY can't be
        // used, since it expands to a plain return and this function has to return a pointer.
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QToolButton *Button(int level) const { return W(levelButtonNames[level]); }
    QToolButton *Bar(int level) const
    {
        // The joined name is a temporary that lives until the end of this statement, which covers
        // the lookup in W().
        return W((QByteArray(levelButtonNames[level]) + 'A').constData());
    }
    MySlider *Slider() const { return W<MySlider>("horizontalSliderC"); }
    QSpinBox *Spin() const { return W<QSpinBox>("spinBoxA"); }
    // The level count box goes by the object name ChooseEvent in the form.
    MyConmboBox *CountBox() const { return W<MyConmboBox>("ChooseEvent"); }
    QLabel *Marker() const { return W<QLabel>("label_8"); }

    // What the sensor page does when it applies an image: the levels' DPI and
    // colours, the count and the current level, the slider range.
    void Fill(const QVector<int> &dpis, int current, int count)
    {
        // Stays raised until Fill() returns, so that the widget changes below count as the page's
        // own and are not written to the mouse; moreLevelsOnlyShowAndSendTheCount checks this.
        const ScopedFlag filling(sensorPageUpdating);
        // Emptied first, so that a second fill would not add another eight entries behind the old
        // ones.
        editor->ClearLevelCountItems();
        for (int i = 0; i < 8; ++i)
            editor->InsertLevelCountItem(i, QString::number(i + 1));
        // Levels missing from dpis get 400 times their number. Fill({9950}, 0, 8) thus shows 9950,
        // 800, 1200 and so on up to 3200.
        for (int level = 0; level < 8; ++level)
            editor->SetLevelButtonText(level, QString::number(dpis.value(level, 400 * (level + 1))));
        // Both calls take the zero-based index of the count: six levels are index 5.
        editor->SetLevelCountIndex(count - 1);
        editor->ShowLevelCount(count - 1);
        // The range is set before a level is selected, because a slider clamps its value to the
        // range in force at that moment.
        editor->SetSliderMinimum(50);
        editor->SetSliderMaximum(26000);
        // This call counts levels from one, while the two after it count from zero: current 2
        // means level 3 in all three.
        editor->MoveMarkerToLevel(current + 1);
        editor->SelectLevelButton(current);
        editor->UpdateColorBars(current);
        // Enables the slider and lifts the block on its signals; without it a slider blocked
        // earlier would ignore the test's input.
        editor->EnableSlider();
    }

    // Uses eight different DPI values, so that a value shown at the wrong level is noticed. The
    // default is level 2 current out of eight.
    void FillDefault(int current = 1, int count = 8)
    {
        Fill({400, 800, 1600, 3200, 6400, 9600, 12000, 16000}, current, count);
    }

    // The slider's handle dragged to value and let go, as the user does it.
    void DragSliderTo(int value) { DragSlider(Slider(), value); }

    // A mouse event to the editor, as one on the marker reaches it.
    void MouseTo(QEvent::Type type, const QPoint &position, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // The position is in the editor's own coordinates. buttons is the state after the event,
        // which is why a release is passed Qt::NoButton. sendEvent() delivers directly, so the
        // result can be checked as soon as it returns.
        QMouseEvent event(type, position, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(editor.get(), &event);
    }

    // Press on the marker's centre, drag to x, let go there.
    void DragMarkerTo(int x)
    {
        // Taken once before the press, because the marker moves during the drag. The marker is 30
        // wide, so its centre lies 14 pixels right of its left edge (27 gives 41), and a drag to x
        // puts the left edge at x - 14.
        const QPoint start = Marker()->geometry().center();
        MouseTo(QEvent::MouseButtonPress, start);
        MouseTo(QEvent::MouseMove, QPoint(x, start.y()));
        MouseTo(QEvent::MouseButtonRelease, QPoint(x, start.y()), Qt::NoButton);
    }

    // Checks that every part of the strip agrees on one level. A failing check returns from this
    // helper alone: the test is marked as failed, but the caller runs on.
    void ExpectLevelShown(int level, int dpi)
    {
        QVERIFY(Button(level)->isChecked());
        QVERIFY(Bar(level)->isChecked());
        QCOMPARE(Button(level)->text(), QString::number(dpi));
        QCOMPARE(Slider()->value(), dpi);
        QCOMPARE(Spin()->value(), dpi);
        QCOMPARE(Marker()->pos(), QPoint(markerX[level], 154));
        QCOMPARE(editor->CurrentLevel(), level);
        // The selected button is drawn at 68 by 70, the others at 54 by 56.
        QCOMPARE(Button(level)->size(), QSize(68, 70));
    }

private slots:
    void init()
    {
        // A test may have pointed the program folder at a scratch copy.
        ProgramFolder::UseBuilt();
        // The mouse is opened, the model cleared and the ranges read before Build(), so the editor
        // is constructed with these settings already in place.
        QVERIFY(editor.Open());
        SetSensorModel(QString());
        UseRanges(twoRanges);
        editor.Build();
        editor->show();
        // Comes last, so that constructing and showing the editor are over before the test's own
        // changes are let through to the mouse.
        DeviceLinkState::AllowWrites();
    }

    void cleanup()
    {
        // Qt Test also calls this after a test that failed, so a failure does not leave the mouse
        // open for the next one.
        QVERIFY(editor.Close());
    }

    // --- form and construction

    void formAndStartState()
    {
        QCOMPARE(editor->size(), QSize(728, 194));
        // Seven single widgets plus a button and a bar for each of the eight levels make the 23. A
        // widget added directly to the editor changes this total.
        QCOMPARE(editor->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 23 + 1);
        QCOMPARE(W<QLabel>("label")->geometry(), QRect(17, 0, 101, 21));
        QCOMPARE(CountBox()->geometry(), QRect(115, 1, 81, 21));
        QCOMPARE(Slider()->geometry(), QRect(18, 56, 561, 25));
        QCOMPARE(Spin()->geometry(), QRect(618, 56, 66, 20));
        // The form places the marker at x 103, which is none of the markerX places; it stands on a
        // level once MoveMarkerToLevel() has been called.
        QCOMPARE(Marker()->geometry(), QRect(103, 154, 30, 30));
        QCOMPARE(W("ReduceLevelA")->geometry(), QRect(598, 64, 14, 4));
        QCOMPARE(W("AddLevelA")->geometry(), QRect(691, 59, 14, 14));
        for (int level = 0; level < 8; ++level) {
            QCOMPARE(Button(level)->geometry(), QRect(15 + 91 * level, 99, 54, 56));
            QCOMPARE(Bar(level)->geometry(), QRect(17 + 91 * level, 141, 50, 12));
            // No level is checked until the page fills the editor.
            // noLevelCheckedAnnouncesButWritesNothing relies on this state.
            QVERIFY(Button(level)->isCheckable() && !Button(level)->isChecked());
            QVERIFY(Bar(level)->isCheckable() && !Bar(level)->isChecked());
            QCOMPARE(Button(level)->focusPolicy(), Qt::NoFocus);
            // All eight bars start out painted red, whatever colour is stored for their level.
            // levelColorsFromHexText uses that to tell a stored colour from a drawn one.
            QVERIFY(Bar(level)->styleSheet().contains("rgb(255,0,0)"));
            QVERIFY(Bar(level)->styleSheet().contains("/Picture/Sensor/MinB.png"));
            QCOMPARE(editor->LevelColor(level).isEmpty(), false);
        }
        QCOMPARE(editor->LevelColor(6), QStringLiteral("159,0,0"));
        QCOMPARE(Slider()->minimum(), 50);
        // The form's own maximum; Fill() lowers it to 26000, as the page does.
        QCOMPARE(Slider()->maximum(), 32000);
        QCOMPARE(Slider()->value(), 50);
        // Without tracking, valueChanged comes when the handle is let go, so a drag gives one
        // commit instead of one for every position passed.
        QVERIFY(!Slider()->hasTracking());
        QCOMPARE(Spin()->value(), 50);
        QVERIFY(Spin()->isReadOnly());
        QCOMPARE(editor->CurrentLevel(), 1);
        QCOMPARE(editor->PreviousLevel(), 1);
        QCOMPARE(editor->LevelCount(), 1);
        QCOMPARE(editor->LevelCountIndex(), 0);
        // An unarmed slider shows its first change without sending it, and that change arms it for
        // the next.
        QVERIFY(!editor->SliderArmed());
        QVERIFY(!editor->ColorDialog()->isModal());
    }


    // --- the strip, as the sensor page drives it

    void markerFollowsOnlyLevelsOneToEight()
    {
        editor->MoveMarkerToLevel(4);
        QCOMPARE(Marker()->pos(), QPoint(300, 154));
        editor->MoveMarkerToLevel(0);
        // The argument less one is stored even when it names no level: 0 gives -1 and 9 gives 8.
        // The marker stays at level 4's place in both cases.
        QCOMPARE(editor->CurrentLevel(), -1);
        QCOMPARE(Marker()->pos(), QPoint(300, 154));
        editor->MoveMarkerToLevel(9);
        QCOMPARE(editor->CurrentLevel(), 8);
        QCOMPARE(Marker()->pos(), QPoint(300, 154));
    }

    void highlightDrawsWithoutHandlers_data()
    {
        QTest::addColumn<int>("level");
        for (int level = 0; level < 8; ++level)
            QTest::addRow("level %d", level + 1) << level;
    }

    void highlightDrawsWithoutHandlers()
    {
        QFETCH(int, level);
        // Level 1 is current, so the first row highlights the level that is already selected and
        // the other rows move away from it.
        FillDefault(0);
        // The spies and the update count are set up after the fill, so what the fill itself emits
        // is not counted.
        QSignalSpy sliderChanges(Slider(), &QSlider::valueChanged);
        QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddSensor);
        const int updates = Updates();
        const QString firstText = Button(0)->text();

        editor->HighlightLevel(level);

        QCOMPARE(sliderChanges.count(), 0);
        QCOMPARE(added.count(), 0);
        QCOMPARE(Updates(), updates);
        QVERIFY(Button(level)->isChecked() && Bar(level)->isChecked());
        // The slider takes its value from the button's text, although its valueChanged was held
        // back.
        QCOMPARE(Slider()->value(), Button(level)->text().toInt());
        // A slider change is written into the checked button's text, so a handler running in
        // mid-switch could put the new level's DPI on level 1.
        QCOMPARE(Button(0)->text(), firstText);
        QCOMPARE(Marker()->pos(), QPoint(markerX[level], 154));
        for (int other = 0; other < 8; ++other) {
            QCOMPARE(Button(other)->size(), other == level ? QSize(68, 70) : QSize(54, 56));
            QCOMPARE(Bar(other)->size(), other == level ? QSize(66, 14) : QSize(50, 12));
            QVERIFY(Bar(other)->styleSheet().contains(other == level ? "MaxB.png" : "MinB.png"));
            // Signals blocked during the drawing have to be released again on all buttons and
            // bars, or later clicks would do nothing.
            QVERIFY(!Button(other)->signalsBlocked() && !Bar(other)->signalsBlocked());
        }
        QVERIFY(!Slider()->signalsBlocked());
    }

    void highlightOutsideTheLevelsOnlyOpensTheSlider()
    {
        FillDefault(2);
        // Blocked on purpose, so that the one effect left for an index outside 0 to 7 can be seen:
        // the slider's signals come back, while selection and marker stay.
        editor->BlockSliderSignals(true);
        editor->HighlightLevel(9);
        QVERIFY(!Slider()->signalsBlocked());
        QVERIFY(Button(2)->isChecked());
        QCOMPARE(Marker()->pos(), QPoint(209, 154));
    }

    void levelCountShowsTheActiveLevels()
    {
        // The argument is an index: 0 leaves one level visible and 7 shows all eight.
        editor->ShowLevelCount(0);
        for (int level = 0; level < 8; ++level) {
            QCOMPARE(Button(level)->isVisible(), level == 0);
            QCOMPARE(Bar(level)->isVisible(), level == 0);
        }
        editor->ShowLevelCount(7);
        for (int level = 0; level < 8; ++level)
            QVERIFY(Button(level)->isVisible() && Bar(level)->isVisible());
        // Index 8 lies past the last level and must not hide what was shown before.
        editor->ShowLevelCount(8);
        QVERIFY(Button(7)->isVisible());
    }

    void colorBarsRedrawForACurrentLevel()
    {
        // 40 by 10 is neither the small nor the large bar size, so it shows whether a redraw
        // touches the geometry. The other seven bars are put back to 50 by 12, while the current
        // one keeps what it has.
        Bar(3)->setGeometry(Bar(3)->x(), Bar(3)->y(), 40, 10);
        editor->UpdateColorBars(3);
        for (int level = 0; level < 8; ++level) {
            QVERIFY(Bar(level)->styleSheet().contains(level == 3 ? "MaxB.png" : "MinB.png"));
            QVERIFY(Bar(level)->styleSheet().contains("rgb(" + editor->LevelColor(level) + ")"));
            if (level != 3)
                QCOMPARE(Bar(level)->geometry(), QRect(17 + 91 * level, 141, 50, 12));
        }
        QCOMPARE(Bar(3)->size(), QSize(40, 10));
        // A refresher draws by the bar's checked state and keeps its size.
        editor->RefreshYellowButtonA();
        // Nothing was checked in this test, so the refresher goes back to the small picture
        // although UpdateColorBars(3) had just drawn the large one.
        QVERIFY(Bar(3)->styleSheet().contains("MinB.png"));
        QCOMPARE(Bar(3)->size(), QSize(40, 10));
    }

    void selectingALevelWritesNothing()
    {
        const FlashDataMap before = MouseImage();
        QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddSensor);
        {
            // Limited to this block, so that the click further down runs as a user's click with
            // the flag lowered.
            const ScopedFlag filling(sensorPageUpdating);
            editor->SetLevelButtonText(6, "12000");
            editor->SelectLevelButton(6);
        }

        // Selecting a level announces its DPI once, even though nothing is written.
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().first().toInt(), 12000);
        QVERIFY(Button(6)->isChecked());
        for (int level = 0; level < 8; ++level)
            QVERIFY(Bar(level)->styleSheet().contains(level == 6 ? "MaxB.png" : "MinB.png"));
        QCOMPARE(Slider()->value(), 12000);
        QCOMPARE(editor->PreviousLevel(), 6);
        QCOMPARE(Updates(), 0);
        // The editor now stands on level 7 while the mouse keeps its old level: under the flag,
        // the selection is display alone.
        QCOMPARE(MouseImage().currentDpiLevel, before.currentDpiLevel);
        // A click on the selected button re-applies it.
        QTest::mouseClick(Button(6), Qt::LeftButton);
        QVERIFY(Button(6)->isChecked());
        QCOMPARE(Marker()->pos(), QPoint(573, 154));
    }

    void levelColorsFromHexText_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("expected"); // level 3's colour afterwards
        QTest::newRow("lower case") << 2 << "#0a1b2c" << "10,27,44";
        QTest::newRow("upper case") << 2 << "#9F0000" << "159,0,0";
        QTest::newRow("level index 8") << 8 << "#0a1b2c" << "0,255,0";
    }

    void levelColorsFromHexText()
    {
        // Hex pairs become decimal numbers: 0a, 1b, 2c give 10, 27, 44. Index 8 is no level, so
        // level 3 keeps its default of 0,255,0.
        QFETCH(int, level);
        QFETCH(QString, hex);
        QFETCH(QString, expected);
        editor->SetLevelColor(level, hex);
        QCOMPARE(editor->LevelColor(2), expected);
        QVERIFY(Bar(2)->styleSheet().contains("rgb(255,0,0)")); // not redrawn
    }

    void defaultColorsAndValuesOfTheModel_data()
    {
        QTest::addColumn<QString>("colors");
        QTest::addColumn<QString>("grades");
        QTest::addColumn<QStringList>("expectedColors");
        QTest::addColumn<QString>("expectedFirstText");
        // The built-in colours of the eight levels; a level without a usable triple in the
        // configuration keeps its entry from here.
        const QStringList defaults = {"255,0,0", "0,0,255", "0,255,0", "255,255,0",
                                      "0,255,255", "255,0,255", "159,0,0", "0,212,252"};
        QStringList four = defaults;
        four[0] = "1,2,3";
        four[1] = "4,5,6";
        four[2] = "7,8,9";
        four[3] = "10,11,12";
        // Twelve numbers make four triples, for levels 1 to 4. All eight grades are present, so
        // the first button takes 400.
        QTest::newRow("four colours, eight grades")
            << "1,2,3,4,5,6,7,8,9,10,11,12" << "400,800,1600,3200,6400,12800,20000,26000" << four << "400";
        QStringList cut = defaults;
        cut[0] = "1,2,3";
        // Of five numbers, the first three colour level 1 and the remaining two are dropped. Seven
        // grades are one too few, so none is applied and the first button stays at 100.
        QTest::newRow("a cut triple, seven grades") << "1,2,3,4,5" << "400,800,1600,3200,6400,12800,20000" << cut
                                                     << "100";
        QStringList bad = defaults;
        bad[1] = "4,5,6";
        // The x spoils the first triple alone; the second still lands on level 2, so a bad triple
        // does not shift the ones after it.
        QTest::newRow("a triple that is no colour") << "1,x,3,4,5,6" << "" << bad << "100";
    }

    void defaultColorsAndValuesOfTheModel()
    {
        QFETCH(QString, colors);
        QFETCH(QString, grades);
        QFETCH(QStringList, expectedColors);
        QFETCH(QString, expectedFirstText);
        // The test appends to Config.ini, so it works on a scratch folder instead of changing the
        // built program folder. init() points back to the built one for the next test.
        ScratchProgramFolder folder;
        QFile config(folder.Path() + "/usersetting/Config.ini");
        QVERIFY(config.open(QIODevice::Append | QIODevice::Text));
        // The leading newline starts the section on a line of its own, whatever the file ended
        // with. Sections count from one, so [Drive9] belongs to driveIndex 8 below.
        config.write(QString("\n[Drive9]\nDPIColor=%1\nDPIGrade=%2\n").arg(colors, grades).toUtf8());
        // Closed before LoadDefaultColors() reads the file, as the text may still sit in the write
        // buffer until then.
        config.close();
        // The bars are drawn with the scratch folder's pictures.
        const QString pictures = folder.Path() + "/Picture/Sensor/";
        QVERIFY(QDir().mkpath(pictures));
        // QFile::copy() does not overwrite, so this also requires that the scratch folder has no
        // pictures of these names yet.
        for (const QString &name : QDir(ProgramFolder::Built() + "/Picture/Sensor").entryList(QDir::Files))
            QVERIFY(QFile::copy(ProgramFolder::Built() + "/Picture/Sensor/" + name, pictures + name));
        DeviceAllInfo device = SelectedDevice();
        device.driveIndex = 8;
        {
            // The device is selected for this block alone; the earlier selection is back before
            // the results are compared.
            const DeviceLinkState::ScopedSelection selected(device);
            editor->LoadDefaultColors();
        }
        for (int level = 0; level < 8; ++level)
            QCOMPARE(editor->LevelColor(level), expectedColors[level]);
        QCOMPARE(Button(0)->text(), expectedFirstText);
        if (expectedFirstText == "400")
            QVERIFY(Bar(0)->styleSheet().contains("rgb(1,2,3)"));
    }


    // --- changes reaching the mouse

    void levelButtonMakesTheLevelCurrent()
    {
        FillDefault(1);
        QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddSensor);
        QTest::mouseClick(Button(4), Qt::LeftButton);
        // The image counts levels from zero, so button index 4 is stored as 4.
        QCOMPARE(MouseImage().currentDpiLevel, 4);
        ExpectLevelShown(4, 6400);
        QCOMPARE(editor->PreviousLevel(), 4);
        // The number of announcements is left open here; what counts is that the last one carries
        // the new level's DPI.
        QVERIFY(!added.isEmpty());
        QCOMPARE(added.last().first().toInt(), 6400);
        QVERIFY(Bar(1)->styleSheet().contains("MinB.png"));
    }

    void colourBarSelectsAndTheDialogColoursTheLevel()
    {
        FillDefault(1);
        QTest::mouseClick(Bar(3), Qt::LeftButton);
        QCOMPARE(MouseImage().currentDpiLevel, 3);
        ExpectLevelShown(3, 3200);
        QColorDialog *dialog = editor->ColorDialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->currentColor(), QColor(255, 255, 0)); // the level's own colour

        dialog->setCurrentColor(QColor(5, 200, 16));
        // Clicking the dialog's own OK button takes the user's full path, with the dialog closing
        // itself, instead of emitting its signal by hand.
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);

        QVERIFY(!dialog->isVisible());
        const DpiLevel level = MouseImage().dpiLevels[3];
        QCOMPARE(QVector<int>({level.red, level.green, level.blue}), QVector<int>({5, 200, 16}));
        QCOMPARE(editor->LevelColor(3), QStringLiteral("5,200,16"));
        QVERIFY(Bar(3)->styleSheet().contains("rgb(5,200,16)"));
        QVERIFY(Bar(3)->styleSheet().contains("MaxB.png"));

        // Another level's bar opens the dialog on that level's colour, not on
        // the one picked last.
        QTest::mouseClick(Bar(1), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        // Level 2's stored blue, which shows that the dialog is loaded anew from the level on
        // every opening.
        QCOMPARE(dialog->currentColor(), QColor(0, 0, 255));
        dialog->reject();
    }

    // The open dialog goes with the checked level, whichever road moves it:
    // it shows that level's colour in place of what was picked in it, and
    // OK colours that level. A move the mouse refuses leaves both as they
    // were.
    void colourDialogFollowsTheCheckedLevel_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("target"); // the level OK colours
        QTest::newRow("level button") << "level button" << 5;
        QTest::newRow("marker drop") << "marker" << 2;
        // With one level left, the current level 2 changes places with level 1. The target is
        // therefore index 0, now holding level 2's former colour.
        QTest::newRow("fewer levels, swapped in") << "count" << 0;
        QTest::newRow("the mouse's own level change") << "page" << 6;
        QTest::newRow("refused level") << "refused" << 1;
    }

    void colourDialogFollowsTheCheckedLevel()
    {
        QFETCH(QString, road);
        QFETCH(int, target);
        FillDefault(1);
        QTest::mouseClick(Bar(1), Qt::LeftButton);
        QColorDialog *dialog = editor->ColorDialog();
        QVERIFY(dialog->isVisible());
        // Matches none of the default level colours, so it is clear whether the dialog was
        // reloaded or kept the pick.
        const QColor picked(1, 2, 3);
        dialog->setCurrentColor(picked);

        if (road == "level button") {
            QTest::mouseClick(Button(5), Qt::LeftButton);
        } else if (road == "marker") {
            // The value is where the pointer lets go. The marker was gripped 14 pixels in, so its
            // left edge ends at 195, close enough to 209 to fall on level 3.
            DragMarkerTo(markerX[2]);
        } else if (road == "count") {
            CountBox()->setCurrentIndex(0);
        } else if (road == "page") {
            // As the sensor page shows a level the mouse's own button chose.
            const ScopedFlag quiet(deviceWritesEnabled, false);
            // The marker call counts from one and the selection from zero; both mean level 7.
            // Writes are off within this branch alone, so the OK click below can still reach the
            // mouse.
            editor->MoveMarkerToLevel(7);
            editor->SelectLevelButton(6);
        } else {
            // Set just before the click, so the single failure hits the click's own write. The
            // warning has to be announced beforehand, and the test also fails if it does not
            // appear.
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
            QTest::mouseClick(Button(4), Qt::LeftButton);
        }

        QVERIFY(dialog->isVisible());
        QVERIFY(Bar(target)->isChecked());
        // Read after the move, because the swap in the count row exchanges the colours as well.
        const QStringList rgb = editor->LevelColor(target).split(',');
        const QColor levelColour(rgb.value(0).toInt(), rgb.value(1).toInt(), rgb.value(2).toInt());
        QCOMPARE(dialog->currentColor(), road == "refused" ? picked : levelColour);

        dialog->setCurrentColor(QColor(7, 8, 9));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(editor->LevelColor(target), QStringLiteral("7,8,9"));
        const DpiLevel level = MouseImage().dpiLevels[target];
        QCOMPARE(QVector<int>({level.red, level.green, level.blue}), QVector<int>({7, 8, 9}));
    }

    void sliderCommitWritesTheCheckedLevel_data()
    {
        QTest::addColumn<int>("released");
        QTest::addColumn<int>("committed");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rangeBits");
        // 1234 goes down to the multiple of 50, 1200, and is stored as 1200 / 50 - 1 = 23.
        QTest::newRow("in range 1") << 1234 << 1200 << 23 << 0x00;
        // 10050 lies between the ranges and goes up to the second one's minimum, stored in units
        // of 100: 10100 / 100 - 1 = 100. Values above 10000 also carry the range bits 0x22.
        QTest::newRow("in the gap") << 10050 << 10100 << 100 << 0x22;
        QTest::newRow("in range 2") << 15050 << 15000 << 149 << 0x22;
    }

    void sliderCommitWritesTheCheckedLevel()
    {
        QFETCH(int, released);
        QFETCH(int, committed);
        QFETCH(int, code);
        QFETCH(int, rangeBits);
        FillDefault(2);
        QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddSensor);

        DragSliderTo(released);

        // The handle stays where it was released; the button, the spin box, the mouse and the
        // announcement take the snapped value.
        QCOMPARE(Slider()->value(), released);
        QCOMPARE(Button(2)->text(), QString::number(committed));
        QCOMPARE(Spin()->value(), committed);
        const DpiLevel level = MouseImage().dpiLevels[2];
        QCOMPARE(QVector<int>({level.xCode, level.yCode, level.rangeBits}), QVector<int>({code, code, rangeBits}));
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().first().toInt(), committed);
    }

    // The first change after a selection that did not move the slider is
    // shown but not sent.
    void firstChangeAfterAQuietSelectionIsNotSent()
    {
        // Levels 5 and 6 share 6400 on purpose: going from one to the other leaves the slider's
        // value as it is, so no valueChanged comes to arm it.
        Fill({400, 800, 1600, 3200, 6400, 6400, 12000, 16000}, 2, 8);
        QTest::mouseClick(Button(4), Qt::LeftButton); // the slider moves: armed again
        QVERIFY(editor->SliderArmed());
        QTest::mouseClick(Button(5), Qt::LeftButton); // same value: the slider stays
        QVERIFY(!editor->SliderArmed());
        const DpiLevel before = MouseImage().dpiLevels[5];

        DragSliderTo(7000);
        QCOMPARE(Button(5)->text(), QStringLiteral("7000"));
        QCOMPARE(Spin()->value(), 7000);
        QCOMPARE(MouseImage().dpiLevels[5].xCode, before.xCode);

        // The change to 7000 was held back but armed the slider, so this one is written, as 7500 /
        // 50 - 1 = 149.
        DragSliderTo(7500);
        QCOMPARE(MouseImage().dpiLevels[5].xCode, 7500 / 50 - 1);
    }

    void raiseAndLowerOnTheMouse_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("raise");
        QTest::addColumn<int>("expected"); // -1: nothing sent
        QTest::newRow("raise inside range 1") << 9950 << true << 10000;
        QTest::newRow("raise across the gap") << 10000 << true << 10100;
        // One step up would be 26100, beyond the slider's maximum of 26000, so nothing changes and
        // nothing is written. Lowering from 50 meets the minimum in the same way.
        QTest::newRow("raise at the slider maximum") << 26000 << true << -1;
        QTest::newRow("lower across the gap") << 10100 << false << 10000;
        QTest::newRow("lower inside range 1") << 10000 << false << 9950;
        QTest::newRow("lower at the slider minimum") << 50 << false << -1;
    }

    void raiseAndLowerOnTheMouse()
    {
        QFETCH(int, start);
        QFETCH(bool, raise);
        QFETCH(int, expected);
        Fill({start}, 0, 8);
        HidSim_ClearCalls();

        QTest::mouseClick(W(raise ? "AddLevelA" : "ReduceLevelA"), Qt::LeftButton);

        if (expected < 0) {
            QCOMPARE(Updates(), 0);
            QCOMPARE(Button(0)->text(), QString::number(start));
            return;
        }
        QCOMPARE(Updates(), 1);
        QCOMPARE(Button(0)->text(), QString::number(expected));
        QCOMPARE(Spin()->value(), expected);
        // 10000 still counts in units of 50 and gives 199; 10100 is the first value in units of
        // 100 and gives 100.
        const int code = expected > 10000 ? expected / 100 - 1 : expected / 50 - 1;
        QCOMPARE(int(MouseImage().dpiLevels[0].xCode), code);
    }

    void busySettingsShowButSendNothing()
    {
        FillDefault(2);
        HidSim_ClearCalls();
        QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddSensor);
        // Raised after the fill, so it affects the drag alone: the widgets follow, but neither a
        // write nor an announcement goes out.
        const ScopedFlag busy(settingsBusy);
        DragSliderTo(2000);
        QCOMPARE(Button(2)->text(), QStringLiteral("2000"));
        QCOMPARE(Spin()->value(), 2000);
        QCOMPARE(Updates(), 0);
        QCOMPARE(added.count(), 0);
    }

    void noLevelCheckedAnnouncesButWritesNothing()
    {
        // FillDefault() is left out deliberately, so no level is checked and the slider starts
        // unarmed. The first drag arms it; the second is announced but has no level to be written
        // to.
        HidSim_ClearCalls();
        QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddSensor);
        DragSliderTo(1000); // arms
        QCOMPARE(added.count(), 0);
        DragSliderTo(2000);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added.first().first().toInt(), 2000);
        QCOMPARE(Updates(), 0);
    }

    // Six levels with level 6 current, three chosen: levels 3 and 6 change
    // places, level 3 becomes current.
    void fewerLevelsSwapTheCurrentLevelIn()
    {
        Fill({400, 800, 1600, 3200, 6400, 9600, 12000, 16000}, 5, 6);
        const QString color3 = editor->LevelColor(2);
        const QString color6 = editor->LevelColor(5);
        // The expected image starts from the mouse's present one, with whole records exchanged, so
        // DPI codes and colours move together and every other byte has to stay the same.
        FlashDataMap expected = MouseImage();
        std::swap(expected.dpiLevels[2], expected.dpiLevels[5]);
        expected.dpiLevelCount = 3;
        expected.currentDpiLevel = 2;
        QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddSensor);

        CountBox()->setCurrentIndex(2);

        const FlashDataMap image = MouseImage();
        // Compared as hex text, so that a mismatch is readable in the test log.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&image), sizeof image).toHex(),
                 QByteArray(reinterpret_cast<const char *>(&expected), sizeof expected).toHex());
        ExpectLevelShown(2, 9600);
        QCOMPARE(Button(5)->text(), QStringLiteral("1600"));
        QCOMPARE(editor->LevelColor(2), color6);
        QCOMPARE(editor->LevelColor(5), color3);
        for (int level = 0; level < 8; ++level)
            QCOMPARE(Button(level)->isHidden(), level > 2);
        QCOMPARE(editor->LevelCountIndex(), 2);
        QVERIFY(!added.isEmpty());
        QCOMPARE(added.first().first().toInt(), 9600);
    }

    void moreLevelsOnlyShowAndSendTheCount()
    {
        // Cleared before the fill, unlike in the neighbouring tests, because the fill's own
        // silence is checked too.
        HidSim_ClearCalls();
        FillDefault(1, 3); // the page's fill writes nothing
        QCOMPARE(Updates(), 0);
        QCOMPARE(editor->LevelCountIndex(), 2);
        FlashDataMap expected = MouseImage();
        expected.dpiLevelCount = 7;
        CountBox()->setCurrentIndex(6);
        const FlashDataMap image = MouseImage();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&image), sizeof image),
                 QByteArray(reinterpret_cast<const char *>(&expected), sizeof expected));
        QVERIFY(!Button(6)->isHidden() && Button(7)->isHidden());
        // Level 2 lies within the seven levels now active, so there is nothing to swap and the
        // selection stays.
        QVERIFY(Button(1)->isChecked());
        QCOMPARE(editor->CurrentLevel(), 1);
    }

    void clearedCountBoxChangesNothing()
    {
        FillDefault(2, 5);
        HidSim_ClearCalls();
        // A combo box also reports index -1 when its items are cleared. The editor must keep its
        // last real index, 4, instead of taking this for a level count.
        CountBox()->setCurrentIndex(-1);
        QCOMPARE(editor->LevelCountIndex(), 4);
        QCOMPARE(Updates(), 0);
        QCOMPARE(editor->CurrentLevel(), 2);
    }


    // --- a mouse that does not answer, a write the library refuses

    void refusedChangesGoBack_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("offline"); // else the library refuses the image once
        const char *const controls[] = {"level button", "colour bar", "slider", "slider drag", "raise",
                                        "count with swap", "count", "colour", "marker"};
        // Every control gets two rows, one with the mouse switched off and one where the library
        // turns down a single write.
        for (const char *control : controls) {
            QTest::addRow("%s, offline", control) << QString(control) << true;
            QTest::addRow("%s, refused", control) << QString(control) << false;
        }
    }

    void refusedChangesGoBack()
    {
        QFETCH(QString, control);
        QFETCH(bool, offline);
        FillDefault(2);
        // Opened while the mouse still answers, so that the failure strikes the colour change and
        // not the opening of the dialog.
        if (control == "colour")
            QTest::mouseClick(Bar(2), Qt::LeftButton);
        const QPoint markerStart = Marker()->geometry().center();
        // An offline press starts no drag, so press and move are done before the failure is set up
        // and the release alone meets it. At pointer x 315 the marker's left edge is at 301, next
        // to level 4.
        if (control == "marker") {
            MouseTo(QEvent::MouseButtonPress, markerStart);
            MouseTo(QEvent::MouseMove, QPoint(315, markerStart.y()));
        }
        // The raw flash is recorded after the preparations above, so anything the opening clicks
        // wrote is already part of the reference.
        const QByteArray flash = SimWorldScope::Flash(mouseId);
        const QStringList colors = [this] {
            QStringList list;
            for (int level = 0; level < 8; ++level)
                list << editor->LevelColor(level);
            return list;
        }();
        if (offline) {
            QVERIFY(editor.Mouse().SetMousePower(false));
        } else {
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        }
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        // Index 1 keeps two levels and forces level 3 to be swapped in; index 4 keeps five and
        // needs no swap. The colour row emits the dialog's signal directly, which leaves the
        // dialog open, hence the exception in the last check.
        if (control == "level button")
            QTest::mouseClick(Button(4), Qt::LeftButton);
        else if (control == "colour bar")
            QTest::mouseClick(Bar(4), Qt::LeftButton);
        else if (control == "slider")
            Slider()->setValue(2000);
        else if (control == "slider drag")
            DragSliderTo(2000);
        else if (control == "raise")
            QTest::mouseClick(W("AddLevelA"), Qt::LeftButton);
        else if (control == "count with swap")
            CountBox()->setCurrentIndex(1);
        else if (control == "count")
            CountBox()->setCurrentIndex(4);
        else if (control == "colour")
            emit editor->ColorDialog()->colorSelected(QColor(1, 2, 3));
        else if (control == "marker")
            MouseTo(QEvent::MouseButtonRelease, QPoint(315, markerStart.y()), Qt::NoButton);

        QCOMPARE(SimWorldScope::Flash(mouseId), flash);
        // A drag raises no notice of its own.
        QCOMPARE(notices.count(), offline && control != "slider drag" ? 1 : 0);
        // An offline slider is the one case that ends with the slider blocked; all other rows must
        // look just as the fill left them.
        if (!control.startsWith("slider") || !offline) {
            // Drawn for level 3 by the strip, or left as the fill drew it.
            QVERIFY(Button(2)->isChecked());
            QCOMPARE(Button(2)->size(), QSize(68, 70));
            QCOMPARE(Slider()->value(), 1600);
            QCOMPARE(Spin()->value(), 1600);
            QCOMPARE(Marker()->pos(), QPoint(209, 154));
            QCOMPARE(editor->CurrentLevel(), 2);
            QVERIFY(Slider()->isEnabled());
        } else {
            // Blocked and disabled until the next handshake fills the page.
            QVERIFY(!Slider()->isEnabled());
            QVERIFY(Slider()->signalsBlocked());
            QCOMPARE(Slider()->value(), 1600);
            QCOMPARE(Spin()->value(), 1600);
            editor->EnableSlider();
            QVERIFY(Slider()->isEnabled() && !Slider()->signalsBlocked());
        }
        for (int level = 0; level < 8; ++level) {
            QCOMPARE(Button(level)->text(), QString::number(QVector<int>{400, 800, 1600, 3200, 6400, 9600, 12000,
                                                                         16000}[level]));
            QCOMPARE(editor->LevelColor(level), colors[level]);
            QVERIFY(!Button(level)->isHidden());
        }
        QCOMPARE(CountBox()->currentIndex(), 7);
        QCOMPARE(editor->LevelCountIndex(), 7);
        QVERIFY(!editor->ColorDialog()->isVisible() || control == "colour");
    }


    // The level is made current, then the exchange of the two records is
    // refused: both levels, the count and the current level go back.
    void refusedExchangePutsBothLevelsBack()
    {
        Fill({400, 800, 1600, 3200, 6400, 9600, 12000, 16000}, 5, 6);
        const QString color3 = editor->LevelColor(2);
        const FlashDataMap before = MouseImage();
        // SigAddSensor is announced after the level has been written current and before the
        // records are exchanged, so failing the next write from here hits the exchange. The
        // connection has no receiver object and would outlive the test, so it is cut by hand.
        const QMetaObject::Connection failSwap =
            connect(PostMsg::GetInstance(), &PostMsg::SigAddSensor, [] { HidSim_FailNext("ProtocolDataUpdate", 1); });
        QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");

        CountBox()->setCurrentIndex(2);
        disconnect(failSwap);

        // The level written current on the way is put back too.
        const FlashDataMap image = MouseImage();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&image), sizeof image).toHex(),
                 QByteArray(reinterpret_cast<const char *>(&before), sizeof before).toHex());
        // Level 6 is current again with its 9600, and the count box is back at six levels, index
        // 5.
        ExpectLevelShown(5, 9600);
        QCOMPARE(Button(2)->text(), QStringLiteral("1600"));
        QCOMPARE(editor->LevelColor(2), color3);
        QCOMPARE(CountBox()->currentIndex(), 5);
        QCOMPARE(editor->LevelCountIndex(), 5);
        QVERIFY(!Button(5)->isHidden());
    }

    // --- dragging the marker

    void markerDrop_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("countIndex");
        QTest::addColumn<int>("dropX");
        QTest::addColumn<int>("level");   // current afterwards
        QTest::addColumn<int>("markerX"); // afterwards
        QTest::addColumn<bool>("writes");
        // Pointer x 105 is the first that carries the marker from level 1 to level 2; at 104, in
        // the next row, it springs back without a write.
        QTest::newRow("one level on") << 0 << 7 << 105 << 1 << 118 << true;
        QTest::newRow("one pixel short") << 0 << 7 << 104 << 0 << 27 << false;
        QTest::newRow("two levels back") << 2 << 7 << 20 << 0 << 27 << true;
        // The marker comes to rest at 483, level 6's entry in the table, not at 482 as even
        // spacing would give.
        QTest::newRow("level 6 at its own place") << 4 << 7 << 480 << 5 << 483 << true;
        // With one active level the marker returns to it, and the level is written even though it
        // was current already.
        QTest::newRow("one active level") << 0 << 0 << 70 << 0 << 27 << true;
        // The drop is nearer to level 8's place, but that level is inactive, so the marker stops
        // at level 7, the last active one.
        QTest::newRow("beyond seven active levels") << 6 << 6 << 651 << 6 << 573 << true;
        QTest::newRow("left of the track") << 0 << 7 << 14 << 0 << 27 << false;
        // The track ends after x 706. A drop outside it returns the marker without a write, where
        // the row below at 706 still counts as level 8.
        QTest::newRow("right of the track") << 7 << 7 << 707 << 7 << 664 << false;
        QTest::newRow("last x of the track") << 1 << 7 << 706 << 7 << 664 << true;
    }

    void markerDrop()
    {
        QFETCH(int, current);
        QFETCH(int, countIndex);
        QFETCH(int, dropX);
        QFETCH(int, level);
        QFETCH(int, markerX);
        QFETCH(bool, writes);
        FillDefault(current, countIndex + 1);
        HidSim_ClearCalls();

        DragMarkerTo(dropX);

        QCOMPARE(Marker()->pos(), QPoint(markerX, 154));
        QCOMPARE(editor->CurrentLevel(), level);
        QVERIFY(Button(level)->isChecked());
        // The number of writes is left open; what matters is whether the drop reached the mouse at
        // all.
        QCOMPARE(Updates() > 0, writes);
        QCOMPARE(int(MouseImage().currentDpiLevel), writes ? level : int(MouseImage().currentDpiLevel));
        if (writes) {
            QCOMPARE(int(MouseImage().currentDpiLevel), level);
            QCOMPARE(Spin()->value(), Button(level)->text().toInt());
        }
    }

    void leavingTheEditorEndsTheDrag()
    {
        FillDefault(2);
        const QPoint start = Marker()->geometry().center();
        MouseTo(QEvent::MouseButtonPress, start);
        MouseTo(QEvent::MouseMove, QPoint(260, start.y()));
        // The marker keeps its distance to the pointer: 223 - 209 = 14, so pointer x 260 puts it
        // at 246.
        QCOMPARE(Marker()->pos(), QPoint(260 - (start.x() - 209), 154));
        // The editor is 728 wide, so 760 is outside. The marker goes home, and coming back to 300
        // with the button still held does not take the drag up again.
        MouseTo(QEvent::MouseMove, QPoint(760, start.y()));
        QCOMPARE(Marker()->pos(), QPoint(209, 154));
        MouseTo(QEvent::MouseMove, QPoint(300, start.y()));
        QCOMPARE(Marker()->pos(), QPoint(209, 154));
    }

    void offlinePressStartsNoDrag()
    {
        FillDefault(2);
        QVERIFY(editor.Mouse().SetMousePower(false));
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        const QPoint start = Marker()->geometry().center();
        MouseTo(QEvent::MouseButtonPress, start);
        MouseTo(QEvent::MouseMove, QPoint(300, start.y()));
        QCOMPARE(Marker()->pos(), QPoint(209, 154));
        // The press raises the notice; the move after it adds none, since no drag is under way.
        QCOMPARE(notices.count(), 1);
    }

    // --- stepping through the ranges

    void snapping_data()
    {
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("pageStep"); // 0: left as it was
        const QString two = "50,10000,50,10100,26000,100";
        QTest::newRow("in range 1") << two << 1234 << 1200 << 50;
        QTest::newRow("in range 2") << two << 15050 << 15000 << 100;
        QTest::newRow("in the gap") << two << 10050 << 10100 << 100;
        // A range's maximum belongs to that range, so 10000 stays and keeps the page step of 50.
        QTest::newRow("range 1 maximum") << two << 10000 << 10000 << 50;
        QTest::newRow("above every range") << two << 26050 << 26050 << 0;
        QTest::newRow("below every range") << two << 40 << 40 << 0;
        QTest::newRow("one range") << "50,26000,50" << 12345 << 12300 << 50;
        // Multiples count from zero, not from the range's minimum, so 150 becomes 100 and ends up
        // below that minimum.
        QTest::newRow("multiples from zero") << "150,9950,100" << 150 << 100 << 100;
        QTest::newRow("no ranges") << "" << 1234 << 1234 << 0;
    }

    void snapping()
    {
        QFETCH(QString, ranges);
        QFETCH(int, value);
        QFETCH(int, expected);
        QFETCH(int, pageStep);
        // Starts at 0 so that rows where Snap() finds no range show that it left the step
        // untouched.
        int step = 0;
        QCOMPARE(DpiRangeSteps::Snap(value, Ranges(ranges), &step), expected);
        QCOMPARE(step, pageStep);
    }

    void raiseAndLower_data()
    {
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("raised");
        QTest::addColumn<int>("lowered");
        const QString two = "50,10000,50,10100,26000,100";
        QTest::newRow("inside range 1") << two << 9950 << 10000 << 9900;
        // At the end of a range, raising jumps to the next range's minimum, while lowering still
        // uses the range's own step of 50.
        QTest::newRow("range 1 maximum") << two << 10000 << 10100 << 9950;
        QTest::newRow("range 2 minimum") << two << 10100 << 10200 << 10000;
        // Stepping does not stop at the outer limits: 26100 here and 0 at the bottom. The slider's
        // minimum and maximum hold the value in the editor.
        QTest::newRow("top") << two << 26000 << 26100 << 25900;
        QTest::newRow("bottom") << two << 50 << 100 << 0;
        QTest::newRow("outside") << two << 30000 << 30000 << 30000;
        // 10000 belongs to both ranges here. Raising takes the step of the upper one (100),
        // lowering that of the lower one (50).
        QTest::newRow("touching ranges") << "50,10000,50,10000,26000,100" << 10000 << 10100 << 9950;
        QTest::newRow("one range") << "100,12000,100" << 12000 << 12100 << 11900;
    }

    void raiseAndLower()
    {
        QFETCH(QString, ranges);
        QFETCH(int, value);
        QFETCH(int, raised);
        QFETCH(int, lowered);
        QCOMPARE(DpiRangeSteps::Raise(value, Ranges(ranges)), raised);
        QCOMPARE(DpiRangeSteps::Lower(value, Ranges(ranges)), lowered);
    }

    // A range whose step is 0 or not a number is left out, and a count
    // outside 1..4 gives no ranges.
    void unusableRangesAreLeftOut()
    {
        // The first triple has step 0 and the second has x as its step, so the third alone
        // remains, as the first entry of the result.
        UseRanges({"50", "10000", "0", "10100", "26000", "x", "20000", "30000", "100", "22"});
        const QVector<DpiRange> ranges = DpiRangeSteps::CurrentRanges();
        QCOMPARE(ranges.size(), 1);
        QCOMPARE(ranges[0].minimum, 20000);
        // 5005 lay in the range that was left out and is now in none, so it comes back unchanged
        // instead of being divided by a step of 0.
        QCOMPARE(DpiRangeSteps::Snap(5005, ranges), 5005);
        // Five triples exceed the limit of four, and the result is an empty list, not the first
        // four.
        UseRanges({"50", "26000", "50", "50", "26000", "50", "50", "26000", "50", "50", "26000", "50", "50",
                   "26000", "50", "0"});
        QVERIFY(DpiRangeSteps::CurrentRanges().isEmpty());
    }
};

// Supplies a main() with the application object the widgets need and runs the slots above. The
// class is declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestSensorDpi)
#include "tst_sensordpi.moc"
