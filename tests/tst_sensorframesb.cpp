// The second layouts of the sensor page's option frames (the three switches,
// the lift-off distance and the report rate as check boxes), each built on
// its own against the simulated mouse: what every click writes to the image
// and the mouse's flash and what it announces, the refused click put back,
// the rate ranges, the 0.7 mm box's row, and the texts of every language.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "ProgramFolder.h"
#include "ReportRateRanges.h"
#include "ScopedFlag.h"
#include "SecondSensorLayouts.h"
#include "SimCallLog.h"

#include "sensor/MotionSyncB.h"
#include "sensor/RippeControlB.h"
#include "sensor/SensorLODB.h"
#include "sensor/SensorRateB.h"
#include "sensor/StraightLineB.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceWriters.h"
#include "core/device/ImageLock.h"
#include "core/language/LanguageText.h"
#include "core/device/PostMsg.h"

#include "platform/hidusb/HIDUsbControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cstddef>
#include <functional>
#include <memory>

namespace {

using FrameMaker = std::function<std::unique_ptr<QFrame>()>;

// Returns a function that builds the frame, not the frame itself. The clicks table is filled
// before main runs, when no QApplication exists yet and a widget must not be built.
template <typename T>
FrameMaker Make()
{
    return [] { return std::unique_ptr<QFrame>(new T); };
}

// The cast is unchecked: T has to be the type the row's maker built, or a base of it, so a row
// must pair its maker with the matching Shown.
template <typename T>
T *As(QFrame *frame)
{
    return static_cast<T *>(frame);
}

// The frame as the page would leave it before the click: its value shown.
using Shown = std::function<void(QFrame *)>;

// Captures the state by value, because the returned function runs long after this call, inside the
// test.
Shown SwitchShows(bool on)
{
    return [on](QFrame *frame) { As<SensorSwitchFrame>(frame)->SetChecked(on); };
}

// The index is not the flash byte but one below it: 0 is 1 mm (byte 1), 1 is 2 mm (byte 2) and 2
// is 0.7 mm (byte 3). A row's index must therefore be its held value minus one.
Shown LodShows(int index, bool lod07)
{
    return [index, lod07](QFrame *frame) {
        auto *lod = As<SensorLODB>(frame);
        // The 0.7 mm box is shown or hidden before SetLod, since index 2 checks nothing while that
        // box is hidden.
        if (lod07)
            lod->ShowLod07();
        else
            lod->HideLod07();
        // The click test demands an enabled button, and SetLodEnabled governs the 1 mm and 2 mm
        // boxes.
        lod->SetLodEnabled(true);
        lod->SetLod(index);
    };
}

// The index counts the rates upwards from 125 Hz, so 0 is 125, 3 is 1000 and 6 is 8000 Hz. It has
// to name the same rate as the row's held byte, for example index 3 with held 1.
Shown RateShows(int index)
{
    return [index](QFrame *frame) {
        auto *rate = As<SensorRateB>(frame);
        rate->ShowRateRange(3);
        rate->SetRate(index);
    };
}

// One click and its expected effect. The shown function and the held value must describe the same
// setting, and held must differ from written, or an unchanged byte would pass for a successful
// write.
struct Click
{
    const char *name;
    FrameMaker make;
    Shown shown;
    // Object name of the button to click, looked up among the frame's children.
    const char *clicked;
    std::size_t offset; // into FlashDataMap
    int held;           // what the mouse holds and the frame shows before
    // Besides the expected byte, this decides the expected check state after the click: zero means
    // unchecked, any other value checked.
    int written;
    int hideModel; // SigHideModel's value; -1: none
};

// The tests read and write these fields as single bytes at their offsets, so one table can cover
// different fields without naming them in the test.
constexpr std::size_t rippleByte = offsetof(FlashDataMap, rippleControl);
constexpr std::size_t angleByte = offsetof(FlashDataMap, straightLine);
constexpr std::size_t motionSyncByte = offsetof(FlashDataMap, motionSync);
constexpr std::size_t lodByte = offsetof(FlashDataMap, liftOffDistance);
constexpr std::size_t rateByte = offsetof(FlashDataMap, reportRate);

// The rate bytes do not rise with the rate: 1000 Hz is 1, 500 is 2, 250 is 4 and 125 is 8, while
// 2000, 4000 and 8000 are 16, 32 and 64. Rates from 2000 Hz up expect SigHideModel with 1, the
// slower ones with 0. The 1000 Hz row starts from 125 Hz and the 500 Hz row from 8000 Hz.
const Click clicks[] = {
    {"ripple on", Make<RippeControlB>(), SwitchShows(false), "RippeControl_2", rippleByte, 0, 1, -1},
    {"ripple off", Make<RippeControlB>(), SwitchShows(true), "RippeControl_2", rippleByte, 1, 0, -1},
    {"angle on", Make<StraightLineB>(), SwitchShows(false), "StraightLine_2", angleByte, 0, 1, -1},
    {"angle off", Make<StraightLineB>(), SwitchShows(true), "StraightLine_2", angleByte, 1, 0, -1},
    {"motion sync on", Make<MotionSyncB>(), SwitchShows(false), "MotionSync_2", motionSyncByte, 0, 1, -1},
    {"motion sync off", Make<MotionSyncB>(), SwitchShows(true), "MotionSync_2", motionSyncByte, 1, 0, -1},
    {"0.7mm", Make<SensorLODB>(), LodShows(0, true), "MM0", lodByte, 1, 3, -1},
    {"1mm", Make<SensorLODB>(), LodShows(1, false), "MM1", lodByte, 2, 1, -1},
    {"2mm", Make<SensorLODB>(), LodShows(2, true), "MM2", lodByte, 3, 2, -1},
    {"125 Hz", Make<SensorRateB>(), RateShows(3), "Button125HZ", rateByte, 1, 8, 0},
    {"250 Hz", Make<SensorRateB>(), RateShows(3), "Button250HZ", rateByte, 1, 4, 0},
    {"500 Hz", Make<SensorRateB>(), RateShows(6), "Button500HZ", rateByte, 64, 2, 0},
    {"1000 Hz", Make<SensorRateB>(), RateShows(0), "Button1000HZ", rateByte, 8, 1, 0},
    {"2000 Hz", Make<SensorRateB>(), RateShows(3), "Button2000HZ", rateByte, 1, 16, 1},
    {"4000 Hz", Make<SensorRateB>(), RateShows(3), "Button4000HZ", rateByte, 1, 32, 1},
    {"8000 Hz", Make<SensorRateB>(), RateShows(3), "Button8000HZ", rateByte, 1, 64, 1},
};

// The conditions a click can meet. Online is the one where the byte is written; MouseOffline and
// ImageRefused undo the click, and the last two leave it standing without a write.
enum class Road { Online, MouseOffline, ImageRefused, WritesNotEnabled, PageFilling };

// Reads from a fresh copy of the image, so the value is the one at the time of the call and not
// one kept from before the click.
int ImageByte(std::size_t offset)
{
    const FlashDataMap image = DeviceImageCopy();
    return reinterpret_cast<const uint8_t *>(&image)[offset];
}

// Every check state of the frame, in child order.
QVector<bool> Checks(const QFrame &frame)
{
    // Searching for QAbstractButton finds the switches' tool buttons as well as the check boxes,
    // so one snapshot function serves both kinds of frame.
    QVector<bool> checks;
    for (const QAbstractButton *button : frame.findChildren<QAbstractButton *>())
        checks << button->isChecked();
    return checks;
}

const char *const languageNames[] = {"English", "Chinese", "Russian"};

// Takes the first argument of each recorded emission, in order, so a comparison checks both how
// often the signal came and with which values.
QList<int> Ints(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values << arguments.first().toInt();
    return values;
}

} // namespace

