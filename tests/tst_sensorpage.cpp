// The sensor page against the simulated mouse: construction and languages,
// the refresh from a full image (delivered blocking-queued from another
// thread, as the device link does), the mode-box rules by connection and
// rate, bytes out of range, the defaults, the changes the mouse reports by
// itself and the page's own settings with their refusals.

#include "platform/hidusb/HIDUsb.h"
#include "CoreGlobalsScope.h"
#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "ScratchProgramFolder.h"
#include "SensorLevels.h"
#include "SimCallLog.h"

#include "sensor/Sensor.h"
#include "sensor/SensorDPI.h"

#include "core/device/DeviceGlobals.h"
#include "core/product/DpiConversion.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"
#include "core/product/ProductModels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// Byte positions handed to OpenedMouseScope::FlashByte, so a case checks what reached the mouse's
// flash and not just the image in memory. The rows of settingWritesItsByte pair each one with the
// control that should change it.
constexpr int sensorModeOffset = 0x0E;
constexpr int performanceModeOffset = 0x0C;
constexpr int performanceTimeOffset = 0x0D;

using SensorLevels::LevelDpi;
using SensorLevels::MouseImage;
const auto &levelButtonNames = SensorLevels::buttonNames;
// In the order of the rate codes {8, 4, 2, 1, 16, 32, 64} that fullImageFillsThePage looks up:
// code 16 stands at position 4, so the rate is 2000 Hz. A new rate has to go into both lists at
// the same position, and the page needs a button named after it.
const int rateHertz[] = {125, 250, 500, 1000, 2000, 4000, 8000};

// Runs emit on a thread of its own while the GUI thread serves the
// blocking-queued delivery.
void EmitFromThread(const std::function<void()> &send)
{
    // Atomic because the sending thread sets it while the GUI thread polls it.
    std::atomic<bool> done{false};
    std::thread thread([&] {
        send();
        done = true;
    });
    // A blocking-queued emit holds the sending thread until the GUI thread has run the slot.
    // Joining straight away would leave the two waiting for each other, so events are served until
    // the sender reports that it is through, and the join follows.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    thread.join();
}

// The image is copied into the sender's lambda. As the call returns only after the emit has, the
// page has taken the image by then and a case can check its widgets at once.
void Deliver(const FlashDataMap &image)
{
    EmitFromThread([image] { PostMsg::GetInstance()->EmitSigUpDataLightSensor(image); });
}

// Replaces the selected device record and leaves a page that is already built as it is. The cases
// use this to change the model or the connection under a living page and then see what the next
// refresh makes of it.
void SelectDevice(int driveIndex, int kind)
{
    DeviceAllInfo device;
    device.driveIndex = driveIndex;
    device.deviceKind = quint8(kind);
    DeviceLinkState::Select(device);
}

// The image and the mouse alike.
void SetMouseImage(const std::function<void(FlashDataMap &)> &change)
{
    // The lock is held over both steps, so the bytes sent are the ones just changed. The update
    // lands in the call log like one from the page; a case that counts updates afterwards has to
    // clear the log first, as rateSwitchOnTheMouse does.
    ImageLock lock;
    change(lock.Image());
    ProtocolDataUpdate(&lock.Image());
}

// Counts the image updates logged since the last HidSim_ClearCalls. Zero after a refresh means
// that the page showed the data without writing it back to the mouse.
int Updates()
{
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

} // namespace

// Every case starts from the page that init builds, with the default device selected, writes
// enabled and an empty call log. Data from the device comes in through Deliver or EmitFromThread,
// the user's part is played by clicking or setting the widgets, and the outcome is read from the
// widgets, the signal spies, the flash and the call log. Qt Test runs init and cleanup around each
// data row too, so rows don't see one another's state.
class TestSensorPage : public QObject
{
    Q_OBJECT

private:
    // Build is called again within a case that changes the language or the program folder, so that
    // the checks meet a page constructed under the new conditions.
    DeviceFrameFixture<Sensor> page;

    // These accessors look the widget up on each call and keep no pointer, so they also hold after
    // a case has built the page anew.
    QComboBox *ModeBox() const { return page.Find<QComboBox>("ModelChoose"); }
    QComboBox *TimeBox() const { return page.Find<QComboBox>("PerformanceOpen"); }
    QCheckBox *PerformanceBox() const { return page.Find<QCheckBox>("Performance"); }
    QComboBox *LodBox() const { return page.Find<QComboBox>("LOD"); }
    QToolButton *Switch(const char *name) const { return page.Find<QToolButton>(name); }

    // Tries the buttons from the slowest rate up and returns the first one checked, building the
    // name from the number: 500 gives Button500HZ. Zero means that none is checked and matches no
    // expected rate.
    int CheckedRate() const
    {
        for (int hertz : rateHertz) {
            if (page.Find<QToolButton>(qPrintable(QStringLiteral("Button%1HZ").arg(hertz)))->isChecked())
                return hertz;
        }
        return 0;
    }

    // The corded choice is hidden as a row of the popup list and not removed. The box therefore
    // keeps its three entries, and index 2 stays valid for the page to set even while the user
    // can't pick it. A view of another type counts as not offered.
    bool CordedOffered() const
    {
        auto *view = qobject_cast<QListView *>(ModeBox()->view());
        return view && !view->isRowHidden(2);
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
    }

