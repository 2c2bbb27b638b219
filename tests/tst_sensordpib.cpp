// The DPI editor laid out one row per level, against the simulated mouse:
// its form, the rows' sliders, check boxes and colour buttons, the level
// count with its trade of rows, each with the mouse offline and with a write
// the library refuses.

#include "platform/hidusb/HIDUsbControl.h"
#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "SensorLevels.h"
#include "SimCallLog.h"
#include "SliderDrag.h"
#include "TestBytes.h"
#include "ui_SensorDPIB.h"

#include "core/device/DeviceGlobals.h"
#include "core/product/DpiConversion.h"
#include "core/device/ImageLock.h"
#include "core/product/Pictures.h"
#include "core/device/PostMsg.h"
#include "sensor/SensorDPIB.h"
#include "widgets/MyConmboBox.h"
#include "widgets/MySlider.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

namespace {

const char *const mouseId = OpenedMouseScope::mouseId;
using SensorLevels::MouseImage;

// Object names of the four widgets that make up one level's row. They are looked up by name, so a
// widget renamed in the form has to be renamed here too.
struct RowNames
{
    const char *box;
    const char *slider;
    const char *spin;
    const char *color;
};
// Indexed by level, 0 to 7. The colour buttons' names give no order, so this table is what ties a
// button to its row; for example LightYellowButtonA belongs to level 7, the row shown as DPI8.
const RowNames rows[8] = {
    {"MA", "horizontalSliderA", "spinBoxA", "BlueButtonA"},
    {"MB", "horizontalSliderB", "spinBoxB", "BrightRedButtonA"},
    {"MC", "horizontalSliderC", "spinBoxC", "RedButtonA"},
    {"MD", "horizontalSliderD", "spinBoxD", "YellowButtonA"},
    {"ME", "horizontalSliderE", "spinBoxE", "GreenButtonA"},
    {"MF", "horizontalSliderF", "spinBoxF", "PurpleButtonA"},
    {"MG", "horizontalSliderG", "spinBoxG", "LightBlueButtonA"},
    {"MH", "horizontalSliderH", "spinBoxH", "LightYellowButtonA"},
};
// The colour of each level after construction, indexed by level. They are compared as text with
// LevelColor() and with the style sheets, so they stay in lower-case "#rrggbb" form.
const QStringList presetColors = {"#ff0000", "#ffff00", "#ffaa00", "#00ff00",
                                  "#aaffff", "#aa55ff", "#9f0000", "#00d4d4"};

// Two ranges with a gap between them, counted in 50-DPI units.
const QStringList twoRanges = {"100", "1000", "50", "1100", "2000", "100", "0"};

// Images sent to the library since the last HidSim_ClearCalls(). init() clears the log, so a test
// starts counting at 0; a test that clears it again counts only what follows.
int Updates()
{
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

// The ranges are not handed to any editor, so they are shared state. The minimum and maximum read
// back are not needed here and are dropped.
void UseRanges(const QStringList &items)
{
    QString minimum, maximum;
    ReadDpiRangeList(items, minimum, maximum);
}

// The context each text was asked for in.
class RecordingTranslator : public QTranslator
{
public:
    // Returns the source text unchanged, so the form's texts can still be compared with what the
    // form wrote. The log is keyed by text, so a text asked for in two contexts keeps only the
    // later one.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        contexts.insert(QString::fromUtf8(sourceText), QString::fromLatin1(context));
        return QString::fromUtf8(sourceText);
    }
    // No translation file is loaded, so the base class would call this translator empty.
    bool isEmpty() const override { return false; }
    // Mutable because translate() is const in QTranslator and still has to record the request.
    mutable QHash<QString, QString> contexts;
};

} // namespace

// Each test gets an editor built anew by init() and closed by cleanup(), for each data row as
// well. Tests therefore start from the state that editorAfterConstruction() pins down: level 1
// current, no box checked, slider changes not armed.
class TestSensorDpiB : public QObject
{
    Q_OBJECT

private:
    // The arrow reaches the editor itself; the dot reaches the fixture around it, which opens,
    // builds and closes it and gives access to the simulated mouse.
    DeviceFrameFixture<SensorDPIB> editor;