// Lets Road travel through QVariant, which addColumn and QFETCH need. The macro has to stand at
// global scope, hence after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Road)

class TestSensorFramesB : public QObject
{
    Q_OBJECT

private:
    // Shared by the test functions but opened in init and closed in cleanup, so a data row does
    // not inherit the open mouse of the row before.
    DeviceFrameWorld mouse;

    static QCheckBox *Box(const QFrame &frame, const char *name)
    {
        return FindNamed<QCheckBox>(&frame, name);
    }

    static QCheckBox *RateBox(const QFrame &frame, int hertz)
    {
        // Builds the object name from the rate, 125 giving "Button125HZ". The temporary string
        // lives until the full expression ends, so the pointer is still valid during the lookup.
        return Box(frame, qPrintable(QStringLiteral("Button%1HZ").arg(hertz)));
    }

private slots:
    void initTestCase()
    {
        // Runs once, before the first test function.
        ProgramFolder::UseBuiltWithLanguages();
    }

    // Qt Test runs this before each data row, not just once per function. If Open fails, the row's
    // test body is skipped.
    void init()
    {
        QVERIFY(mouse.Open());
        DeviceLinkState::AllowWrites();
        // Forgets the calls that opening made, so the tests expecting HidSim_CallCount to be 0
        // count only what they do themselves.
        HidSim_ClearCalls();
    }

