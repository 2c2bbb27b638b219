// The sensor page's option frames against the simulated mouse: the byte each
// choice writes, the offline and refused-write paths that put the widget
// back without a second write or announcement, and the frames' own setters.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "ProgramFolder.h"
#include "ReportRateRanges.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"

#include "sensor/MotionSync.h"
#include "sensor/ReportRates.h"
#include "sensor/RippeControl.h"
#include "sensor/SensorLOD.h"
#include "sensor/SensorRate.h"
#include "sensor/SensorRateB.h"
#include "sensor/StraightLine.h"

#include "core/device/DeviceGlobals.h"
#include "core/protocol/DeviceKinds.h"
#include "core/device/PostMsg.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// What is stored here is a code and not the rate or its table index: 1000 Hz is 1 and 125 Hz is 8.
constexpr int reportRateOffset = 0x00;
constexpr int liftOffOffset = 0x05;

using SwitchMaker = std::function<SensorSwitchFrame *()>;

// One switch frame as the shared switch tests need it. The tests pass the row's index through the
// data table and look the rest up here, because a column type must be known to Qt's meta-type
// system.
struct SwitchRow
{
    const char *name;
    // Gives a new frame without a parent, so the caller owns it. The tests put it straight into a
    // unique_ptr.
    SwitchMaker make;
    const char *button;
    int offset;
};

// A row added here goes through every switch test, including both kinds of refusal, with no other
// change.
const SwitchRow switchRows[] = {
    {"RippeControl", [] { return new RippeControl; }, "RippeControl_2", 0x0A},
    {"StraightLine", [] { return new StraightLine; }, "StraightLine_2", 0x09},
    {"MotionSync", [] { return new MotionSync; }, "MotionSync_2", 0x07},
};

// Counts image updates alone. Tests that must show no contact with the mouse at all use
// HidSim_CallCount instead, which takes in other library calls such as the online query.
int Updates()
{
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

// Takes the first argument of each emission in the order sent; no emission gives an empty list.
// Comparing the list checks both the number of announcements and their contents.
QStringList Texts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &arguments : spy)
        texts << arguments.first().toString();
    return texts;
}

// The same for number arguments. The order is kept, so {8000, 2000} also says which rate was
// announced first.
QList<int> Ints(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values << arguments.first().toInt();
    return values;
}

} // namespace

// The tests build their own frames on a mouse opened anew for each data row, then click or choose
// as a user would and compare the flash byte, the widget and the signals sent through PostMsg.
// Three switch frames share one set of tests driven by switchRows; the lift-off list and the rate
// buttons have their own. A refused choice must go back to the value last confirmed, which is
// either the last one the page showed or the last one written.
class TestSensorFrames : public QObject
{
    Q_OBJECT

private:
    // Holds only the mouse, since the frame under test changes from one test to the next. A test's
    // frames are destroyed before cleanup closes it.
    DeviceFrameWorld mouse;