    // Finds a child of the editor by object name. A missing widget ends the run with its name,
    // since the callers use the pointer without checking it.
    template <typename Widget>
    Widget *W(const char *name) const
    {
        Widget *widget = editor->findChild<Widget *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QCheckBox *Box(int level) const { return W<QCheckBox>(rows[level].box); }
    MySlider *Slider(int level) const { return W<MySlider>(rows[level].slider); }
    QSpinBox *Spin(int level) const { return W<QSpinBox>(rows[level].spin); }
    QToolButton *ColorButton(int level) const { return W<QToolButton>(rows[level].color); }
    MyConmboBox *CountBox() const { return W<MyConmboBox>("ChooseEvent"); }

    // The box holds the eight counts and shows the first; filled with its
    // signals blocked, since adding the first item would run the slot.
    void FillCountBox()
    {
        editor->BlockLevelCountSignals(true);
        // Index i reads i + 1, so an index is one less than its count: index 0 is one level, index
        // 7 is eight levels.
        for (int i = 0; i < 8; ++i)
            editor->InsertLevelCountItem(i, QString::number(i + 1));
        editor->BlockLevelCountSignals(false);
    }

    // The rows' values as an owner sets them, without running the slots.
    void SetRowValues(const QVector<int> &values)
    {
        editor->BlockSliderSignals(true);
        // Rows past the end of the list keep what they show; {400, 800} touches rows 0 and 1 only.
        for (int level = 0; level < values.size(); ++level)
            editor->SetLevelValue(level, QString::number(values[level]));
        editor->BlockSliderSignals(false);
    }

    void DragSliderTo(int level, int value) { DragSlider(Slider(level), value); }

    bool ButtonPainted(int level, const QString &color) const
    {
        // Compares text, not colour values: the sheet must spell the colour as passed in, and the
        // closing semicolon keeps a longer value from matching. The rgb(255,0,0) that the buttons
        // have after construction does not count as painted "#ff0000".
        return ColorButton(level)->styleSheet().contains("background-color:" + color + ";");
    }

    // The count the page showed, eight levels with level 2 current, and the
    // first two rows' values.
    void ShowEightLevels()
    {
        FillCountBox();
        {
            // With the page marked as updating, neither the count box nor the check box writes to
            // the mouse. The flag must drop again before the test acts, hence the inner block, or
            // the change under test would be held back as well.
            const ScopedFlag filling(sensorPageUpdating);
            CountBox()->setCurrentIndex(7);
            editor->SelectLevelButton(1);
        }
        SetRowValues({400, 800});
    }

    // The state that ShowEightLevels() sets up, checked after a change that did not go through. A
    // failing QCOMPARE returns from this helper only, not from the calling test, so call it last.
    void ExpectEightLevelsShown()
    {
        QCOMPARE(QVector<int>({Spin(0)->value(), Spin(1)->value()}), QVector<int>({400, 800}));
        // Slider and spin box hold separate values, so a change taken back on only one of them has
        // to show up here.
        QCOMPARE(QVector<int>({Slider(0)->value(), Slider(1)->value()}), QVector<int>({400, 800}));
        QCOMPARE(editor->LevelColor(0), presetColors[0]);
        QCOMPARE(editor->LevelColor(1), presetColors[1]);
        QVERIFY(Box(1)->isChecked() && !Box(0)->isChecked());
        QCOMPARE(CountBox()->currentIndex(), 7);
        for (int level = 0; level < 8; ++level)
            QVERIFY(Slider(level)->isVisible());
        QCOMPARE(editor->CurrentLevel(), 1);
        // Still the value from construction although eight rows are shown: filling the page does
        // not store the chosen count.
        QCOMPARE(editor->LevelCount(), 1);
    }

private slots:
    void init()
    {
        ProgramFolder::UseBuilt();
        QVERIFY(editor.Open());
        SetSensorModel(QString());
        // The range table must be in place before the editor is built and used, because the
        // sliders snap to it. The expected values in the slider tests follow from these two
        // ranges.
        UseRanges(twoRanges);
        editor.Build();
        // A child widget reports isVisible() only while its parent is shown, so without this the
        // row visibility checks would see every row as hidden.
        editor->show();
        DeviceLinkState::AllowWrites();
        // Comes last so that calls made while opening and building are not counted by Updates().
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        QVERIFY(editor.Close());
    }

    // --- the form

    void formOnABareFrame()
    {
        // The translator is installed only around setupUi(), so it records the texts the form asks
        // for and nothing from the rest of the program.
        RecordingTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QFrame frame;
        Ui_SensorDPIB form;
        form.setupUi(&frame);
        QCoreApplication::removeTranslator(&translator);

        // A text that was not asked for has no entry and gives an empty context, so this also
        // proves that the text went through translation. A changed context would leave existing
        // translations unmatched.
        for (const char *text : {"Frame", "DPI级数", "DPI1", "DPI8"})
            QCOMPARE(translator.contexts.value(QString::fromUtf8(text)), QStringLiteral("SensorDPIB"));
        QCOMPARE(frame.objectName(), QStringLiteral("SensorDPIB"));
        QCOMPARE(frame.size(), QSize(725, 444));
        QCOMPARE(frame.windowTitle(), QStringLiteral("Frame"));
        QStringList order;
        // children() lists the widgets in the order they were created, which for siblings is also
        // the stacking order.
        for (QObject *child : frame.children())
            order << child->objectName();
        QCOMPARE(order, QStringList({"label", "ChooseEvent", "BlueButtonA", "BrightRedButtonA", "RedButtonA",
                                     "YellowButtonA", "GreenButtonA", "PurpleButtonA", "LightBlueButtonA",
                                     "LightYellowButtonA", "spinBoxA", "spinBoxB", "spinBoxC", "spinBoxD",
                                     "spinBoxE", "spinBoxF", "spinBoxG", "spinBoxH", "horizontalSliderA", "MA",
                                     "horizontalSliderB", "horizontalSliderC", "horizontalSliderD",
                                     "horizontalSliderE", "horizontalSliderF", "horizontalSliderG",
                                     "horizontalSliderH", "MB", "MC", "MD", "ME", "MF", "MG", "MH"}));
        for (QWidget *widget : frame.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
        QCOMPARE(form.label->geometry(), QRect(540, 10, 91, 21));
        QCOMPARE(form.label->text(), QStringLiteral("DPI级数"));
        QCOMPARE(form.label->font().pointSize(), 11);
        QCOMPARE(form.ChooseEvent->geometry(), QRect(630, 10, 81, 21));
        QCOMPARE(form.ChooseEvent->font().pointSize(), 10);

        const QString spinSheet = "#spinBoxA\n{\nbackground-color: transparent;\ncolor: rgb(255, 255, 255);\n"
                                  "border: 1px  solid gray;\n}\n#spinBoxA:hover\n{\nbackground-color: transparent;\n"
                                  "color: rgb(255, 255, 255);\nborder: 1px  solid gray;\n}";
        for (int level = 0; level < 8; ++level) {
            // Rows are 50 pixels apart starting at 60: level 0 is at 60 and level 7 at 410, whose
            // 25-pixel slider ends at 435 inside the 444-pixel frame. The colour button sits 3
            // pixels higher than the rest of its row.
            const int y = 60 + 50 * level;
            const auto *box = frame.findChild<QCheckBox *>(rows[level].box);
            const auto *slider = frame.findChild<MySlider *>(rows[level].slider);
            const auto *spin = frame.findChild<QSpinBox *>(rows[level].spin);
            const auto *button = frame.findChild<QToolButton *>(rows[level].color);
            QCOMPARE(box->geometry(), QRect(10, y, 61, 20));
            QCOMPARE(box->text(), QStringLiteral("DPI%1").arg(level + 1));
            QCOMPARE(box->font().pointSize(), 11);
            QVERIFY(!box->isChecked());
            QCOMPARE(slider->geometry(), QRect(120, y, 510, 25));
            QCOMPARE(QVector<int>({slider->minimum(), slider->maximum(), slider->value(), slider->singleStep(),
                                   slider->pageStep()}),
                     QVector<int>({50, 10000, 50, 50, 50}));
            // Without tracking, Qt reports a dragged slider's value when it is released and not at
            // each step on the way, so one drag is one change.
            QVERIFY(!slider->hasTracking());
            QCOMPARE(spin->geometry(), QRect(643, y, 66, 21));
            QCOMPARE(spin->font().pointSize(), 10);
            QCOMPARE(QVector<int>({spin->minimum(), spin->maximum(), spin->value()}), QVector<int>({50, 100000, 50}));
            QVERIFY(spin->isReadOnly());
            QCOMPARE(spin->buttonSymbols(), QAbstractSpinBox::NoButtons);
            QCOMPARE(spin->styleSheet(), spinSheet);
            QCOMPARE(button->geometry(), QRect(80, y - 3, 25, 25));
            QVERIFY(button->isCheckable() && !button->autoRaise());
        }

        // setupUi() names the frame only if it has no name yet: the bare frame above became
        // "SensorDPIB", and this one keeps its own.
        QFrame named;
        named.setObjectName("kept");
        Ui_SensorDPIB second;
        second.setupUi(&named);
        QCOMPARE(named.objectName(), QStringLiteral("kept"));
    }

    void editorAfterConstruction()
    {
        QCOMPARE(editor->size(), QSize(725, 444));
        for (int level = 0; level < 8; ++level) {
            QVERIFY(!Box(level)->isChecked());
            QVERIFY(Box(level)->styleSheet().contains("/Picture/Sensor/LODCheck.png"));
            QVERIFY(Box(level)->styleSheet().contains("/Picture/Sensor/LOD.png"));
            QCOMPARE(Slider(level)->value(), 50);
            QCOMPARE(Slider(level)->minimum(), 50);
            QCOMPARE(Slider(level)->maximum(), 10000);
            QVERIFY(Slider(level)->styleSheet().contains("HuaKuai.png"));
            QCOMPARE(Spin(level)->value(), 50);
            QVERIFY(Spin(level)->styleSheet().startsWith("QSpinBox{"));
            // The level colours are set from the start although the buttons do not show them yet.
            // Stored colour and painted button are separate states, and UpdateColorButtons()
            // brings the second in line with the first.
            QCOMPARE(editor->LevelColor(level), presetColors[level]);
            // Red until an owner paints the colours.
            QVERIFY(ColorButton(level)->styleSheet().contains("background-color:rgb(255,0,0)"));
        }
        // Level 1, the second row, counts as current although no box is checked. The trade tests
        // rely on this start: with one active level, the current level lies above the only row
        // left.
        QCOMPARE(editor->CurrentLevel(), 1);
        QCOMPARE(editor->LevelCount(), 1);
        QCOMPARE(editor->PreviousLevel(), 0);
        QCOMPARE(editor->ColorTargetLevel(), 0);
        QVERIFY(!editor->ValueChangeArmed());
        // A colour button opens the dialog and returns at once, which lets the tests click a
        // button and go on while the dialog is visible.
        QVERIFY(!editor->ColorDialog()->isModal());
        QCOMPARE(CountBox()->count(), 0);
        QCOMPARE(Updates(), 0);
    }

    // The check boxes draw the editor's own pictures, not the style's.
    void levelBoxesShowTheirPictures()
    {
        // Picks the colour that identifies a picture. Only fully opaque pixels count, so
        // transparent areas and soft edges do not win; a picture without an opaque pixel gives 0.
        const auto mostCommonColour = [](const QImage &picture) {
            QHash<QRgb, int> counts;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (qAlpha(picture.pixel(x, y)) == 255)
                        ++counts[picture.pixel(x, y)];
            QRgb best = 0;
            // The start value 0 is transparent and so is not a key in the table; its count reads
            // as 0 and the first opaque colour replaces it.
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > counts.value(best))
                    best = it.key();
            return best;
        };
        // Counts pixels of a colour in the leftmost 16 columns, where the box draws its indicator,
        // so the text beside it stays out of the count. The alpha byte is forced to opaque on both
        // sides, leaving only red, green and blue to compare.
        const auto shownPixels = [](QWidget *box, QRgb colour) {
            const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < 16 && x < shot.width(); ++x)
                    count += (shot.pixel(x, y) | 0xff000000) == (colour | 0xff000000);
            return count;
        };
        const QImage checkedPicture(Pictures::Path("Sensor", "LODCheck.png"));
        const QImage uncheckedPicture(Pictures::Path("Sensor", "LOD.png"));
        QVERIFY(!checkedPicture.isNull() && !uncheckedPicture.isNull());
        const QRgb checkedColour = mostCommonColour(checkedPicture);
        const QRgb uncheckedColour = mostCommonColour(uncheckedPicture);
        // If both pictures shared their main colour, the counts below could not tell one from the
        // other.
        QVERIFY(checkedColour != uncheckedColour);

        // Eight pixels are enough to show that the picture is drawn, without depending on its
        // exact size or edges.
        QVERIFY(shownPixels(Box(4), uncheckedColour) >= 8);
        QCOMPARE(shownPixels(Box(4), checkedColour), 0);
        // Checking the box also runs its slot. Device writes are off until the end of the test, so
        // it stays a test of drawing alone.
        const ScopedFlag writesOff(deviceWritesEnabled, false);
        Box(4)->setChecked(true);
        QVERIFY(shownPixels(Box(4), checkedColour) >= 8);
    }