    void cleanup()
    {
        QVERIFY(mouse.Close());
    }

    // Online the byte reaches the image and the flash and the click stays;
    // refused or offline, nothing is written and the frame shows what it
    // showed before, silently; without writes, the click stays unwritten.
    void clickWritesItsByte_data()
    {
        // The row travels as an index into clicks, because an int needs no metatype registration
        // whereas Click would.
        QTest::addColumn<int>("row");
        QTest::addColumn<Road>("road");
        const std::pair<Road, const char *> roads[] = {{Road::Online, "online"},
                                                       {Road::MouseOffline, "mouse offline"},
                                                       {Road::ImageRefused, "image refused"},
                                                       {Road::WritesNotEnabled, "writes not enabled"}};
        // Sixteen clicks on four roads give 64 rows; the three distance boxes add one each below,
        // 67 in total.
        for (int i = 0; i < int(std::size(clicks)); ++i) {
            for (const auto &road : roads)
                QTest::addRow("%s, %s", clicks[i].name, road.second) << i << road.first;
        }
        // The distance boxes also wait while the page fills the frame.
        for (int i = 0; i < int(std::size(clicks)); ++i) {
            if (QByteArray(clicks[i].clicked).startsWith("MM"))
                QTest::addRow("%s, page filling", clicks[i].name) << i << Road::PageFilling;
        }
    }