    void init()
    {
        ProgramFolder::UseBuilt(); // again after a case's scratch folder
        QVERIFY(page.Open());
        SelectDevice(1, 1); // the default world: model Drive2 on its 4K receiver
        page.Build();
        // With writes enabled, a count of zero updates shows that the page chose not to write, and
        // not that writing was switched off. nothingWrittenBeforeWritesAreEnabled covers the other
        // state.
        DeviceLinkState::AllowWrites();
        // Last, so that calls made while opening and building don't enter a case's counts.
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        QVERIFY(page.Close());
    }

    // --- construction and language

    void folderAndLevelIni()
    {
        QVERIFY(QDir(page->SensorPageFolder()).exists());
        QCOMPARE(page->SensorPageFolder(), QDir::homePath() + "/AppData/Local/Veltrane/usersetting/SensorPage");
        // Read before the case has written a Level.ini, which gives level 1. A file that is there
        // but holds no number gives 0 further down, so the two conditions stay distinguishable.
        QCOMPARE(page->ReadLevelIni(), 1);
        QFile file(page->SensorPageFolder() + "/Level.ini");
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two lines, to show that the first one alone counts: the result is 5, with the 7 ignored.
        file.write("5\n7\n");
        file.close();
        QCOMPARE(page->ReadLevelIni(), 5);
        // Opening with WriteOnly empties the file, so the word replaces the earlier numbers and
        // nothing of them can be read.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("five");
        file.close();
        QCOMPARE(page->ReadLevelIni(), 0);
    }