    // Each row's slider, check box and colour button reach their slot with
    // the row's level.
    void slotsAreConnectedByName_data()
    {
        QTest::addColumn<int>("level");
        for (int level = 0; level < 8; ++level)
            QTest::addRow("%s", rows[level].box) << level;
    }

    void slotsAreConnectedByName()
    {
        QFETCH(int, level);
        // The first slider change is only shown, so the check box below is the first thing to send
        // an image.
        Slider(level)->setValue(1234);
        QCOMPARE(Spin(level)->value(), 1200);

        QTest::mouseClick(ColorButton(level), Qt::LeftButton);
        QCOMPARE(editor->ColorTargetLevel(), level);
        QVERIFY(editor->ColorDialog()->isVisible());

        const int updates = Updates();
        Box(level)->setChecked(true);
        QCOMPARE(Updates(), updates + 1);
        QCOMPARE(editor->CurrentLevel(), level);
        QCOMPARE(int(MouseImage().currentDpiLevel), level);

        FillCountBox();
        // Qt reports an index change only if the index really changes, and FillCountBox() leaves 0
        // selected. Moving to a neighbour silently first makes the next call a real change for
        // each level: level 0 goes 0, 1, 0 and level 7 goes 0, 0, 7.
        editor->BlockLevelCountSignals(true);
        CountBox()->setCurrentIndex((level + 1) % 8);
        editor->BlockLevelCountSignals(false);
        CountBox()->setCurrentIndex(level);
        // The level made current above equals the new index, so it still lies within the count and
        // no rows are traded; only the count is left to check.
        QCOMPARE(int(MouseImage().dpiLevelCount), level + 1);
    }