    void clickWritesItsByte()
    {
        QFETCH(int, row);
        QFETCH(Road, road);
        const Click &click = clicks[row];
        std::unique_ptr<QFrame> frame = click.make();
        click.shown(frame.get());
        // Taken after the starting value is shown and before the click, this is the state a
        // refused click must return to.
        const QVector<bool> shown = Checks(*frame);
        auto *button = FindNamed<QAbstractButton>(frame.get(), click.clicked);
        QVERIFY(button && button->isEnabled());
        // Puts the held value into the image before any obstacle is set up. Done later, this
        // change would itself meet the missing power, the disabled writes or the injected failure.
        QVERIFY(ChangeDeviceImage([&click](FlashDataMap &image) {
            reinterpret_cast<uint8_t *>(&image)[click.offset] = uint8_t(click.held);
        }));
        // Reading the flash back proves that the starting value reached the mouse too, so the
        // later "unchanged" checks compare against a known byte.
        const int before = OpenedMouseScope::FlashByte(int(click.offset));
        QCOMPARE(before, click.held);

        // Set only now, so the change above ran with writes as init left them. The flag holds to
        // the end of the test, past the click.
        const ScopedFlag writes(deviceWritesEnabled, road != Road::WritesNotEnabled);
        switch (road) {
        case Road::Online:
        case Road::WritesNotEnabled:
        case Road::PageFilling:
            break;
        case Road::MouseOffline:
            QVERIFY(mouse.Mouse().SetMousePower(false));
            break;
        case Road::ImageRefused:
            // Injected after the starting value was stored, so the one failure falls on the
            // click's update and not on the preparation.
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            // An announced message that never arrives fails the test, so this also checks that the
            // warning is given.
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
            break;
        }
        // Drops the calls made by the preparation; the update count further down must contain the
        // click's alone.
        HidSim_ClearCalls();
        // The spies are created after the preparation for the same reason: signals sent while the
        // frame was being filled must not count.
        QSignalSpy hideModel(PostMsg::GetInstance(), &PostMsg::SigHideModel);
        QSignalSpy reports(PostMsg::GetInstance(), &PostMsg::SigAddReport);
        QSignalSpy distances(PostMsg::GetInstance(), &PostMsg::SigAddLOD);
        QSignalSpy offline(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
        QSignalSpy toggles(button, &QAbstractButton::toggled);

        {
            // The inner block ends right after the click, so the flag covers the click and nothing
            // else; click() runs its handlers before it returns.
            const ScopedFlag filling(sensorPageUpdating, road == Road::PageFilling);
            button->click();
        }
        const int updates = SimCallLog::Calls("ProtocolDataUpdate").size();
        // What the click shows: a switch written 0 is off, any other is on,
        // and a box the click writes for is checked.
        const bool clickShown = click.written != 0;

        QCOMPARE(reports.count(), 0);
        QCOMPARE(distances.count(), 0);
        QCOMPARE(offline.count(), road == Road::MouseOffline ? 1 : 0);
        // A successful click costs exactly one image update, and the byte must agree in the image
        // and in the flash.
        if (road == Road::Online) {
            QCOMPARE(updates, 1);
            QCOMPARE(button->isChecked(), clickShown);
            QCOMPARE(ImageByte(click.offset), click.written);
            QCOMPARE(OpenedMouseScope::FlashByte(int(click.offset)), click.written);
            // Compares the whole list: "2000 Hz" expects one emission with 1, "1000 Hz" one with
            // 0, and "ripple on" none at all.
            QCOMPARE(Ints(hideModel), click.hideModel < 0 ? QList<int>() : QList<int>{click.hideModel});
            return;
        }
        // From here on nothing may have changed. In the refused case the image must be back at the
        // old byte as well, not just the flash.
        QCOMPARE(ImageByte(click.offset), before);
        QCOMPARE(OpenedMouseScope::FlashByte(int(click.offset)), before);
        QCOMPARE(hideModel.count(), 0);
        // No update is even attempted here, and the button keeps its new state: with "2mm" the 2
        // mm box is checked while the image still holds 3.
        if (road == Road::WritesNotEnabled || road == Road::PageFilling) {
            QCOMPARE(updates, 0);
            QCOMPARE(button->isChecked(), clickShown);
            return;
        }
        // Compares the whole frame and not just the clicked button, since a refused choice must
        // also check the previous box again.
        QCOMPARE(Checks(*frame), shown);
        QCOMPARE(toggles.count(), 1); // the click's own: the correction is silent
    }

    // A refused choice goes back to the last one the mouse took, and before
    // any was shown or taken, to none.
    void refusedChoiceGoesBackToTheLastTaken_data()
    {
        QTest::addColumn<QByteArray>("taken");
        QTest::addColumn<QByteArray>("refused");
        QTest::newRow("distance") << QByteArray("MM1") << QByteArray("MM2");
        QTest::newRow("rate") << QByteArray("Button250HZ") << QByteArray("Button8000HZ");
    }

    void refusedChoiceGoesBackToTheLastTaken()
    {
        QFETCH(QByteArray, taken);
        QFETCH(QByteArray, refused);
        // The first pair of parentheses gets the maker, the second calls it and builds the frame.
        std::unique_ptr<QFrame> frame = taken.startsWith("MM") ? Make<SensorLODB>()() : Make<SensorRateB>()();
        QCheckBox *takenBox = Box(*frame, taken.constData());
        QCheckBox *refusedBox = Box(*frame, refused.constData());

        // The frame is fresh, without SetLod or SetRate, so there is no earlier choice to return
        // to.
        QVERIFY(mouse.Mouse().SetMousePower(false));
        refusedBox->click();
        // The expected list takes its length from the frame, so the same line fits the distance
        // row and the longer rate row.
        QCOMPARE(Checks(*frame), QVector<bool>(Checks(*frame).size(), false));

        QVERIFY(mouse.Mouse().SetMousePower(true));
        // Accepted while the mouse has power, this choice becomes the one to return to, although
        // the frame was never told a value by SetLod or SetRate.
        takenBox->click();
        QVERIFY(mouse.Mouse().SetMousePower(false));
        refusedBox->click();
        QVERIFY(takenBox->isChecked());
        QVERIFY(!refusedBox->isChecked());

        // The row is still one choice after its corrections.
        QVERIFY(mouse.Mouse().SetMousePower(true));
        // With power back the box refused twice is accepted, and exactly one checked box means the
        // earlier choice was released.
        refusedBox->click();
        QVERIFY(refusedBox->isChecked());
        QCOMPARE(Checks(*frame).count(true), 1);
    }

    // Index order differs from the order in the row: 0 and 1 are the 1 mm and 2 mm boxes, and 2 is
    // the 0.7 mm box that stands first.
    void setLod_data()
    {
        QTest::addColumn<bool>("lod07");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("checked"); // empty: the box shown before (2 mm) stays
        QTest::newRow("1mm") << false << 0 << "MM1";
        QTest::newRow("2mm") << false << 1 << "MM2";
        QTest::newRow("0.7mm shown") << true << 2 << "MM0";
        // Index 2 is valid only while its box is shown; otherwise it is ignored like an unknown
        // index, so no hidden box ends up checked.
        QTest::newRow("0.7mm hidden") << false << 2 << "";
        QTest::newRow("unknown index") << true << 5 << "";
        QTest::newRow("negative index") << true << -1 << "";
    }

    void setLod()
    {
        QFETCH(bool, lod07);
        QFETCH(int, index);
        QFETCH(QString, checked);
        SensorLODB frame;
        // Without this call the 0.7 mm box stays hidden, which is how the frame is built.
        if (lod07)
            frame.ShowLod07();
        // Starts from 2 mm so that an ignored index leaves a recognisable state and not an empty
        // row.
        frame.SetLod(1);
        QSignalSpy distances(PostMsg::GetInstance(), &PostMsg::SigAddLOD);

        frame.SetLod(index);

        const QString expected = checked.isEmpty() ? QStringLiteral("MM2") : checked;
        for (const char *name : {"MM0", "MM1", "MM2"})
            QCOMPARE(Box(frame, name)->isChecked(), expected == QLatin1String(name));
        // Showing a value is not a user's choice: it must neither announce a distance nor call the
        // device.
        QCOMPARE(distances.count(), 0);
        QCOMPARE(HidSim_CallCount(), 0);
    }

    // The rows with a warning expect 500 Hz because the test starts there, at index 2, and an
    // index without a box must leave the choice alone.
    void setRate_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("checked"); // hertz
        QTest::addColumn<bool>("warned"); // no box for the index
        QTest::newRow("125 Hz") << 0 << 125 << false;
        QTest::newRow("4000 Hz") << 5 << 4000 << false;
        QTest::newRow("8000 Hz") << 6 << 8000 << false;
        // An index far past the last rate: no new rate takes it.
        QTest::newRow("unknown index") << 99 << 500 << true;
        QTest::newRow("negative index") << -1 << 500 << true;
    }