    // The row's number is the data and its name is only the label in the test report.
    static void AddSwitchRows()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(switchRows)); ++i)
            QTest::newRow(switchRows[i].name) << i;
    }

    // The LOD frame with its list as the page leaves it: enabled, index shown.
    static std::unique_ptr<SensorLOD> LodFrame(bool withLod07, int shown)
    {
        auto frame = std::make_unique<SensorLOD>();
        // While this flag is set the frame takes changes as the page's own. It is released on
        // return, so what a test does to the list afterwards counts as the user's choice.
        const ScopedFlag filling(sensorPageUpdating);
        if (withLod07)
            frame->ShowLod07Item();
        frame->SetLodEnabled(true);
        // This is an index into the distances and not a row: 0 is 1mm, 1 is 2mm and 2 is 0.7mm.
        // With the 0.7mm item at the top, index 0 shows as row 1.
        frame->SetLod(shown);
        return frame;
    }

    static QComboBox *List(SensorLOD &frame)
    {
        return frame.findChild<QComboBox *>(QStringLiteral("LOD"));
    }

    // Buttons are found by the rate in their name, so 1000 looks for Button1000HZ. A null result
    // is not checked here, so hertz must be one of the seven rates.
    static QToolButton *RateButton(SensorRate &frame, int hertz)
    {
        return frame.findChild<QToolButton *>(QStringLiteral("Button%1HZ").arg(hertz));
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
    }

    // Clearing the log comes last, so that several tests can expect a total of 0 calls and not
    // just 0 updates.
    void init()
    {
        QVERIFY(mouse.Open());
        DeviceLinkState::AllowWrites();
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        QVERIFY(mouse.Close());
    }

    // --- switch frames

    void switchWritesItsByte_data()
    {
        AddSwitchRows();
    }

    void switchWritesItsByte()
    {
        QFETCH(int, row);
        const SwitchRow &info = switchRows[row];
        std::unique_ptr<SensorSwitchFrame> frame(info.make());
        QToolButton *button = frame->findChild<QToolButton *>(QString::fromLatin1(info.button));
        QVERIFY(button);
        // A new frame starts unchecked, which makes the first click the one that writes 1 and the
        // second the one that writes 0.
        QVERIFY(!button->isChecked());
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);

        button->click();
        QVERIFY(button->isChecked());
        QCOMPARE(OpenedMouseScope::FlashByte(info.offset), 1);
        button->click();
        QVERIFY(!button->isChecked());
        QCOMPARE(OpenedMouseScope::FlashByte(info.offset), 0);
        // One update per click, and no offline signal with the mouse on.
        QCOMPARE(Updates(), 2);
        QCOMPARE(offline.count(), 0);
    }

    void refusedSwitchFlipsBack_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("offlineMouse");
        // Three switches times two kinds of refusal gives six rows.
        for (int i = 0; i < int(std::size(switchRows)); ++i) {
            QTest::addRow("%s, mouse offline", switchRows[i].name) << i << true;
            QTest::addRow("%s, image refused", switchRows[i].name) << i << false;
        }
    }

    void refusedSwitchFlipsBack()
    {
        QFETCH(int, row);
        QFETCH(bool, offlineMouse);
        const SwitchRow &info = switchRows[row];
        std::unique_ptr<SensorSwitchFrame> frame(info.make());
        QToolButton *button = frame->findChild<QToolButton *>(QString::fromLatin1(info.button));
        // The byte is read from the flash and not taken as 0, so the later comparison holds
        // whatever the mouse starts with.
        const int before = OpenedMouseScope::FlashByte(info.offset);
        if (offlineMouse) {
            QVERIFY(mouse.Mouse().SetMousePower(false));
        } else {
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        }
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        // A click on a checkable button sends both signals. Watching both shows that the put-back
        // neither clicks nor toggles a second time, which could otherwise start another write.
        QSignalSpy clicks(button, &QToolButton::clicked);
        QSignalSpy toggles(button, &QToolButton::toggled);

        button->click();

        QVERIFY(!button->isChecked());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(toggles.count(), 1); // the user's toggle only; the correction is silent
        QCOMPARE(OpenedMouseScope::FlashByte(info.offset), before);
        QCOMPARE(offline.count(), offlineMouse ? 1 : 0);
        if (offlineMouse) {
            QCOMPARE(offline.first().first().toInt(), 0);
            // An offline mouse is noticed before any image is sent, so there is no update at all.
            // This is not compared for a refused image, where the update is attempted and fails.
            QCOMPARE(Updates(), 0);
        }
    }

    void switchWithoutWritesOnlyToggles_data()
    {
        AddSwitchRows();
    }

    void switchWithoutWritesOnlyToggles()
    {
        QFETCH(int, row);
        const SwitchRow &info = switchRows[row];
        std::unique_ptr<SensorSwitchFrame> frame(info.make());
        QToolButton *button = frame->findChild<QToolButton *>(QString::fromLatin1(info.button));
        {
            const ScopedFlag writesOff(deviceWritesEnabled, false);
            button->click();
            QVERIFY(button->isChecked());
            // With writes off the click changes the button only. The mouse is not even asked
            // whether it is online.
            QCOMPARE(HidSim_CallCount(), 0);
        }

        // Programmatic changes never write.
        frame->SetChecked(true);
        // Writes are allowed again in this part, so the silence comes from SetChecked itself. The
        // step to false makes the next true a real change; the call before it repeats a state the
        // button already has.
        frame->SetChecked(false);
        frame->SetChecked(true);
        QVERIFY(button->isChecked());
        QCOMPARE(HidSim_CallCount(), 0);
    }

    void switchTextsAndTipsIcon_data()
    {
        AddSwitchRows();
    }

    void switchTextsAndTipsIcon()
    {
        QFETCH(int, row);
        const SwitchRow &info = switchRows[row];
        std::unique_ptr<SensorSwitchFrame> frame(info.make());
        QLabel *title = frame->findChild<QLabel *>(QStringLiteral("label"));
        QLabel *tips = frame->findChild<QLabel *>(QStringLiteral("label_2"));
        frame->SetTips(QStringLiteral("Explanation"));
        QCOMPARE(tips->toolTip(), QStringLiteral("Explanation"));
        // The icon follows the text, short or long; the frame holds both.
        for (const QString &text : {QStringLiteral("Title"), QStringLiteral("Синхронизация движения")}) {
            // The same frame gets the short title and then the long one, so the icon has to move
            // along with the text.
            frame->SetTitle(text);
            QCOMPARE(title->text(), text);
            // The end of the text is measured with the label's own font, so the expected position
            // holds for whatever font the system uses. The icon sits 6 pixels past it, at height
            // 3.
            const int textEnd = title->x() + title->fontMetrics().horizontalAdvance(text);
            QCOMPARE(tips->pos(), QPoint(textEnd + 6, 3));
            QVERIFY(frame->rect().contains(tips->geometry()));
        }
    }

    // --- lift-off distance

    void lodChoiceWritesItsCode_data()
    {
        QTest::addColumn<bool>("withLod07");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // The code goes with the distance and not with the row: 2mm is row 1 in the short list and
        // row 2 in the long one, and writes 2 from both. 0.7mm is row 0 but writes 3.
        QTest::newRow("two items, 2mm") << false << 1 << 2 << "2mm";
        QTest::newRow("three items, 0.7mm") << true << 0 << 3 << "0.7mm";
        QTest::newRow("three items, 2mm") << true << 2 << 2 << "2mm";
    }

    void lodChoiceWritesItsCode()
    {
        QFETCH(bool, withLod07);
        QFETCH(int, row);
        QFETCH(int, code);
        QFETCH(QString, text);
        std::unique_ptr<SensorLOD> frame = LodFrame(withLod07, 0);
        // Building and filling the frame must not have touched the mouse, otherwise the byte below
        // could come from there.
        QCOMPARE(HidSim_CallCount(), 0);
        QSignalSpy announced(PostMsg::GetInstance(), &PostMsg::SigAddLOD);

        List(*frame)->setCurrentIndex(row);

        QCOMPARE(OpenedMouseScope::FlashByte(liftOffOffset), code);
        QCOMPARE(Texts(announced), QStringList{text});
        // Confirmed: a refused choice now returns here.
        QVERIFY(mouse.Mouse().SetMousePower(false));
        // Either way this is the 1mm row, which differs from the choice just written, so the
        // change is a real one. That it goes back to that choice shows that a successful write
        // becomes the new value to return to.
        List(*frame)->setCurrentIndex(withLod07 ? 1 : 0);
        QCOMPARE(List(*frame)->currentText(), text);
    }

    void refusedLodChoiceGoesBack()
    {
        // Index 0 in the long list is row 1, 1mm. Row 2 chosen below is 2mm.
        std::unique_ptr<SensorLOD> frame = LodFrame(true, 0);
        QCOMPARE(List(*frame)->currentText(), QStringLiteral("1mm"));
        const int before = OpenedMouseScope::FlashByte(liftOffOffset);
        QVERIFY(mouse.Mouse().SetMousePower(false));
        HidSim_ClearCalls();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QSignalSpy announced(PostMsg::GetInstance(), &PostMsg::SigAddLOD);
        QSignalSpy changes(List(*frame), QOverload<int>::of(&QComboBox::currentIndexChanged));

        List(*frame)->setCurrentIndex(2);

        QCOMPARE(List(*frame)->currentText(), QStringLiteral("1mm"));
        // The list reports the user's change and not the return, so listeners do not see a second
        // choice.
        QCOMPARE(changes.count(), 1);
        // The distance is announced only once it is written, so a refused one leaves other
        // listeners with the old text.
        QCOMPARE(announced.count(), 0);
        QCOMPARE(offline.count(), 1);
        QCOMPARE(offline.first().first().toInt(), 0);
        QCOMPARE(Updates(), 0);
        QCOMPARE(OpenedMouseScope::FlashByte(liftOffOffset), before);
    }

    void lodWithoutWritesOrWhileFillingWritesNothing()
    {
        std::unique_ptr<SensorLOD> frame = LodFrame(false, 0);
        QSignalSpy announced(PostMsg::GetInstance(), &PostMsg::SigAddLOD);
        {
            const ScopedFlag writesOff(deviceWritesEnabled, false);
            // The two blocks go from row 0 to 1 and back to 0, so each is a real change. Each has
            // a different block in force, first the global switch and then the page's flag.
            List(*frame)->setCurrentIndex(1);
        }
        {
            const ScopedFlag filling(sensorPageUpdating);
            List(*frame)->setCurrentIndex(0);
        }
        QCOMPARE(HidSim_CallCount(), 0);
        QCOMPARE(announced.count(), 0);
    }

    void setLod_data()
    {
        // Index 2 in the short list has no row: the list falls to -1 while the announcement
        // repeats 2mm, the distance shown before. An index that stands for no distance, such as 5,
        // leaves the row alone and announces nothing.
        QTest::addColumn<bool>("withLod07");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("announced");
        QTest::newRow("two items, 1mm") << false << 0 << 0 << QStringList{"1mm"};
        QTest::newRow("two items, 2mm") << false << 1 << 1 << QStringList{"2mm"};
        QTest::newRow("two items, 0.7mm has no row") << false << 2 << -1 << QStringList{"2mm"};
        QTest::newRow("three items, 0.7mm") << true << 2 << 0 << QStringList{"0.7mm"};
        QTest::newRow("three items, 1mm") << true << 0 << 1 << QStringList{"1mm"};
        QTest::newRow("three items, 2mm") << true << 1 << 2 << QStringList{"2mm"};
        QTest::newRow("three items, unknown index") << true << 5 << 2 << QStringList();
    }

    void setLod()
    {
        QFETCH(bool, withLod07);
        QFETCH(int, index);
        QFETCH(int, row);
        QFETCH(QStringList, announced);
        // Every row starts from index 1, 2mm. That first announcement is sent before the spy
        // exists and is not counted. In the row that sets 2mm again the text is still announced,
        // so it does not depend on the list changing.
        std::unique_ptr<SensorLOD> frame = LodFrame(withLod07, 1);
        QSignalSpy spy(PostMsg::GetInstance(), &PostMsg::SigAddLOD);
        {
            const ScopedFlag filling(sensorPageUpdating);
            frame->SetLod(index);
        }
        QCOMPARE(List(*frame)->currentIndex(), row);
        QCOMPARE(Texts(spy), announced);
        QCOMPARE(HidSim_CallCount(), 0);
    }

    // An index no row shows: a refused choice stays on the row just chosen.
    void refusedChoiceAfterUnknownIndexStays()
    {
        std::unique_ptr<SensorLOD> frame = LodFrame(true, 0);
        {
            const ScopedFlag filling(sensorPageUpdating);
            // The list stays on 1mm, but the frame no longer holds a distance to return to. That
            // is why the 0.7mm chosen next remains, although the mouse is offline.
            frame->SetLod(5);
        }
        QVERIFY(mouse.Mouse().SetMousePower(false));
        List(*frame)->setCurrentIndex(0);
        QCOMPARE(List(*frame)->currentText(), QStringLiteral("0.7mm"));
    }

    // Before the page first shows a distance, a refused choice returns to 1 mm.
    void refusedChoiceBeforeAnyDistanceShowsFirst()
    {
        // Built directly and not through LodFrame, because no distance may be shown before the
        // choice.
        SensorLOD frame;
        frame.SetLodEnabled(true);
        QVERIFY(mouse.Mouse().SetMousePower(false));
        List(frame)->setCurrentIndex(1);
        QCOMPARE(List(frame)->currentText(), QStringLiteral("1mm"));
    }

    void lod07ItemComesAndGoesOnce()
    {
        std::unique_ptr<SensorLOD> frame = LodFrame(false, 1);
        QComboBox *list = List(*frame);
        QSignalSpy announced(PostMsg::GetInstance(), &PostMsg::SigAddLOD);
        // Hiding an item that is not there changes nothing, and showing it twice adds it once, so
        // the page may call either without looking first.
        frame->HideLod07Item();
        QCOMPARE(list->count(), 2);
        frame->ShowLod07Item();
        frame->ShowLod07Item();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QStringLiteral("0.7mm"));
        // The item goes in at row 0, which moves the selected 2mm from row 1 to row 2. Selection
        // follows the distance, so the text stays the same through all the calls.
        QCOMPARE(list->currentIndex(), 2);
        QCOMPARE(list->currentText(), QStringLiteral("2mm"));
        frame->HideLod07Item();
        frame->HideLod07Item();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentText(), QStringLiteral("2mm"));
        // Changing the rows is no choice: nothing written, nothing announced.
        QCOMPARE(HidSim_CallCount(), 0);
        QCOMPARE(announced.count(), 0);
    }

    void lodTextsAndTipsIcon()
    {
        SensorLOD frame;
        // The list starts disabled, which is why the other tests call SetLodEnabled before
        // choosing.
        QVERIFY(!List(frame)->isEnabled());
        QLabel *title = frame.findChild<QLabel *>(QStringLiteral("label"));
        QLabel *tips = frame.findChild<QLabel *>(QStringLiteral("label_2"));
        frame.SetTitle(QStringLiteral("LOD"));
        frame.SetTips(QStringLiteral("Height"));
        QCOMPARE(title->text(), QStringLiteral("LOD"));
        QCOMPARE(tips->toolTip(), QStringLiteral("Height"));
        // With a short title the icon stands 6 pixels past the end of the text and not past the
        // end of the label.
        QCOMPARE(tips->pos(), QPoint(title->fontMetrics().horizontalAdvance(QStringLiteral("LOD")) + 6, 1));

        // A title longer than its label widens it, the icon after the text.
        frame.SetTitle(QStringLiteral("Высота отрыва от поверхности стола"));
        const int titleEnd = title->fontMetrics().horizontalAdvance(title->text());
        // Checks the sample text itself: if this font made it 151 pixels or less, the widening
        // below would not be tested.
        QVERIFY(titleEnd > 151);
        QCOMPARE(title->width(), titleEnd);
        QCOMPARE(tips->pos(), QPoint(titleEnd + 6, 1));
    }

    // --- report rate

    void rateClickWritesItsCode_data()
    {
        // The codes run in two series. Up to 1000 Hz the code is 1000 divided by the rate, so 250
        // gives 4; above that it is the rate divided by 125, so 4000 gives 32. The last column is
        // 1 for the rates above 1000 Hz.
        QTest::addColumn<int>("hertz");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("fast");
        QTest::newRow("125 Hz") << 125 << 8 << 0;
        QTest::newRow("250 Hz") << 250 << 4 << 0;
        QTest::newRow("500 Hz") << 500 << 2 << 0;
        QTest::newRow("1000 Hz") << 1000 << 1 << 0;
        QTest::newRow("2000 Hz") << 2000 << 16 << 1;
        QTest::newRow("4000 Hz") << 4000 << 32 << 1;
        QTest::newRow("8000 Hz") << 8000 << 64 << 1;
    }

    void rateClickWritesItsCode()
    {
        QFETCH(int, hertz);
        QFETCH(int, code);
        QFETCH(int, fast);
        SensorRate frame;
        // Index 3 is 1000 Hz. It is set before the connections are made, so its own report is not
        // recorded.
        frame.SetRate(3);
        // Both signals go into one list because the order between them matters here, and two
        // separate spies would not show it.
        QList<QPair<QByteArray, int>> emitted;
        const QMetaObject::Connection reports = connect(PostMsg::GetInstance(), &PostMsg::SigAddReport, this,
                                                        [&emitted](int value) { emitted.append({"report", value}); });
        const QMetaObject::Connection hides = connect(PostMsg::GetInstance(), &PostMsg::SigHideModel, this,
                                                      [&emitted](int value) { emitted.append({"hide", value}); });

        RateButton(frame, hertz)->click();
        RateButton(frame, hertz)->click(); // the selected rate again: written again

        // The receiver is the test object, which outlives this function, while the lambdas hold a
        // reference to the local list. Left connected, a later test's signal would write into a
        // list that is gone.
        disconnect(reports);
        disconnect(hides);
        QCOMPARE(OpenedMouseScope::FlashByte(reportRateOffset), code);
        QCOMPARE(Updates(), 2);
        const QList<QPair<QByteArray, int>> once = {{"report", hertz}, {"hide", fast}};
        // Each click gives the rate first and then the hide flag, and the second click repeats the
        // pair. For 8000 Hz that is report 8000, hide 1, twice.
        QCOMPARE(emitted, once + once);
        QVERIFY(RateButton(frame, hertz)->isChecked());
    }

    void refusedRateGoesBack()
    {
        SensorRate frame;
        frame.SetRate(3);
        const int before = OpenedMouseScope::FlashByte(reportRateOffset);
        QVERIFY(mouse.Mouse().SetMousePower(false));
        HidSim_ClearCalls();
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QSignalSpy reports(PostMsg::GetInstance(), &PostMsg::SigAddReport);
        QSignalSpy hides(PostMsg::GetInstance(), &PostMsg::SigHideModel);
        // Watches the button that gets the check back. It must be checked without a click, since a
        // click would start a write of 1000 Hz.
        QSignalSpy clicks(RateButton(frame, 1000), &QToolButton::clicked);

        RateButton(frame, 8000)->click();

        QVERIFY(RateButton(frame, 1000)->isChecked());
        QVERIFY(!RateButton(frame, 8000)->isChecked());
        // The old rate is announced again so that listeners return to it as well. The hide signal
        // belongs to a successful write and is not sent.
        QCOMPARE(Ints(reports), QList<int>{1000});
        QCOMPARE(hides.count(), 0);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(offline.count(), 1);
        QCOMPARE(offline.first().first().toInt(), 0);
        QCOMPARE(Updates(), 0);
        QCOMPARE(OpenedMouseScope::FlashByte(reportRateOffset), before);
    }

    // Before the page first shows a rate, a refused click returns to 125 Hz.
    void refusedRateBeforeAnyRateShowsFirst()
    {
        SensorRate frame;
        QVERIFY(mouse.Mouse().SetMousePower(false));
        QSignalSpy reports(PostMsg::GetInstance(), &PostMsg::SigAddReport);
        // No SetRate comes before this click, so there is no confirmed rate and the first of the
        // table is used.
        RateButton(frame, 500)->click();
        QVERIFY(RateButton(frame, 125)->isChecked());
        QCOMPARE(Ints(reports), QList<int>{125});
    }

    void everyRateHasItsButton_data()
    {
        QTest::addColumn<bool>("secondLayout");
        QTest::newRow("buttons") << false;
        QTest::newRow("second layout's boxes") << true;
    }

    // Each rate form holds one button per rate of the table, named by its
    // rate; SetRate checks the button of the table's index.
    void everyRateHasItsButton()
    {
        QFETCH(bool, secondLayout);
        SensorRate buttons;
        SensorRateB boxes;
        QFrame *frame = secondLayout ? static_cast<QFrame *>(&boxes) : &buttons;
        // Equal numbers together with the lookup below rule out a button without a table entry as
        // well as an entry without a button.
        QCOMPARE(frame->findChildren<QAbstractButton *>().size(), ReportRates::rateCount);
        for (int index = 0; index < ReportRates::rateCount; ++index) {
            const QString name = QStringLiteral("Button%1HZ").arg(ReportRates::rates[index].hertz);
            auto *button = frame->findChild<QAbstractButton *>(name);
            QVERIFY2(button, qPrintable(name));
            // The two classes are called by their own types, since the pointer above is a plain
            // QFrame without SetRate.
            secondLayout ? boxes.SetRate(index) : buttons.SetRate(index);
            QVERIFY(button->isChecked());
        }
    }

    void unknownRateRestoresNothing()
    {
        SensorRate frame;
        // Sets 500 Hz before the spy starts, so no report is expected from here on.
        frame.SetRate(2);
        QSignalSpy reports(PostMsg::GetInstance(), &PostMsg::SigAddReport);
        // An index far past the last rate: no new rate takes it.
        QTest::ignoreMessage(QtWarningMsg, "Report rate index 99 has no button");
        // The checked button stays, but the rate to return to is given up. The refused 250 Hz
        // click below therefore stays checked and nothing is announced, whereas a known rate would
        // have been restored and reported.
        frame.SetRate(99);
        QVERIFY(RateButton(frame, 500)->isChecked());
        QVERIFY(mouse.Mouse().SetMousePower(false));
        RateButton(frame, 250)->click();
        QVERIFY(RateButton(frame, 250)->isChecked());
        QCOMPARE(reports.count(), 0);
    }

    void rateWithoutWritesStaysChecked()
    {
        SensorRate frame;
        frame.SetRate(0);
        const ScopedFlag writesOff(deviceWritesEnabled, false);
        QSignalSpy reports(PostMsg::GetInstance(), &PostMsg::SigAddReport);
        // With writes off there is no attempt and so nothing to take back: the button keeps its
        // check, and the rate is not announced because it was not written.
        RateButton(frame, 4000)->click();
        QVERIFY(RateButton(frame, 4000)->isChecked());
        QCOMPARE(HidSim_CallCount(), 0);
        QCOMPARE(reports.count(), 0);
    }

    void setRateChecksAndAnnounces()
    {
        SensorRate frame;
        QSignalSpy reports(PostMsg::GetInstance(), &PostMsg::SigAddReport);
        QSignalSpy hides(PostMsg::GetInstance(), &PostMsg::SigHideModel);
        // Index 6 is 8000 Hz and index 4 is 2000 Hz. Each call reports its rate, but the hide
        // signal is left out, since it goes with a click that was written.
        frame.SetRate(6);
        frame.SetRate(4);
        QVERIFY(RateButton(frame, 2000)->isChecked());
        QVERIFY(!RateButton(frame, 8000)->isChecked());
        QCOMPARE(Ints(reports), (QList<int>{8000, 2000}));
        QCOMPARE(hides.count(), 0);
        QCOMPARE(HidSim_CallCount(), 0);

        // A hidden rate stays checked; no visible button shows as checked.
        frame.ShowRateRange(0);
        // Range 0 hides the 2000 Hz button without moving the check to another one. Changing the
        // range is thus not a choice of rate and leaves the mouse's setting alone.
        QVERIFY(RateButton(frame, 2000)->isHidden());
        QVERIFY(RateButton(frame, 2000)->isChecked());
    }

    void rateRanges_data() { ReportRateRanges::AddRows(); }

    void rateRanges()
    {
        QFETCH(QList<int>, ranges);
        QFETCH(QList<int>, shown);
        SensorRate frame;
        // The ranges are applied one after another to the same frame, so a wider range has to
        // bring back what a narrower one hid.
        for (int range : ranges)
            frame.ShowRateRange(range);
        // The order matches the three entries of the shown column. The four rates up to 1000 Hz
        // have no column because they must be visible after any of these ranges.
        const int fast[] = {2000, 4000, 8000};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(!RateButton(frame, fast[i])->isHidden(), bool(shown.at(i)));
        for (int hertz : {125, 250, 500, 1000})
            QVERIFY(!RateButton(frame, hertz)->isHidden());
        // Hiding other buttons must not shift this one, so its place is the same for every row.
        QCOMPARE(RateButton(frame, 8000)->pos(), QPoint(600, 51));
    }

    // The fastest rate of every connection a kind byte names has a range,
    // and that range offers exactly the rates up to it.
    void everyConnectionHasItsRange()
    {
        // Covers all 256 values of the byte. The counter is an int because a quint8 would wrap
        // from 255 to 0 and the loop would not end.
        for (int kind = 0; kind <= 0xFF; ++kind) {
            const int fastest = FastestRateOfKind(quint8(kind));
            // A result of 0 means the byte has no rate to test, so it needs no range.
            if (fastest == 0)
                continue;
            const int range = ReportRates::RangeUpTo(fastest);
            // A negative result means that no range ends at this rate. The message names the kind
            // and the rate, because the loop has no data row to tell them.
            QVERIFY2(range >= 0, qPrintable(QStringLiteral("kind %1, %2 Hz").arg(kind).arg(fastest)));
            // A new frame for each kind, so that buttons hidden for one do not affect the next.
            SensorRate frame;
            frame.ShowRateRange(range);
            // Checks both directions for each rate. If the fastest is 2000 Hz, everything up to
            // 2000 must be shown and 4000 and 8000 must be hidden.
            for (const ReportRateCode &rate : ReportRates::rates)
                QCOMPARE(!RateButton(frame, rate.hertz)->isHidden(), rate.hertz <= fastest);
        }
    }
};

// Builds the main function around this class, with the application object the frames need before
// they can be created.
QTEST_MAIN(TestSensorFrames)
#include "tst_sensorframes.moc"