    // --- the rows

    void firstSliderChangeIsShownTheNextSent()
    {
        DragSliderTo(3, 1234);
        QCOMPARE(Spin(3)->value(), 1200);
        // Snapping changes the number shown, not the slider: the handle stays at 1234 while the
        // spin box reads 1200.
        QCOMPARE(Slider(3)->value(), 1234);
        QCOMPARE(Updates(), 0);
        QVERIFY(editor->ValueChangeArmed());

        // The next change, on another row, goes to that row's level.
        const FlashDataMap before = MouseImage();
        DragSliderTo(5, 1500);
        // Comparing the whole image also proves that row 3's 1200 was not sent along with this
        // change. The code counts 50-DPI steps from zero, so 1500 becomes 29, the same for both
        // axes.
        FlashDataMap expected = before;
        expected.dpiLevels[5].xCode = expected.dpiLevels[5].yCode = 1500 / 50 - 1;
        expected.dpiLevels[5].rangeBits = 0;
        QCOMPARE(Bytes(MouseImage()), Bytes(expected));
        QCOMPARE(Spin(5)->value(), 1500);
    }

    // Inside a range the value moves onto that range's step, 50 up to 1000 and 100 from 1100 on.
    // 1050 lies between the ranges and moves to 1100, the start of the second. Values outside
    // both, 75 and 2500, stay as they are.
    void snapping_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("pageStep"); // 7: left as it was
        QTest::newRow("in range 2") << 1234 << 1200 << 100;
        QTest::newRow("in the gap") << 1050 << 1100 << 100;
        QTest::newRow("in range 1") << 620 << 600 << 50;
        QTest::newRow("below every range") << 75 << 75 << 7;
        QTest::newRow("above every range") << 2500 << 2500 << 7;
    }

    void snapping()
    {
        QFETCH(int, value);
        QFETCH(int, shown);
        QFETCH(int, pageStep);
        QSignalSpy added(PostMsg::GetInstance(), &PostMsg::SigAddSensor);
        // Uses up the first change, which is shown but not sent, so that the drag below reaches
        // the mouse.
        editor->SetSliderValue(60, 2); // arms
        // 7 is the step of neither range, so it tells a page step that was left alone from one
        // that was set to 50 or 100.
        Slider(2)->setPageStep(7);

        DragSliderTo(2, value);

        QCOMPARE(Slider(2)->value(), value);
        QCOMPARE(Spin(2)->value(), shown);
        QCOMPARE(Slider(2)->pageStep(), pageStep);
        const DpiLevel level = MouseImage().dpiLevels[2];
        // The division drops the remainder: 75 / 50 - 1 gives code 0, while 1200 gives 23 and 2500
        // gives 49.
        QCOMPARE(QVector<int>({level.xCode, level.rangeBits}), QVector<int>({shown / 50 - 1, 0}));
        QCOMPARE(added.count(), 0);
    }

    // Offline, nothing reaches the mouse and the row shows what it showed
    // before, as after a refusal.
    void offlineSliderGoesBack()
    {
        // These values are only put on screen. The 1600 expected below is therefore what the row
        // showed before the drag, not something read back from the mouse.
        SetRowValues({400, 800, 1600});
        editor->SetSliderValue(60, 0); // arms
        const QByteArray flash = SimWorldScope::Flash(mouseId);
        QVERIFY(editor.Mouse().SetMousePower(false));
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        DragSliderTo(2, 1234);

        QCOMPARE(Spin(2)->value(), 1600);
        QCOMPARE(Slider(2)->value(), 1600);
        // The value is put back without leaving the slider disabled or its signals blocked;
        // otherwise the next drag would do nothing.
        QVERIFY(Slider(2)->isEnabled() && !Slider(2)->signalsBlocked());
        QCOMPARE(notices.count(), 1);
        QCOMPARE(SimWorldScope::Flash(mouseId), flash);
        // A failed send does not disarm, so the next change does not count as a first one again.
        QVERIFY(editor->ValueChangeArmed());
    }

    void refusedSliderValueIsTakenBack()
    {
        SetRowValues({400, 800, 1600});
        editor->SetSliderValue(60, 0); // arms
        const QByteArray flash = SimWorldScope::Flash(mouseId);
        // Set right before the drag because it hits whichever image is sent next; an earlier send
        // would use it up.
        QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
        // Besides keeping the expected warning out of the output, this fails the test if the
        // warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");

        DragSliderTo(2, 1900);

        QCOMPARE(SimWorldScope::Flash(mouseId), flash);
        QCOMPARE(Spin(2)->value(), 1600);
        QCOMPARE(Slider(2)->value(), 1600);
        QVERIFY(!Slider(2)->signalsBlocked());
    }

    void busySettingsShowButSendNothing()
    {
        // Armed, so that the busy flag is the only thing left that can hold the image back.
        editor->SetSliderValue(60, 1); // arms
        const ScopedFlag busy(settingsBusy);
        DragSliderTo(1, 1700);
        QCOMPARE(Spin(1)->value(), 1700);
        QCOMPARE(Updates(), 0);
    }

    void levelBoxes_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("refused"); // the library refuses the image once
        QTest::newRow("online") << true << false;
        QTest::newRow("offline") << false << false;
        QTest::newRow("image refused") << true << true;
    }

    // Checked, a box makes its level current; unchecked, it sends nothing.
    // Offline (the writer raises the notice) or refused, the box the page
    // showed is checked again and its level stays current.
    void levelBoxes()
    {
        QFETCH(bool, online);
        QFETCH(bool, refused);
        const int before = MouseImage().currentDpiLevel;
        // Three further on, wrapping at eight, so the box to check differs from the current one
        // whatever level the mouse starts with: 0 gives 3, and 6 gives 1.
        const int level = (before + 3) % 8;
        {
            // Brings the editor in line with the mouse's level without a write, so there is a
            // known box and level to go back to.
            const ScopedFlag filling(sensorPageUpdating);
            editor->SelectLevelButton(before);
            editor->SetCurrentLevel(before);
        }
        QVERIFY(editor.Mouse().SetMousePower(online));
        if (refused) {
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        }
        // Created after the power switch, so it counts only the notices raised by the box.
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        Box(level)->setChecked(true);

        const bool taken = online && !refused;
        QCOMPARE(Box(level)->isChecked(), taken);
        QCOMPARE(Box(before)->isChecked(), !taken);
        QCOMPARE(editor->CurrentLevel(), taken ? level : before);
        QCOMPARE(int(MouseImage().currentDpiLevel), taken ? level : before);
        QCOMPARE(notices.count(), online ? 0 : 1);
        if (!taken)
            return;

        HidSim_ClearCalls();
        // The boxes exclude each other, so this one check toggles two boxes. If the box being
        // unchecked also sent its level, the count would be 2.
        Box((level + 1) % 8)->setChecked(true);
        QVERIFY(!Box(level)->isChecked());
        QCOMPARE(Updates(), 1); // the new box only: the old one unchecked sends nothing
    }

    void colorFromTheDialog_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("refused"); // the library refuses the image once
        QTest::newRow("online") << true << false;
        QTest::newRow("offline") << false << false;
        QTest::newRow("image refused") << true << true;
    }

    // The chosen colour is stored as "#rrggbb" and painted flat; offline
    // (the writer raises the notice) or refused, the level keeps its colour.
    void colorFromTheDialog()
    {
        QFETCH(bool, online);
        QFETCH(bool, refused);
        // The click sets the level that the dialog's colour will go to; the dialog itself does not
        // say which row opened it.
        QTest::mouseClick(ColorButton(4), Qt::LeftButton);
        const DpiLevel before = MouseImage().dpiLevels[4];
        QVERIFY(editor.Mouse().SetMousePower(online));
        if (refused) {
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        }
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        // Stands in for the user confirming a colour, without driving the dialog's own controls.
        emit editor->ColorDialog()->colorSelected(QColor(10, 200, 255));

        const bool taken = online && !refused;
        // 10, 200 and 255 are 0a, c8 and ff in hexadecimal.
        const QString shown = taken ? QStringLiteral("#0ac8ff") : presetColors[4];
        QCOMPARE(editor->LevelColor(4), shown);
        QVERIFY(ButtonPainted(4, shown));
        QVERIFY(!ColorButton(4)->styleSheet().contains("url("));
        const DpiLevel level = MouseImage().dpiLevels[4];
        // If the change was not taken, the record is compared with its own earlier bytes and not
        // with the preset colour, since what the page shows and what the mouse holds need not
        // agree here.
        const QVector<int> expected = taken ? QVector<int>({10, 200, 255})
                                            : QVector<int>({before.red, before.green, before.blue});
        QCOMPARE(QVector<int>({level.red, level.green, level.blue}), expected);
        QCOMPARE(notices.count(), online ? 0 : 1);
        if (!taken)
            return;

        // Opened again, on this row or another, the dialog shows the row's
        // own colour, not the one picked last.
        editor->ColorDialog()->reject();
        QTest::mouseClick(ColorButton(4), Qt::LeftButton);
        QCOMPARE(editor->ColorDialog()->currentColor(), QColor(10, 200, 255));
        QTest::mouseClick(ColorButton(2), Qt::LeftButton);
        QCOMPARE(editor->ColorDialog()->currentColor(), QColor(editor->LevelColor(2)));
        QVERIFY(editor->ColorDialog()->currentColor() != QColor(10, 200, 255));
    }

    void showLevelCount()
    {
        // The argument is the index of the last row to show, not a count: 3 leaves the four rows 0
        // to 3.
        editor->ShowLevelCount(3);
        for (int level = 0; level < 8; ++level) {
            for (QWidget *widget : {static_cast<QWidget *>(Box(level)), static_cast<QWidget *>(Slider(level)),
                                    static_cast<QWidget *>(Spin(level)), static_cast<QWidget *>(ColorButton(level))})
                QCOMPARE(widget->isVisible(), level <= 3);
        }
        // 8 and -1 name no row and are ignored, so the rows stay as the last valid call left them.
        editor->ShowLevelCount(8);
        editor->ShowLevelCount(-1);
        for (int level = 0; level < 8; ++level)
            QCOMPARE(Slider(level)->isVisible(), level <= 3);
        QVERIFY(W<QLabel>("label")->isVisible() && CountBox()->isVisible());
    }

    void selectLevel_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("level");
        QTest::newRow("online") << true << 2;
        QTest::newRow("offline") << false << 2;
        // No row to check: the online check and the disarming all the same.
        QTest::newRow("level 9, online") << true << 9;
        QTest::newRow("level 9, offline") << false << 9;
    }

    void selectLevel()
    {
        QFETCH(bool, online);
        QFETCH(int, level);
        // Armed beforehand, so that the disarming below can be seen.
        editor->SetSliderValue(60, 0); // arms
        const FlashDataMap before = MouseImage();
        QVERIFY(editor.Mouse().SetMousePower(online));
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        editor->SelectLevel(level);

        QCOMPARE(notices.count(), online ? 0 : 1);
        for (int row = 0; row < 8; ++row)
            QCOMPARE(Box(row)->isChecked(), online && row == level);
        QCOMPARE(editor->ValueChangeArmed(), !online);
        // Only an existing row chosen online reaches the mouse; level 9 leaves the stored level as
        // it was, even online.
        QCOMPARE(int(MouseImage().currentDpiLevel), online && level < 8 ? level : int(before.currentDpiLevel));
        if (!online)
            return;
        const QByteArray flash = SimWorldScope::Flash(mouseId);
        // Being disarmed, the slider treats this as a first change again: 1500 is shown and the
        // flash stays the same.
        DragSliderTo(2, 1500); // shown only
        QCOMPARE(Spin(2)->value(), 1500);
        QCOMPARE(SimWorldScope::Flash(mouseId), flash);
    }

    // The fixed colours go on the buttons only; the level colours stay.
    void fixedColors()
    {
        const QStringList fixed = {"#ff0000", "#00ffff", "#00ff00", "#ffffff",
                                   "#00ffff", "#ff557d", "#ff00ff", "#00ffff"};
        editor->ApplyFixedColors();
        for (int level = 0; level < 8; ++level) {
            QVERIFY2(ButtonPainted(level, fixed[level]), qPrintable(ColorButton(level)->styleSheet()));
            QCOMPARE(editor->LevelColor(level), presetColors[level]);
        }
        QCOMPARE(Updates(), 0);

        // The level colours come back when the owner paints them.
        editor->UpdateColorButtons();
        for (int level = 0; level < 8; ++level)
            QVERIFY(ButtonPainted(level, presetColors[level]));
    }

    // --- while the page fills the editor

    // The count box, the check boxes and the colour neither write nor warn,
    // and the count trades and hides no row.
    void fillingWritesNoChoice_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }

    void fillingWritesNoChoice()
    {
        QFETCH(bool, online);
        FillCountBox();
        // Starts at index 3 so that choosing 0 below is a real change that runs the slot;
        // FillCountBox() alone would already leave 0 selected.
        editor->BlockLevelCountSignals(true);
        CountBox()->setCurrentIndex(3);
        editor->BlockLevelCountSignals(false);
        SetRowValues({400, 800});
        QTest::mouseClick(ColorButton(5), Qt::LeftButton);
        const QByteArray flash = SimWorldScope::Flash(mouseId);
        QVERIFY(editor.Mouse().SetMousePower(online));
        HidSim_ClearCalls();
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        {
            const ScopedFlag filling(sensorPageUpdating);
            // Outside of filling this choice would trade rows, because level 1 is current and only
            // row 0 would remain; see oneLevelTradesTheCurrentRowIn().
            CountBox()->setCurrentIndex(0);
            Box(3)->setChecked(true);
            emit editor->ColorDialog()->colorSelected(QColor(10, 200, 255));
        }
        QCOMPARE(Updates(), 0);
        QCOMPARE(notices.count(), 0);
        QCOMPARE(SimWorldScope::Flash(mouseId), flash);
        QCOMPARE(CountBox()->currentIndex(), 0);
        QCOMPARE(QVector<int>({Spin(0)->value(), Spin(1)->value()}), QVector<int>({400, 800}));
        QCOMPARE(editor->LevelColor(0), presetColors[0]);
        QCOMPARE(editor->LevelCount(), 1);
        QCOMPARE(editor->PreviousLevel(), 0);
        for (int level = 0; level < 8; ++level)
            QVERIFY(Slider(level)->isVisible());
        // Checking box 3 above did not make level 3 current: while the page fills, a box shows a
        // state and makes no choice.
        QCOMPARE(editor->CurrentLevel(), 1);
        // The colour is shown, only not sent.
        QCOMPARE(editor->LevelColor(5), QStringLiteral("#0ac8ff"));
        QVERIFY(ButtonPainted(5, "#0ac8ff"));
    }

    // A slider change is snapped and shown; past the first one it is sent.
    void fillingSliderIsSentOnceArmed()
    {
        {
            const ScopedFlag filling(sensorPageUpdating);
            DragSliderTo(4, 1234);
            QCOMPARE(Spin(4)->value(), 1200);
            QCOMPARE(Updates(), 0);

            // 1650 lies midway between 1600 and 1700 and goes down to 1600, which is sent as code
            // 31.
            DragSliderTo(4, 1650);
        }
        QCOMPARE(Spin(4)->value(), 1600);
        QCOMPARE(Updates(), 1);
        const DpiLevel level = MouseImage().dpiLevels[4];
        QCOMPARE(QVector<int>({level.xCode, level.rangeBits}), QVector<int>({1600 / 50 - 1, 0}));
    }

    // --- the level count

    // Right after construction level 1 is current: one active level trades
    // rows 0 and 1.
    void oneLevelTradesTheCurrentRowIn()
    {
        FillCountBox();
        SetRowValues({400, 800});
        FlashDataMap expected = MouseImage();
        // The current level's record moves into the row that stays active and that row's record
        // takes its place, so neither is lost. The mouse then continues on level 0 with the values
        // it had on level 1.
        std::swap(expected.dpiLevels[0], expected.dpiLevels[1]);
        expected.currentDpiLevel = 0;
        expected.dpiLevelCount = 1;

        // Called directly because the box already shows index 0, and choosing it again would emit
        // no signal.
        editor->on_ChooseEvent_currentIndexChanged(0);

        QCOMPARE(Bytes(MouseImage()), Bytes(expected));
        // The program's own copy of the image must match the mouse, or the next write would start
        // from outdated records.
        QCOMPARE(Bytes(DeviceImageCopy()), Bytes(expected));
        // Made current, traded, then the count sent once more.
        QCOMPARE(Updates(), 3);
        QVERIFY(Box(0)->isChecked());
        QCOMPARE(QVector<int>({Slider(0)->value(), Spin(0)->value(), Slider(1)->value(), Spin(1)->value()}),
                 QVector<int>({800, 800, 400, 400}));
        QCOMPARE(editor->LevelColor(0), presetColors[1]);
        QCOMPARE(editor->LevelColor(1), presetColors[0]);
        QVERIFY(ButtonPainted(0, presetColors[1]) && ButtonPainted(1, presetColors[0]));
        QCOMPARE(editor->CurrentLevel(), 0);
        // Remembers the level that was current before the trade; it was 0 after construction.
        QCOMPARE(editor->PreviousLevel(), 1);
        QCOMPARE(editor->LevelCount(), 1);
        QVERIFY(!editor->ValueChangeArmed()); // the trade ran no slider slot
        for (int level = 0; level < 8; ++level)
            QCOMPARE(Box(level)->isVisible(), level == 0);
    }

    void countAtOrAboveTheCurrentLevelTradesNothing_data()
    {
        QTest::addColumn<int>("index");
        // The limit case: index 1 equals the current level, whose row stays visible, so nothing
        // needs to be traded.
        QTest::newRow("two levels") << 1;
        QTest::newRow("five levels") << 4;
        QTest::newRow("eight levels") << 7;
    }

    void countAtOrAboveTheCurrentLevelTradesNothing()
    {
        QFETCH(int, index);
        FillCountBox();
        SetRowValues({400, 800});
        FlashDataMap expected = MouseImage();
        // The count byte is the only difference expected in the whole image, and one send must do
        // it.
        expected.dpiLevelCount = index + 1;

        CountBox()->setCurrentIndex(index);

        QCOMPARE(Bytes(MouseImage()), Bytes(expected));
        QCOMPARE(Updates(), 1);
        QCOMPARE(QVector<int>({Spin(0)->value(), Spin(1)->value()}), QVector<int>({400, 800}));
        QCOMPARE(editor->LevelColor(1), presetColors[1]);
        for (int level = 0; level < 8; ++level)
            QCOMPARE(Slider(level)->isVisible(), level <= index);
    }

    // Offline the level's writer raises the notice and stops the change:
    // rows, boxes and count as the page showed them, nothing sent.
    void offlineCountPutsTheRowsBack()
    {
        ShowEightLevels();
        const QByteArray flash = SimWorldScope::Flash(mouseId);
        QVERIFY(editor.Mouse().SetMousePower(false));
        QSignalSpy notices(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        CountBox()->setCurrentIndex(0);

        // One notice for the whole choice: the change stops at its first step and does not try the
        // trade or the count as well.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(SimWorldScope::Flash(mouseId), flash);
        ExpectEightLevelsShown();
    }

    // The level is taken, then the exchange of the two records is refused:
    // rows, boxes and count go back on screen, level and records in the mouse.
    void refusedTradePutsTheLevelBack()
    {
        ShowEightLevels();
        // Taken before the choice, because the level is written first and then has to be written
        // back; the final image must not show that step.
        const FlashDataMap before = MouseImage();
        // Checking box 0 is the step that sends the new level. Qt runs slots in the order they
        // were connected, and the editor connected its own first, so the level goes out before
        // this makes the next image, the exchange, fail.
        const QMetaObject::Connection failSwap =
            connect(Box(0), &QCheckBox::toggled, [] { HidSim_FailNext("ProtocolDataUpdate", 1); });
        QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");

        CountBox()->setCurrentIndex(0);
        // The connection would otherwise make a further image fail at each later toggle of the
        // box.
        disconnect(failSwap);

        QCOMPARE(Bytes(MouseImage()), Bytes(before));
        QCOMPARE(Bytes(DeviceImageCopy()), Bytes(before));
        ExpectEightLevelsShown();
    }

    // A current level or a count index outside the eight rows: nothing but
    // the count byte of a real count is written, no row or record is traded.
    void levelsOutsideTheRows_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count"); // written; 0: nothing
        // Level 9 lies above index 2, which would call for a trade, but it has no row to trade.
        // The count is still a real one, so 3 is written.
        QTest::newRow("current level 9") << 9 << 2 << 3;
        QTest::newRow("current level -1") << -1 << 0 << 1;
        QTest::newRow("count index 8") << 1 << 8 << 0;
        QTest::newRow("count index -1") << 1 << -1 << 0;
    }

    void levelsOutsideTheRows()
    {
        QFETCH(int, current);
        QFETCH(int, index);
        QFETCH(int, count);
        // All eight rows get a value of their own, up to 10000 in the last row, so a stray access
        // at the edge of the rows would change something visible.
        SetRowValues({400, 800, 1600, 3200, 6400, 9600, 9800, 10000});
        FlashDataMap expected = MouseImage();
        if (count)
            expected.dpiLevelCount = count;
        // Sets the level alone and checks no box, so a checked box afterwards could only come from
        // the slot.
        editor->SetCurrentLevel(current);

        // Called directly because the count box is empty in this test and could not offer an index
        // such as 8.
        editor->on_ChooseEvent_currentIndexChanged(index);

        QCOMPARE(Bytes(MouseImage()), Bytes(expected));
        QCOMPARE(Bytes(DeviceImageCopy()), Bytes(expected));
        QCOMPARE(Updates(), count ? 1 : 0);
        for (int level = 0; level < 8; ++level) {
            QCOMPARE(editor->LevelColor(level), presetColors[level]);
            QVERIFY(!Box(level)->isChecked());
        }
        QCOMPARE(Spin(7)->value(), 10000);
        QCOMPARE(editor->CurrentLevel(), current);
    }

    // A refused count byte: the box and the rows shown go back to the count
    // the page showed.
    void refusedCountPutsTheCountBack()
    {
        ShowEightLevels();
        const FlashDataMap before = MouseImage();
        // Index 4 keeps the current level 1 in range, so there is no trade, and the count is the
        // only image that this refusal can hit.
        QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
        QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");

        CountBox()->setCurrentIndex(4);

        QCOMPARE(Bytes(MouseImage()), Bytes(before));
        QCOMPARE(Bytes(DeviceImageCopy()), Bytes(before));
        ExpectEightLevelsShown();
    }
};

// The test class is declared in this source file, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TestSensorDpiB)
#include "tst_sensordpib.moc"