    void setRate()
    {
        QFETCH(int, index);
        QFETCH(int, checked);
        QFETCH(bool, warned);
        SensorRateB frame;
        frame.SetRate(2);
        QSignalSpy reports(PostMsg::GetInstance(), &PostMsg::SigAddReport);
        QSignalSpy hideModel(PostMsg::GetInstance(), &PostMsg::SigHideModel);

        // Must be registered before the call that warns; the text includes the index, such as 99
        // or -1.
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Report rate index %1 has no box").arg(index)));
        frame.SetRate(index);

        // Going through the seven boxes also proves that the previous 500 Hz box was released when
        // another rate was set.
        for (int hertz : {125, 250, 500, 1000, 2000, 4000, 8000})
            QCOMPARE(RateBox(frame, hertz)->isChecked(), hertz == checked);
        QCOMPARE(reports.count(), 0);
        QCOMPARE(hideModel.count(), 0);
        QCOMPARE(HidSim_CallCount(), 0);
    }

    void rateRanges_data() { ReportRateRanges::AddRows(); }

    // Hidden boxes leave their places empty and keep their check state.
    void rateRanges()
    {
        QFETCH(QList<int>, ranges);
        QFETCH(QList<int>, shown);
        SensorRateB frame;
        // Checks the 8000 Hz box first, so that a range hiding it also tests whether a hidden box
        // keeps its check.
        frame.SetRate(6);
        QVector<QPoint> places;
        for (int hertz : {125, 250, 500, 1000, 2000, 4000, 8000})
            places << RateBox(frame, hertz)->pos();

        // The ranges are applied one after another and only the final state is examined, so a row
        // can test that a later range replaces an earlier one.
        for (int range : ranges)
            frame.ShowRateRange(range);

        // The shown list needs one entry for each of these rates, in this order; nonzero means the
        // box is visible.
        const int fast[] = {2000, 4000, 8000};
        // Asks isHidden and not isVisible, because the frame itself is never shown and isVisible
        // would be false for its children in any case.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(!RateBox(frame, fast[i])->isHidden(), bool(shown.at(i)));
        int i = 0;
        for (int hertz : {125, 250, 500, 1000, 2000, 4000, 8000}) {
            // The places were stored in the same order of rates, so one running index pairs each
            // box with its earlier position.
            QCOMPARE(RateBox(frame, hertz)->pos(), places.at(i++));
            if (hertz < 2000)
                QVERIFY(!RateBox(frame, hertz)->isHidden());
        }
        QVERIFY(RateBox(frame, 8000)->isChecked());
        QCOMPARE(HidSim_CallCount(), 0);
    }