    // Measures where the mode title's text ends from its font and not from a fixed number, so the
    // icon's position can be checked in any language. A title at x 40 with a text 90 wide ends at
    // 130, and the icon belongs at 136. Qt Test takes only void slots without parameters as cases,
    // so this helper is not run as one although it stands among them.
    int ModeTextEnd() const
    {
        const QLabel *title = page.Find<QLabel>("label_11");
        return title->x() + title->fontMetrics().horizontalAdvance(title->text());
    }
    // The checkbox's text follows its indicator.
    int PerformanceTextEnd() const
    {
        const QCheckBox *box = PerformanceBox();
        QStyleOptionButton option;
        // The style needs the option filled from the widget to work out the contents rectangle;
        // its left edge is the distance from the checkbox's own left side to its text.
        option.initFrom(box);
        return box->x() + box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).left()
               + box->fontMetrics().horizontalAdvance(box->text());
    }

    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Simplified Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    void texts()
    {
        QFETCH(int, language);
        // Set before Build, so this case covers a page constructed in the language. Switching the
        // language of a living page is the business of languageSwitchMovesTheTips.
        LanguageState::Use(language);
        page.Build();
        const auto text = [language](const char *key) { return LanguageText(sensorTexts, language, key); };

        QCOMPARE(page.Find<QLabel>("label_5")->text(), text("SensorSetting"));
        QCOMPARE(page.Find<QLabel>("label_11")->text(), text("SensorMode"));
        QCOMPARE(page.Find<QLabel>("label")->toolTip(), text("SensorModeTips"));
        QCOMPARE(PerformanceBox()->text(), text("Performance"));
        QCOMPARE(page.Find<QLabel>("label_2")->toolTip(), text("PerformanceTips"));
        // Several frames have a child called label, so the search starts at the frame. Searched
        // from the page, the same name has to lead to the tip icon beside the mode title, as the
        // tooltip check above expects.
        QCOMPARE(page.Find<QWidget>("frameRate")->findChild<QLabel *>("label")->text(), text("ReportRate"));
        QCOMPARE(page.Find<QWidget>("frameLOD")->findChild<QLabel *>("label")->text(), text("LOD"));
        QCOMPARE(page.Find<QWidget>("frame")->findChild<QLabel *>("label")->text(), text("Ripple"));
        QCOMPARE(page.Find<QWidget>("frame_4")->findChild<QLabel *>("label")->text(), text("Angle"));
        QCOMPARE(page.Find<QWidget>("frame_3")->findChild<QLabel *>("label")->text(), text("MotionSync"));
        QCOMPARE(page.Find<QWidget>("frame_3")->findChild<QLabel *>("label_2")->toolTip(), text("MotionSyncTips"));
        QCOMPARE(page.Find<QWidget>("frameDpi")->findChild<QLabel *>("label")->text(), text("DPISetting"));
        // The comparisons above would also hold if the table and the page were both empty, so the
        // main texts are checked for content as well.
        for (const char *key : {"SensorSetting", "SensorMode", "Performance", "ReportRate", "LOD", "DPISetting"})
            QVERIFY2(!text(key).isEmpty(), key);

        // Keys of the option texts in the order of the box, and the same numbers the image holds
        // as performance time. An index thus stands for a number: entry 2 is 6 and entry 5 is 30,
        // which later cases rely on.
        const QStringList codes = {"1", "3", "6", "12", "18", "30", "60", "90"};
        QCOMPARE(TimeBox()->count(), 8);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(TimeBox()->itemText(i), LanguageText(performanceOptions, language, codes.at(i)));
            QVERIFY(!TimeBox()->itemText(i).isEmpty());
        }
        QCOMPARE(ModeBox()->count(), 3);
        QCOMPARE(ModeBox()->itemText(0), QStringLiteral("LP"));
        QCOMPARE(ModeBox()->itemText(1), QStringLiteral("HP"));
        QCOMPARE(ModeBox()->itemText(2), QStringLiteral("Corded"));
        QCOMPARE(page.Find<QLabel>("label")->pos(), QPoint(ModeTextEnd() + 6, 361));
        QVERIFY(page.Find<QLabel>("label_2")->x() > PerformanceTextEnd());
        QVERIFY(page.Find<QLabel>("label_2")->x() < PerformanceTextEnd() + 12);
        QCOMPARE(page.Find<QLabel>("label_2")->y(), 361);
    }

    void languageSwitchMovesTheTips()
    {
        // Russian first: its longer texts push the icons right; they come
        // back with the shorter ones.
        PostMsg::GetInstance()->EmitSigAllLanguage(2);
        // Emitted on the GUI thread and checked at once, without serving events in between, so the
        // page has to react within the emit. A blocking-queued connection to this signal would
        // deadlock here, as sender and receiver share the thread.
        PostMsg::GetInstance()->EmitSigAllLanguage(1);
        QCOMPARE(page.Find<QLabel>("label")->pos(), QPoint(ModeTextEnd() + 6, 361));
        QVERIFY(page.Find<QLabel>("label_2")->x() > PerformanceTextEnd());
        QVERIFY(page.Find<QLabel>("label_2")->x() < PerformanceTextEnd() + 12);
        PostMsg::GetInstance()->EmitSigAllLanguage(0);
        QCOMPARE(page.Find<QLabel>("label")->pos(), QPoint(ModeTextEnd() + 6, 361));
        QCOMPARE(page.Find<QLabel>("label_11")->text(), LanguageText(sensorTexts, 0, "SensorMode"));
    }

    void performanceCheckEnablesTheTime()
    {
        QVERIFY(!TimeBox()->isEnabled());
        PerformanceBox()->setChecked(true);
        QVERIFY(TimeBox()->isEnabled());
        // Disabled by hand while the checkbox stays checked. If the box is enabled after the style
        // event, the page must have worked the state out again from the checkbox.
        TimeBox()->setEnabled(false);
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(page.get(), &change);
        QVERIFY(TimeBox()->isEnabled());
        PerformanceBox()->setChecked(false);
        QVERIFY(!TimeBox()->isEnabled());
    }

    // --- refresh

    void fullImageFillsThePage()
    {
        const FlashDataMap image = MouseImage();
        // The spies have to exist before the image is delivered, as they record only what is
        // emitted after their construction.
        QSignalSpy dpiShown(PostMsg::GetInstance(), &PostMsg::SigAddSensor);
        QSignalSpy visibility(PostMsg::GetInstance(), &PostMsg::SigtVis);

        Deliver(image);

        QVERIFY(sensorPageRefreshed);
        QVERIFY(!sensorPageUpdating);
        QCOMPARE(sensorModel, QStringLiteral("3950"));
        // Turns the image's code into hertz by position: code 2 is at position 2, which is 500 Hz.
        // The image must hold one of the listed codes.
        QCOMPARE(CheckedRate(), rateHertz[QList<int>({8, 4, 2, 1, 16, 32, 64}).indexOf(image.reportRate)]);
        QCOMPARE(LodBox()->count(), 3); // 3950 offers 0.7 mm
        const QStringList lodTexts = {"", "1mm", "2mm", "0.7mm"};
        QCOMPARE(LodBox()->currentText(), lodTexts.at(image.liftOffDistance));
        QCOMPARE(PerformanceBox()->isChecked(), image.performanceMode != 0);
        QCOMPARE(TimeBox()->isEnabled(), image.performanceMode != 0);
        QCOMPARE(TimeBox()->currentIndex(), QList<int>({1, 3, 6, 12, 18, 30, 60, 90}).indexOf(image.performanceTime));
        QCOMPARE(Switch("RippeControl_2")->isChecked(), image.rippleControl != 0);
        QCOMPARE(Switch("StraightLine_2")->isChecked(), image.straightLine != 0);
        QCOMPARE(Switch("MotionSync_2")->isChecked(), image.motionSync != 0);

        // The choice box is bounded by the model, the strip of level buttons by the mouse. With 7
        // active levels and 6 choices the box stands on its last entry, qMin(7, 6) - 1 = 5, while
        // seven buttons are shown.
        const int levels = 6; // Drive2's DPIMaxGrade
        QCOMPARE(page.Find<QComboBox>("ChooseEvent")->count(), levels);
        // The mouse may hold more active levels than the model offers.
        QCOMPARE(page.Find<QComboBox>("ChooseEvent")->currentIndex(), qMin<int>(image.dpiLevelCount, levels) - 1);
        for (int j = 0; j < 8; ++j)
            QCOMPARE(page.Find<QToolButton>(levelButtonNames[j])->isHidden(), j >= image.dpiLevelCount);
        // Every level on the strip, also one beyond the model's choices.
        for (int j = 0; j < qMax<int>(levels, image.dpiLevelCount); ++j) {
            // The loop runs to the larger of the two counts, so a button hidden for being past the
            // active levels still has to carry its level's value.
            const int dpi = LevelDpi(image, j);
            QVERIFY(dpi > 0);
            QCOMPARE(page.Find<QToolButton>(levelButtonNames[j])->text(), QString::number(dpi));
        }
        const int current = image.currentDpiLevel;
        QVERIFY(page.Find<QToolButton>(levelButtonNames[current])->isChecked());
        const int currentDpi = LevelDpi(image, current);
        QCOMPARE(page.Find<QSpinBox>("spinBoxA")->value(), currentDpi);
        QVERIFY(!dpiShown.isEmpty());
        // The value may be announced more than once while the page fills, and here just the last
        // one has to be the current level's. The defaults case is stricter and checks each
        // announcement.
        QCOMPARE(dpiShown.last().first().toInt(), currentDpi);
        QCOMPARE(page.Find<QSlider>("horizontalSliderC")->maximum(), 30000);
        QCOMPARE(visibility.count(), 1);
        QCOMPARE(Updates(), 0); // showing writes nothing
    }

    void importedImageIsNotAcknowledged()
    {
        // Starts false so that a page setting the mark would be noticed. An imported image fills
        // the page like one from the device, yet must not count as the device's own read having
        // arrived, which is what the mark tells those waiting for it.
        const ScopedFlag notRefreshed(sensorPageRefreshed, false);
        PostMsg::GetInstance()->EmitSigUpDataSensorUIB(MouseImage());
        QVERIFY(!sensorPageRefreshed);
        QCOMPARE(sensorModel, QStringLiteral("3950"));
        QCOMPARE(Updates(), 0);
    }

    void modeBox_data()
    {
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("rateCode");
        QTest::addColumn<int>("shownRate");
        QTest::addColumn<int>("modeIndex");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("cordedOffered");
        // On kind 2 a faster rate in the image is shown as 1000 Hz, and the mode is fixed to
        // corded with the box locked. On the 4K receiver the rate decides: corded and locked at
        // 4000 Hz, the image's own mode and a free box at 1000 Hz.
        QTest::newRow("wired at 2000 Hz") << 1 << 2 << 16 << 1000 << 2 << false << true;
        QTest::newRow("wired at 1000 Hz") << 1 << 3 << 1 << 1000 << 2 << false << true;
        QTest::newRow("wired at 4000 Hz") << 1 << 2 << 32 << 1000 << 2 << false << true;
        QTest::newRow("4K receiver at 4000 Hz") << 1 << 1 << 32 << 4000 << 2 << false << true;
        QTest::newRow("4K receiver at 1000 Hz") << 1 << 1 << 1 << 1000 << 1 << true << false;
        QTest::newRow("1K receiver at 2000 Hz") << 1 << 0 << 16 << 2000 << 1 << true << false;
        // The same receiver and rate as in the 4000 Hz row, but this model has no mode selection.
        // The box is locked at its first entry, whatever mode the image holds.
        QTest::newRow("no mode selection") << 2 << 1 << 32 << 4000 << 0 << false << true;
    }

    void modeBox()
    {
        QFETCH(int, driveIndex);
        QFETCH(int, kind);
        QFETCH(int, rateCode);
        QFETCH(int, shownRate);
        QFETCH(int, modeIndex);
        QFETCH(bool, enabled);
        QFETCH(bool, cordedOffered);
        SelectDevice(driveIndex, kind);
        FlashDataMap image = MouseImage();
        image.reportRate = uint8_t(rateCode);
        // Mode 1 differs from the forced corded entry, 2, and from the first entry, 0, so an
        // expected index of 1 can only have come from the image.
        image.sensorMode = 1;

        Deliver(image);

        QCOMPARE(CheckedRate(), shownRate);
        QCOMPARE(ModeBox()->currentIndex(), modeIndex);
        QCOMPARE(ModeBox()->isEnabled(), enabled);
        QCOMPARE(CordedOffered(), cordedOffered);
        // Holds for the rows with a forced mode or a lowered rate too: what is shown then differs
        // from the image, but the mouse keeps its bytes.
        QCOMPARE(Updates(), 0);
    }

    void compactLayoutKeepsFeatureFrames()
    {
        SelectDevice(2, 3); // Drive3: XIn1 2, sensor 3311 with angle snapping only
        Deliver(MouseImage());
        for (const char *name : {"TitleButton_4", "label_5", "label_11", "ModelChoose", "frameLOD", "Performance",
                                 "PerformanceOpen", "frame", "frame_3"})
            QVERIFY2(page.Find<QWidget>(name)->isHidden(), name);
        QVERIFY(!page.Find<QWidget>("frame_4")->isHidden());
        QVERIFY(!page.Find<QWidget>("frameDpi")->isHidden());
        // The number of choices follows the selected model, although the delivered image still
        // comes from the default mouse with its own level count.
        QCOMPARE(page.Find<QComboBox>("ChooseEvent")->count(), 4);
    }

    void featuresFollowTheSensor()
    {
        Deliver(MouseImage());
        QVERIFY(LodBox()->isEnabled());
        for (const char *name : {"frame", "frame_4", "frame_3", "ModelChoose"})
            QVERIFY2(!page.Find<QWidget>(name)->isHidden(), name);
        // The page is not built again, so the refresh itself has to take the 0.7 mm entry out of a
        // list that had it a moment ago.
        SelectDevice(0, 1); // Drive1: 3395, no 0.7 mm
        Deliver(MouseImage());
        QCOMPARE(LodBox()->count(), 2);
    }

    // The 0.7 mm choice is the sensor data's: whichever sensor its feature
    // line names gets it, on a full image and on a form reset alike.
    void lodChoicesFollowTheSensorData_data()
    {
        // Drive index 1 has the 3950 and index 0 the 3395, so a row combines the sensor named in
        // the file with the sensor selected. A null array leaves the line out altogether, and
        // index -1 is replaced by the total number of models when the case runs.
        QTest::addColumn<QByteArray>("sensors");  // null: no line
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<int>("choices");
        QTest::newRow("named: 3950") << QByteArray("3950") << 1 << 3;
        QTest::newRow("not named: 3395") << QByteArray("3950") << 0 << 2;
        QTest::newRow("given to 3395") << QByteArray("3311,3395") << 0 << 3;
        QTest::newRow("taken from 3950") << QByteArray("3395") << 1 << 2;
        QTest::newRow("no line") << QByteArray() << 1 << 2;
        // An unrecognised device's model, one past the last, names no sensor:
        // the empty name each list contains offers it nothing.
        QTest::newRow("no sensor") << QByteArray("3950") << -1 << 2;
    }

    void lodChoicesFollowTheSensorData()
    {
        QFETCH(QByteArray, sensors);
        QFETCH(int, driveIndex);
        QFETCH(int, choices);
        ScratchProgramFolder folder; // the built one's pictures, a sensor file of its own
        QVERIFY(QFile::link(ProgramFolder::Built() + "/Picture", folder.Path() + "/Picture"));
        QFile header(folder.Path() + "/driver_sensor.h");
        QVERIFY(header.open(QIODevice::WriteOnly));
        // The same in every row and naming all three sensors, so the line written after it is the
        // one thing that decides about the 0.7 mm choice.
        header.write("#define SUPPORT_LOD_CAL\t3311,3395,3950\n");
        if (!sensors.isNull())
            header.write("#define SUPPORT_LOD_07MM\t" + sensors + "\n");
        header.close();
        SelectDevice(driveIndex < 0 ? ProductModels::ModelTotal() : driveIndex, 1);
        // Built again after the folder, the sensor file and the device are in place, because the
        // page from init was constructed with the built folder.
        page.Build();

        Deliver(MouseImage());
        QCOMPARE(LodBox()->count(), choices);
        EmitFromThread([] { PostMsg::GetInstance()->EmitSigFormReset(); });
        QCOMPARE(LodBox()->count(), choices);
        // Where it is offered, 0.7 mm stands first and moves the others down: 1 mm is entry 1 of
        // three but entry 0 of two. The image's byte is therefore not the index; byte 3 means 0.7
        // mm, which is entry 0.
        QCOMPARE(LodBox()->itemText(0) == QStringLiteral("0.7mm"), choices == 3);
    }

    // Bytes from the mouse or a file that no widget can show leave it as it
    // was: far out and just past either end of each range, with the 3950's
    // lift-off list (0.7 mm first) and the 3395's.
    void bytesOutOfRangeLeaveTheWidgets_data()
    {
        QTest::addColumn<int>("driveIndex");
        QTest::addColumn<int>("sensorMode");
        QTest::addColumn<int>("liftOff");
        QTest::addColumn<int>("currentLevel");
        QTest::addColumn<int>("levelCount");
        QTest::addColumn<int>("performanceTime");
        QTest::addColumn<int>("rateCode");
        // Each value lies outside what its widget knows: modes are 0 to 2, lift-off bytes 1 to 3,
        // levels 0 to 7 and level counts 1 to 8. The performance time 45 falls between the choices
        // 30 and 60, and rate code 3 between the codes 2 and 4, so rounding to a neighbour would
        // show.
        QTest::newRow("far out or below, 3950") << 1 << 7 << 0 << 12 << 0 << 45 << 3;
        QTest::newRow("far out or below, 3395") << 0 << 7 << 0 << 12 << 0 << 45 << 3;
        QTest::newRow("just past the top, 3950") << 1 << 3 << 4 << 8 << 9 << 0 << 0;
        QTest::newRow("just past the top, 3395") << 0 << 3 << 4 << 8 << 9 << 0 << 0;
    }

    void bytesOutOfRangeLeaveTheWidgets()
    {
        QFETCH(int, driveIndex);
        QFETCH(int, sensorMode);
        QFETCH(int, liftOff);
        QFETCH(int, currentLevel);
        QFETCH(int, levelCount);
        QFETCH(int, performanceTime);
        QFETCH(int, rateCode);
        SelectDevice(driveIndex, 1);
        // A valid image goes first, to bring the widgets to a known state. The second image is a
        // copy of it with six bytes changed, so any difference afterwards stems from those.
        FlashDataMap good = MouseImage();
        good.performanceTime = 6;
        good.sensorMode = 1;
        good.reportRate = 1;
        good.dpiLevelCount = 2; // fewer than the box offers
        Deliver(good);
        const int modeBefore = ModeBox()->currentIndex();
        const QString lodBefore = LodBox()->currentText();
        const int levelBefore = page.Find<QComboBox>("ChooseEvent")->currentIndex();
        QCOMPARE(levelBefore, 1);
        const int rateBefore = CheckedRate();
        QToolButton *currentButton = page.Find<QToolButton>(levelButtonNames[good.currentDpiLevel]);
        QVERIFY(currentButton->isChecked());

        FlashDataMap bad = good;
        bad.sensorMode = quint8(sensorMode);
        bad.liftOffDistance = quint8(liftOff);
        bad.currentDpiLevel = quint8(currentLevel);
        bad.dpiLevelCount = quint8(levelCount);
        bad.performanceTime = quint8(performanceTime);
        bad.reportRate = quint8(rateCode);
        Deliver(bad);

        // The refresh still counts as complete: a byte that can't be shown is skipped and doesn't
        // stop the rest.
        QVERIFY(sensorPageRefreshed);
        QCOMPARE(ModeBox()->currentIndex(), modeBefore);
        QCOMPARE(LodBox()->currentText(), lodBefore);
        QCOMPARE(page.Find<QComboBox>("ChooseEvent")->currentIndex(), levelBefore);
        // With two active levels the third button is hidden. A count of 9 taken over unchecked
        // would have brought it out.
        QVERIFY(page.Find<QToolButton>(levelButtonNames[good.dpiLevelCount])->isHidden());
        QCOMPARE(TimeBox()->currentIndex(), 2);
        QCOMPARE(CheckedRate(), rateBefore);
        QVERIFY(currentButton->isChecked());
        // The level the slider and the spin box write.
        QCOMPARE(page.Find<SensorDPI>("frameDpi")->CurrentLevel(), int(good.currentDpiLevel));
        QCOMPARE(Updates(), 0);
    }

    void defaults()
    {
        QSignalSpy dpiShown(PostMsg::GetInstance(), &PostMsg::SigAddSensor);
        QSignalSpy performance(PostMsg::GetInstance(), &PostMsg::Sig20KOpen);
        EmitFromThread([] { PostMsg::GetInstance()->EmitSigFormReset(); });

        QCOMPARE(page.Find<QComboBox>("ChooseEvent")->count(), 6);
        // The last of six choices, so the defaults make all the model's levels active.
        QCOMPARE(page.Find<QComboBox>("ChooseEvent")->currentIndex(), 5);
        // The selected second level's value everywhere: its button, the
        // value box, the slider and the summary.
        QToolButton *selected = page.Find<QToolButton>("BrightRedButton");
        QVERIFY(selected->isChecked());
        const int levelDpi = selected->text().toInt();
        QCOMPARE(levelDpi, 800);
        QCOMPARE(page.Find<QSpinBox>("spinBoxA")->value(), levelDpi);
        QCOMPARE(page.Find<QSlider>("horizontalSliderC")->value(), levelDpi);
        QVERIFY(!dpiShown.isEmpty());
        // Each announcement is checked and not just the last, since another level's value sent on
        // the way would appear in the summary for a moment.
        for (const QList<QVariant> &shown : dpiShown)
            QCOMPARE(shown.first().toInt(), levelDpi);
        QCOMPARE(CheckedRate(), 1000);
        QCOMPARE(LodBox()->currentText(), QStringLiteral("1mm"));
        QVERIFY(!PerformanceBox()->isChecked());
        QCOMPARE(performance.last().first().toBool(), false);
        QCOMPARE(TimeBox()->currentIndex(), 2);
        QVERIFY(!TimeBox()->isEnabled());
        QCOMPARE(ModeBox()->currentIndex(), 0);
        QVERIFY(Switch("MotionSync_2")->isChecked());
        QVERIFY(!Switch("StraightLine_2")->isChecked());
        QVERIFY(!Switch("RippeControl_2")->isChecked());
        QVERIFY(!sensorPageUpdating);
        QCOMPARE(Updates(), 0);
    }

    // The fast rates a connection carries are offered, after a full image
    // and after the defaults alike; a kind of no known connection leaves the
    // rate buttons as they were.
    void offeredRatesFollowTheConnection_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("at2000");
        QTest::addColumn<bool>("at4000");
        QTest::addColumn<bool>("at8000");
        QTest::newRow("1K receiver") << 0 << false << false << false;
        QTest::newRow("2K receiver") << 4 << true << false << false;
        QTest::newRow("4K receiver") << 1 << true << true << false;
        QTest::newRow("8K receiver") << 5 << true << true << true;
        QTest::newRow("mouse on its cable") << 2 << false << false << false;
        QTest::newRow("8K mouse on its cable") << 3 << true << true << true;
    }

    void offeredRatesFollowTheConnection()
    {
        QFETCH(int, kind);
        QFETCH(bool, at2000);
        QFETCH(bool, at4000);
        QFETCH(bool, at8000);
        const auto offered = [this] {
            // isHidden tells whether the button itself was hidden. isVisible would also depend on
            // the windows around it being shown.
            return QVector<bool>{!page.Find<QToolButton>("Button2000HZ")->isHidden(),
                                 !page.Find<QToolButton>("Button4000HZ")->isHidden(),
                                 !page.Find<QToolButton>("Button8000HZ")->isHidden()};
        };
        const QVector<bool> expected = {at2000, at4000, at8000};
        // Both ways of refreshing run on the same page. In each pass the known kind sets the
        // buttons, then kind 7 refreshes again and must leave them alone: after the 2K receiver,
        // 2000 Hz stays offered and the two faster rates stay hidden.
        for (const bool defaults : {false, true}) {
            const auto refresh = [defaults] {
                if (defaults)
                    EmitFromThread([] { PostMsg::GetInstance()->EmitSigFormReset(); });
                else
                    Deliver(MouseImage());
            };
            SelectDevice(1, kind);
            refresh();
            QCOMPARE(offered(), expected);
            SelectDevice(1, 7);
            refresh();
            QCOMPARE(offered(), expected);
        }
    }

    // --- what the mouse changes by itself

    void dpiButtonOnTheMouse()
    {
        Deliver(MouseImage());
        HidSim_ClearCalls();
        EmitFromThread([] { PostMsg::GetInstance()->EmitSigUpDataDPI(3); });
        QVERIFY(page.Find<QToolButton>("YellowButton")->isChecked());
        // Writes must be enabled after the level has been shown, so a page that turns them off
        // meanwhile has to turn them on again. The mouse already holds the new level, hence no
        // update goes back.
        QVERIFY(deviceWritesEnabled);
        QCOMPARE(Updates(), 0);
    }

    void rateSwitchOnTheMouse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("fromCode");
        QTest::addColumn<int>("toCode");
        QTest::addColumn<int>("shownRate");
        QTest::addColumn<int>("modeWrites");
        // The one row that writes. At 4000 Hz the page showed corded in place of the stored mode;
        // dropping to 1000 Hz ends that, and the stored mode is sent once. Rising to 4000 Hz or
        // moving among slow rates sends nothing, and an unknown code leaves the button as it was.
        QTest::newRow("4K receiver dropping to 1000 Hz") << 1 << 32 << 1 << 1000 << 1;
        QTest::newRow("4K receiver rising to 4000 Hz") << 1 << 1 << 32 << 4000 << 0;
        QTest::newRow("4K receiver among slow rates") << 1 << 1 << 2 << 500 << 0;
        QTest::newRow("1K receiver") << 0 << 1 << 2 << 500 << 0;
        QTest::newRow("wired") << 2 << 1 << 4 << 250 << 0;
        QTest::newRow("unknown code") << 1 << 1 << 3 << 1000 << 0;
    }

    void rateSwitchOnTheMouse()
    {
        QFETCH(int, kind);
        QFETCH(int, fromCode);
        QFETCH(int, toCode);
        QFETCH(int, shownRate);
        QFETCH(int, modeWrites);
        SelectDevice(1, kind);
        SetMouseImage([fromCode](FlashDataMap &image) {
            image.reportRate = uint8_t(fromCode);
            image.sensorMode = 1;
        });
        Deliver(DeviceImageCopy());
        // The mouse holds its new rate before it reports it, so image and report agree when the
        // page reacts. Both updates made in preparing this are cleared from the log next.
        SetMouseImage([toCode](FlashDataMap &image) { image.reportRate = uint8_t(toCode); });
        HidSim_ClearCalls();

        EmitFromThread([toCode] { PostMsg::GetInstance()->EmitSigUpDataReportRate(toCode); });

        QCOMPARE(CheckedRate(), shownRate);
        QCOMPARE(Updates(), modeWrites);
        // The byte was 1 before as well, so this check shows that the corded index 2 was not what
        // got written. That a write took place at all is shown by the count above it.
        if (modeWrites)
            QCOMPARE(OpenedMouseScope::FlashByte(sensorModeOffset), 1);
    }

    void fastRateChosenOnThePage()
    {
        SetMouseImage([](FlashDataMap &image) {
            image.reportRate = 1;
            image.sensorMode = 0;
        });
        Deliver(DeviceImageCopy());
        QVERIFY(ModeBox()->isEnabled());
        // A fast rate chosen by the user locks the mode box at corded and stores rate code 32 at
        // the image's first byte. Going back to 500 Hz must bring back the stored mode 0, unlock
        // the box and hide the corded row again.
        page.Find<QToolButton>("Button4000HZ")->click();
        QCOMPARE(ModeBox()->currentIndex(), 2);
        QVERIFY(!ModeBox()->isEnabled());
        QCOMPARE(OpenedMouseScope::FlashByte(0x00), 32);
        page.Find<QToolButton>("Button500HZ")->click();
        QCOMPARE(ModeBox()->currentIndex(), 0);
        QVERIFY(ModeBox()->isEnabled());
        QVERIFY(!CordedOffered());
    }

    // --- the page's own settings

    void settingWritesItsByte_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::newRow("sensor mode") << 0 << sensorModeOffset << 1;
        QTest::newRow("performance time") << 1 << performanceTimeOffset << 30;
        QTest::newRow("performance mode") << 2 << performanceModeOffset << 1;
    }

    void settingWritesItsByte()
    {
        QFETCH(int, setting);
        QFETCH(int, offset);
        QFETCH(int, value);
        // Starting values that leave the controls usable: rate code 1 keeps the mode box free on
        // this receiver, and performance mode 1 keeps the time box enabled. Mode 0 and time 6
        // differ from the values the rows expect.
        SetMouseImage([](FlashDataMap &image) {
            image.reportRate = 1;
            image.sensorMode = 0;
            image.performanceMode = 1;
            image.performanceTime = 6;
        });
        Deliver(DeviceImageCopy());
        HidSim_ClearCalls();
        QSignalSpy performance(PostMsg::GetInstance(), &PostMsg::Sig20KOpen);

        if (setting == 0)
            ModeBox()->setCurrentIndex(1);
        else if (setting == 1)
            TimeBox()->setCurrentIndex(5);
        else
            {
            // The first click switches the mode off and the second on again, so it ends at the 1
            // it started from. As the byte alone can't prove a write here, the two announcements
            // are counted too.
            PerformanceBox()->click();
            PerformanceBox()->click();
        }

        QCOMPARE(OpenedMouseScope::FlashByte(offset), value);
        if (setting == 2) {
            QVERIFY(PerformanceBox()->isChecked());
            QCOMPARE(performance.count(), 2);
        }
    }

    void refusedSettingGoesBack_data()
    {
        QTest::addColumn<int>("setting");
        // Each setting is refused in two ways: the mouse is switched off, or the device library
        // turns the image down.
        QTest::addColumn<bool>("offlineMouse");
        for (int setting = 0; setting < 3; ++setting) {
            const char *names[] = {"sensor mode", "performance time", "performance mode"};
            QTest::addRow("%s, mouse offline", names[setting]) << setting << true;
            QTest::addRow("%s, image refused", names[setting]) << setting << false;
        }
    }

    void refusedSettingGoesBack()
    {
        QFETCH(int, setting);
        QFETCH(bool, offlineMouse);
        SetMouseImage([](FlashDataMap &image) {
            image.reportRate = 1;
            image.sensorMode = 0;
            image.performanceMode = 1;
            image.performanceTime = 6;
        });
        Deliver(DeviceImageCopy());
        // Taken after the starting values have been written, so the comparison at the end covers
        // the refused change and nothing else.
        const QByteArray flashBefore = SimWorldScope::Flash(OpenedMouseScope::mouseId);
        if (offlineMouse) {
            QVERIFY(page.Mouse().SetMousePower(false));
        } else {
            // Set up after SetMouseImage, whose own update would otherwise use up the single
            // failure. The warning has to be announced before the change is made, and Qt Test
            // fails the case if it doesn't come.
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        }
        HidSim_ClearCalls();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QSignalSpy performance(PostMsg::GetInstance(), &PostMsg::Sig20KOpen);

        if (setting == 0) {
            QSignalSpy changes(ModeBox(), QOverload<int>::of(&QComboBox::currentIndexChanged));
            ModeBox()->setCurrentIndex(1);
            QCOMPARE(ModeBox()->currentIndex(), 0);
            // One signal for the change made here and none for the way back. A signal on going
            // back would pass through the page's handler as if the user had made a second choice.
            QCOMPARE(changes.count(), 1);
        } else if (setting == 1) {
            QSignalSpy changes(TimeBox(), QOverload<int>::of(&QComboBox::currentIndexChanged));
            TimeBox()->setCurrentIndex(5);
            QCOMPARE(TimeBox()->currentIndex(), 2);
            QCOMPARE(changes.count(), 1);
        } else {
            PerformanceBox()->click();
            QVERIFY(PerformanceBox()->isChecked());
            QVERIFY(TimeBox()->isEnabled());
            // The performance state is announced only for a change that was accepted, so a refused
            // click stays unheard outside the page.
            QCOMPARE(performance.count(), 0);
        }
        // A library that refuses the image is not a mouse gone offline, so that notice belongs to
        // the first way alone.
        QCOMPARE(offline.count(), offlineMouse ? 1 : 0);
        QCOMPARE(SimWorldScope::Flash(OpenedMouseScope::mouseId), flashBefore);
    }

    void nothingWrittenBeforeWritesAreEnabled()
    {
        Deliver(MouseImage());
        const ScopedFlag writesOff(deviceWritesEnabled, false);
        HidSim_ClearCalls();
        // Picks whichever entry is not current, because setting a box to its present index emits
        // nothing and the case would then prove nothing.
        ModeBox()->setCurrentIndex(ModeBox()->currentIndex() == 0 ? 1 : 0);
        TimeBox()->setCurrentIndex(7);
        PerformanceBox()->click();
        // Counts calls of every kind and not just image updates, so with writes disabled the page
        // may not even ask the device library anything.
        QCOMPARE(HidSim_CallCount(), 0);
    }
};

// Supplies a main with a QApplication, which widgets need. The moc output is included after it
// because a class with Q_OBJECT that is declared in a source file has its meta-object code
// compiled along with that file.
QTEST_MAIN(TestSensorPage)
#include "tst_sensorpage.moc"