    // The 0.7 mm box comes first in the row or makes way for the others;
    // enabling touches the other two only.
    void lod07Row()
    {
        SensorLODB frame;
        QCOMPARE(frame.size(), QSize(338, 20));
        // Gives the x of the three boxes in the order 0.7, 1 and 2 mm, with -1 for a hidden one,
        // so a single comparison covers visibility and place.
        const auto row = [&frame] {
            QList<int> places;
            for (const char *name : {"MM0", "MM1", "MM2"})
                places << (Box(frame, name)->isHidden() ? -1 : Box(frame, name)->x());
            return places;
        };
        // As built, the 0.7 mm box is hidden but its gap at 80 is still there; only HideLod07
        // moves the others left. The extra parentheses keep the macro from splitting the braced
        // list at its commas.
        QCOMPARE(row(), (QList<int>{-1, 165, 250})); // as built
        frame.HideLod07();
        QCOMPARE(row(), (QList<int>{-1, 80, 165}));
        frame.ShowLod07();
        QCOMPARE(row(), (QList<int>{80, 165, 250}));
        // A second call in a row must change nothing: the places are fixed, not shifted by another
        // 85 each time.
        frame.ShowLod07();
        QCOMPARE(row(), (QList<int>{80, 165, 250}));
        frame.HideLod07();
        QCOMPARE(row(), (QList<int>{-1, 80, 165}));
        for (const char *name : {"MM0", "MM1", "MM2"}) {
            QCOMPARE(Box(frame, name)->y(), 0);
            // Boxes 81 wide stand 85 apart, leaving 4 between them. The last one at 250 ends at
            // 331, inside the frame's 338.
            QCOMPARE(Box(frame, name)->size(), QSize(81, 20));
        }

        frame.ShowLod07();
        frame.SetLodEnabled(true);
        QVERIFY(Box(frame, "MM1")->isEnabled() && Box(frame, "MM2")->isEnabled());
        frame.SetLodEnabled(false);
        QVERIFY(!Box(frame, "MM1")->isEnabled() && !Box(frame, "MM2")->isEnabled());
        // The 0.7 mm box stays enabled although SetLodEnabled(false) has just disabled its
        // neighbours.
        QVERIFY(Box(frame, "MM0")->isEnabled());
    }

    // Each frame's title and explanation in every language, as the page's
    // keys give them: the explanation on the title, the title's whole text
    // readable before the widgets right of it, which stand at their form
    // places again once a shorter text is back.
    void textsInEveryLanguage_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("language");
        // The frame column is an index into SecondSensorLayouts::All(), so a layout added there
        // gets its rows here without a change.
        for (int f = 0; f < int(SecondSensorLayouts::All().size()); ++f) {
            // The bound has to match the number of entries in languageNames, which the row title
            // indexes.
            for (int language = 0; language < 3; ++language)
                QTest::addRow("%s, %s", SecondSensorLayouts::All().at(size_t(f)).name, languageNames[language])
                    << f << language;
        }
    }

    void textsInEveryLanguage()
    {
        QFETCH(int, frame);
        QFETCH(int, language);
        const SecondSensorLayouts::Layout &layout = SecondSensorLayouts::All().at(size_t(frame));
        std::unique_ptr<QFrame> shown = layout.make();
        QCOMPARE(shown->size(), layout.formSize);
        auto *title = FindNamed<QLabel>(shown.get(), "label");
        QWidget *right = FindNamed<QWidget>(shown.get(), layout.rightOfTitle);
        // Remembered before any text is set, as the place to which the widget must return at the
        // end.
        const QPoint formPlace = right->pos();

        SecondSensorLayouts::ShowTexts(shown.get(), layout, language);

        const QString titleText = LanguageText(sensorTexts, language, QString::fromLatin1(layout.titleKey));
        // Checked first, because a missing text would make the comparison below succeed with an
        // empty title.
        QVERIFY(!titleText.isEmpty());
        QCOMPARE(title->text(), titleText);
        // A layout without an explanation has a null key here, and its tool tip is not checked.
        if (layout.tipsKey) {
            const QString tipsText = LanguageText(sensorTexts, language, QString::fromLatin1(layout.tipsKey));
            QVERIFY(!tipsText.isEmpty());
            QCOMPARE(title->toolTip(), tipsText);
        }
        // Measures the text in the title's own font against the room inside the label, so a
        // cut-off translation fails and its text is printed.
        QVERIFY2(title->fontMetrics().horizontalAdvance(titleText) <= title->contentsRect().width(),
                 qPrintable(titleText));
        // QRect::right() is the last pixel inside the label, so the two may touch but not overlap.
        // In the ripple form the title ends at 160 and the switch starts at 165.
        QVERIFY(title->geometry().right() < right->x());
        for (const QWidget *child : shown->findChildren<QWidget *>())
            QVERIFY2(shown->rect().contains(child->geometry()), qPrintable(child->objectName()));
        // A long title may widen the frame but never make it taller or narrower than its form.
        QVERIFY(shown->width() >= layout.formSize.width());
        QCOMPARE(shown->height(), layout.formSize.height());

        // The Chinese titles are short: the form's room is enough again.
        SecondSensorLayouts::ShowTexts(shown.get(), layout, 1);
        QCOMPARE(right->pos(), formPlace);
        QCOMPARE(shown->size(), layout.formSize);
    }

    // The forms' own texts and places, and the pictures the boxes draw.
    void forms()
    {
        for (const SecondSensorLayouts::Layout &layout : SecondSensorLayouts::All()) {
            std::unique_ptr<QFrame> frame = layout.make();
            QCOMPARE(frame->objectName(), QString::fromLatin1(frame->metaObject()->className()));
            QCOMPARE(frame->frameShape(), QFrame::StyledPanel);
            // The switch frames use tool buttons, so this loop checks the distance and rate boxes.
            for (QCheckBox *box : frame->findChildren<QCheckBox *>()) {
                QVERIFY(box->styleSheet().contains("/Picture/Sensor/LODCheck.png"));
                QVERIFY(box->styleSheet().contains("/Picture/Sensor/LOD.png"));
                QCOMPARE(box->focusPolicy(), Qt::NoFocus);
            }
        }
        RippeControlB ripple;
        QCOMPARE(FindNamed<QLabel>(&ripple, "label")->geometry(), QRect(0, 0, 161, 31));
        QCOMPARE(FindNamed<QLabel>(&ripple, "label")->alignment(), Qt::AlignRight | Qt::AlignTop);
        QCOMPARE(FindNamed<QLabel>(&ripple, "label")->text(), QStringLiteral("波纹控制"));
        QCOMPARE(FindNamed<QToolButton>(&ripple, "RippeControl_2")->geometry(), QRect(165, 0, 36, 18));
        QVERIFY(ripple.findChildren<QLabel *>().size() == 1); // no tips icon
        StraightLineB angle;
        QCOMPARE(FindNamed<QLabel>(&angle, "label")->text(), QStringLiteral("直线修正"));
        MotionSyncB motion;
        QCOMPARE(FindNamed<QLabel>(&motion, "label")->text(), QStringLiteral("motion sync"));

        SensorLODB lod;
        QCOMPARE(FindNamed<QLabel>(&lod, "label")->geometry(), QRect(0, 0, 71, 17));
        QCOMPARE(FindNamed<QLabel>(&lod, "label")->text(), QStringLiteral(" LOD"));
        QCOMPARE((QStringList{Box(lod, "MM0")->text(), Box(lod, "MM1")->text(), Box(lod, "MM2")->text()}),
                 (QStringList{"0.7mm", "1mm", "2mm"}));

        SensorRateB rate;
        QCOMPARE(FindNamed<QLabel>(&rate, "label")->geometry(), QRect(0, 0, 100, 31));
        QCOMPARE(FindNamed<QLabel>(&rate, "label")->text(), QStringLiteral("回报率"));
        for (int hertz : {125, 250, 500, 1000, 2000, 4000, 8000}) {
            QCheckBox *box = RateBox(rate, hertz);
            QCOMPARE(box->text(), QStringLiteral("%1HZ").arg(hertz));
            // A new frame shows no rate until SetRate or an accepted click, which is why a first
            // refused choice goes back to none.
            QVERIFY(!box->isChecked());
        }
    }
};

// Creates the application object the widgets need and then runs the private slots. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestSensorFramesB)
#include "tst_sensorframesb.moc"
