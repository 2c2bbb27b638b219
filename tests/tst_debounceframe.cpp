// The button debounce choice on its own against the simulated mouse: what a
// choice writes, reports and warns about, the offline fallback, the page's
// reloads (from the mouse's own image and from elsewhere), and the two
// alternative layouts no page builds.

#include "platform/hidusb/HIDUsbControl.h"
#include "DeviceLinkState.h"
#include "ModalAnswerer.h"
#include "DeviceFrameFixture.h"
#include "ProgramFolder.h"
#include "ScopedFlag.h"
#include "SimCallLog.h"

#include "buttons/DebounceTime.h"
#include "buttons/DebouncetimeB.h"
#include "buttons/DebouncetimeC.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"

#include <QComboBox>
#include <QDialog>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Position of the debounce byte for OpenedMouseScope::FlashByte, used wherever a test asks what
// the simulated mouse holds.
constexpr int debounceOffset = 0x06;

int Updates()
{
    // Counts the uploads logged since the last HidSim_ClearCalls, so a test clears the log right
    // before the step it measures.
    return SimCallLog::Calls("ProtocolDataUpdate").size();
}

// Where LessThree belongs: centred on the frame, 409 px left and 202 px up.
QPoint NoticePlace(const QWidget &frame, const QDialog &notice)
{
    // Works in screen coordinates, from the frame's top left corner. A notice wider than the frame
    // gives a negative share: 331 px over 131 px is (131 - 331) / 2 - 409 = -509 px.
    const QPoint corner = frame.mapToGlobal(QPoint(0, 0));
    return corner + QPoint((frame.width() - notice.width()) / 2 - 409, (frame.height() - notice.height()) / 2 - 202);
}

} // namespace

class TestDebounceFrame : public QObject
{
    Q_OBJECT

private:
    DeviceFrameFixture<DebounceTime> frame;
    // Borrowed from the frame and looked up again in init, because each test builds a new frame.
    QComboBox *box = nullptr;
    // PostMsg is a singleton that lives on between tests, so both spies are made anew for each
    // test and counts cannot carry over.
    std::unique_ptr<QSignalSpy> debunce;
    std::unique_ptr<QSignalSpy> offline;

    // The user picks item index of the drop-down.
    void Choose(int index) { box->setCurrentIndex(index); }

    // Texts sent with SigDebunce since the last clear, oldest first.
    QStringList DebunceTexts() const
    {
        QStringList texts;
        for (const QList<QVariant> &arguments : *debunce)
            texts << arguments.at(0).toString();
        return texts;
    }

    void SetImageDebounce(int value)
    {
        // The lock is held until the end of this function, so the shared image is changed under
        // it.
        ImageLock lock;
        lock->debounceTime = uint8_t(value);
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void init()
    {
        QVERIFY(frame.Open());
        DeviceLinkState::AllowWrites();
        frame.Build();
        // A position away from the screen's origin, so that a notice placed relative to the screen
        // and not to the frame would be noticed.
        frame->move(300, 400);
        // One call for each of the 31 items, 0 to 30, as the suffix is set per item.
        for (int i = 0; i <= 30; ++i)
            frame->SetItemText(i, QStringLiteral("ms"));
        box = frame.Find<QComboBox>("Debunce");
        QVERIFY(box);
        // Comes after the frame is built, so that calls made during set-up do not count in
        // Updates.
        HidSim_ClearCalls();
        // The spies start last for the same reason: signals sent during set-up are not recorded.
        debunce = std::make_unique<QSignalSpy>(PostMsg::GetInstance(), &PostMsg::SigDebunce);
        offline = std::make_unique<QSignalSpy>(PostMsg::GetInstance(), &PostMsg::SigMouseOffLineo);
    }

    void cleanup()
    {
        // Released before the frame closes, so that nothing sent during closing is recorded.
        debunce.reset();
        offline.reset();
        QVERIFY(frame.Close());
    }

    void form()
    {
        QCOMPARE(frame->size(), QSize(131, 30));
        QCOMPARE(box->count(), 31);
        QCOMPARE(box->itemText(30), QStringLiteral("30ms"));
        QCOMPARE(box->maxVisibleItems(), 5);
        // Blank before the page applies an image: no value of the mouse yet.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->currentText(), QString());
        QCOMPARE(frame->LastIndex(), -1);
        // The item texts follow the suffix given, one item at a time.
        frame->SetItemText(30, QStringLiteral(" x"));
        // Item 30 takes the new suffix while item 29 keeps the old one.
        QCOMPARE(box->itemText(30), QStringLiteral("30 x"));
        QCOMPARE(box->itemText(29), QStringLiteral("29ms"));
    }

    // A choice goes to the mouse and the summary page; a short one warns,
    // placed over the frame.
    void choiceIsWrittenAndReported_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("warns");
        QTest::newRow("0 ms") << 0 << true;
        QTest::newRow("5 ms") << 5 << true;
        // 7 and 8 lie on either side of the limit: the notice still appears at 7 and no longer at
        // 8.
        QTest::newRow("7 ms") << 7 << true;
        QTest::newRow("8 ms") << 8 << false;
        QTest::newRow("30 ms") << 30 << false;
    }

    void choiceIsWrittenAndReported()
    {
        QFETCH(int, index);
        QFETCH(bool, warns);
        // 12 is not the index of any row, so each choice below is a real change; setting the combo
        // box to its current index would send no signal.
        frame->SetDebounce(12);
        // SetDebounce reports a text of its own, so the spy is emptied to leave just the report of
        // the choice.
        debunce->clear();
        HidSim_ClearCalls();
        QPoint placed;
        QPoint expected;
        // Called while the notice is open, during Choose. Both positions have to be taken here,
        // since the dialog may no longer exist afterwards.
        ModalAnswerer answerer([&](QDialog *dialog) {
            placed = dialog->pos();
            expected = NoticePlace(*frame, *dialog);
            return 0;
        });

        Choose(index);

        // The same value has to arrive in the mouse, in the program's shared image and in the
        // signal, with a single upload.
        QCOMPARE(OpenedMouseScope::FlashByte(debounceOffset), index);
        QCOMPARE(int(DeviceImageCopy().debounceTime), index);
        QCOMPARE(Updates(), 1);
        QCOMPARE(DebunceTexts(), QStringList{QString::number(index) + "ms"});
        QCOMPARE(answerer.Dialogs(), warns ? QStringList{"LessThree"} : QStringList());
        if (warns) {
            QCOMPARE(placed, expected);
            QCOMPARE(answerer.Records().constFirst().text,
                     QStringLiteral("A short debounce time may cause double clicks."));
        }
        // An accepted choice becomes the value that a later refused one falls back to.
        QCOMPARE(frame->LastIndex(), index);
        QCOMPARE(offline->count(), 0);
    }

    // Offline: the one offline report, the box back on what the mouse holds,
    // nothing written, reported or warned about.
    void offlineChoiceIsPutBack()
    {
        frame->SetDebounce(12);
        debunce->clear();
        // Switched off after the value 12 is in place, so that the refused choice has something to
        // return to.
        QVERIFY(frame.Mouse().SetMousePower(false));
        HidSim_ClearCalls();
        ModalAnswerer answerer(0);

        Choose(5);

        QCOMPARE(offline->count(), 1);
        QCOMPARE(offline->constFirst().at(0).toInt(), 0);
        // Putting the box back changes its index again. The single offline report and the zero
        // uploads show that this does not count as another choice.
        QCOMPARE(box->currentIndex(), 12);
        QCOMPARE(frame->LastIndex(), 12);
        QCOMPARE(Updates(), 0);
        QVERIFY(debunce->isEmpty());
        QVERIFY(answerer.Records().isEmpty());
    }

    // Before any reload, a refused choice leaves the box blank again.
    void offlineChoiceBeforeAnyReloadFallsBackToBlank()
    {
        QVERIFY(frame.Mouse().SetMousePower(false));
        ModalAnswerer answerer(0);
        Choose(5);
        // No SetDebounce has run in this test, so the last index is still the initial -1, and that
        // is what the box returns to.
        QCOMPARE(box->currentIndex(), -1);
        QVERIFY(debunce->isEmpty());
    }

    void nothingHappensBeforeWritesAreEnabled()
    {
        const ScopedFlag writesOff(deviceWritesEnabled, false);
        ModalAnswerer answerer(0);
        Choose(5);
        QCOMPARE(Updates(), 0);
        QVERIFY(debunce->isEmpty());
        QVERIFY(answerer.Records().isEmpty());
        // Unlike the offline case, the choice stays in the box; it is just not written, reported
        // or warned about.
        QCOMPARE(box->currentIndex(), 5);
    }

    // A reload from the mouse's own image that changes the index writes it
    // back, quietly; one from a cache or the defaults writes nothing.
    void reloadWritesBackOnlyTheDevicesImage_data()
    {
        QTest::addColumn<bool>("deviceImage");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("reported");
        // The second report goes with the write-back: the rows that write nothing report once.
        QTest::newRow("live image, changed") << true << 10 << 3 << true << QStringList{"3ms", "3ms"};
        QTest::newRow("live image, same") << true << 3 << 3 << false << QStringList{"3ms"};
        QTest::newRow("cache, changed") << false << 10 << 3 << false << QStringList{"3ms"};
        // 40 has no item in a list that ends at 30, so the text becomes blank and nothing is
        // written, although the image is the mouse's own and the value changed.
        QTest::newRow("above 30") << true << 10 << 40 << false << QStringList{""};
    }

    void reloadWritesBackOnlyTheDevicesImage()
    {
        QFETCH(bool, deviceImage);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, written);
        QFETCH(QStringList, reported);
        {
            // Sets the starting value with the page-updating flag raised, as in the reload under
            // test. The block ends before the measuring starts, so the flag is down again by then.
            const ScopedFlag filling(buttonPageUpdating);
            frame->SetDebounce(from);
        }
        // The shared image gets the starting value too, so that it agrees with the box before the
        // reload.
        SetImageDebounce(from);
        debunce->clear();
        HidSim_ClearCalls();
        // Rows without a write are compared with this byte and not with the starting value, which
        // need not be what the mouse holds.
        const int before = OpenedMouseScope::FlashByte(debounceOffset);
        ModalAnswerer answerer(0);

        {
            const ScopedFlag filling(buttonPageUpdating);
            // The source is set before the value, because SetDebounce receives just the number and
            // has to know by then where it came from.
            frame->SetReloadSource(deviceImage ? DebounceTime::ReloadSource::DeviceImage
                                               : DebounceTime::ReloadSource::Other);
            frame->SetDebounce(to);
        }

        QCOMPARE(Updates(), written ? 1 : 0);
        QCOMPARE(OpenedMouseScope::FlashByte(debounceOffset), written ? to : before);
        QCOMPARE(DebunceTexts(), reported);
        // 3 ms lies in the range that warns when the user picks it; a reload to it opens no
        // notice.
        QVERIFY(answerer.Records().isEmpty());
        QCOMPARE(offline->count(), 0);
    }

    // The alternative layouts write their value while writes are enabled.
    void sliderLayout()
    {
        DebouncetimeB layout;
        auto *slider = FindNamed<QSlider>(&layout, "Debunce");
        auto *number = FindNamed<QSpinBox>(&layout, "spinBoxA");
        QCOMPARE(layout.size(), QSize(280, 27));
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 20);
        QVERIFY(number->isReadOnly());

        // Sends the drag signal without changing the slider's value, which separates the preview
        // from the write: the number follows and nothing is uploaded.
        emit slider->sliderMoved(9);
        QCOMPARE(number->value(), 9);
        QCOMPARE(Updates(), 0);

        // A change of the value itself is what gets written.
        slider->setValue(14);
        QCOMPARE(number->value(), 14);
        QCOMPARE(OpenedMouseScope::FlashByte(debounceOffset), 14);

        // A value set by the page moves both controls, but the mouse keeps the 14 from before.
        layout.SetValue(4);
        QCOMPARE(slider->value(), 4);
        QCOMPARE(number->value(), 4);
        QCOMPARE(OpenedMouseScope::FlashByte(debounceOffset), 14);

        // From here to the end of the test writes are off: the number still follows the slider,
        // while the byte stays at 14.
        const ScopedFlag writesOff(deviceWritesEnabled, false);
        slider->setValue(6);
        QCOMPARE(number->value(), 6);
        QCOMPARE(OpenedMouseScope::FlashByte(debounceOffset), 14);
    }

    void alternativeLayoutsPutARefusedValueBack_data()
    {
        QTest::addColumn<bool>("slider"); // else the step buttons
        QTest::addColumn<bool>("offlineMouse");
        QTest::newRow("slider, mouse offline") << true << true;
        QTest::newRow("slider, image refused") << true << false;
        QTest::newRow("steps, mouse offline") << false << true;
        QTest::newRow("steps, image refused") << false << false;
    }

    // A value the mouse refuses goes back to the one it took last (the
    // slider's to the one set last or taken), on the control and its number.
    void alternativeLayoutsPutARefusedValueBack()
    {
        QFETCH(bool, slider);
        QFETCH(bool, offlineMouse);
        DebouncetimeB sliderLayout;
        DebouncetimeC stepLayout;
        // The cast gives both branches of the conditional a common pointer type, as the two
        // layouts are different classes.
        auto *number = FindNamed<QSpinBox>(slider ? static_cast<QWidget *>(&sliderLayout) : &stepLayout, "spinBoxA");
        // Looked up in the slider layout for each row; in the step rows it serves as a control
        // that must not move.
        auto *bar = FindNamed<QSlider>(&sliderLayout, "Debunce");
        // Shown from the page, then a change the mouse takes.
        sliderLayout.SetValue(4);
        stepLayout.SetValue(4);
        if (slider)
            bar->setValue(9);
        else
            FindNamed<QToolButton>(&stepLayout, "AddLevelA")->click();
        // The slider is set to 9 directly, while one step up from the shown 4 gives 5.
        const int taken = slider ? 9 : 5;
        QCOMPARE(OpenedMouseScope::FlashByte(debounceOffset), taken);
        if (offlineMouse) {
            QVERIFY(frame.Mouse().SetMousePower(false));
        } else {
            // Makes the next upload fail. It has to come after the accepted change, which would
            // otherwise use up the failure.
            QVERIFY(HidSim_FailNext("ProtocolDataUpdate", 1));
            // Announced before the click, because QTest matches messages as they arrive; it also
            // fails the test if the warning does not come.
            QTest::ignoreMessage(QtWarningMsg, "The device library refused the image; the change was taken back");
        }

        if (slider)
            bar->setValue(15);
        else
            FindNamed<QToolButton>(&stepLayout, "AddLevelA")->click();

        // The refused value, 15 on the slider or 6 by step, must be gone from the number as well
        // as from the mouse.
        QCOMPARE(number->value(), taken);
        // In the step rows the slider layout was just given 4 and keeps it, so the two layouts do
        // not affect each other.
        QCOMPARE(bar->value(), slider ? taken : 4);
        QCOMPARE(OpenedMouseScope::FlashByte(debounceOffset), taken);
        // The offline report belongs to the unreachable mouse; a refused image is told by the
        // logged warning alone.
        QCOMPARE(offline->count(), offlineMouse ? 1 : 0);
    }

    void stepLayout_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("shown");
        QTest::newRow("up") << 5 << "AddLevelA" << 6;
        QTest::newRow("up at 20") << 20 << "AddLevelA" << 20;
        QTest::newRow("down") << 5 << "ReduceLevelA" << 4;
        QTest::newRow("down at 1") << 1 << "ReduceLevelA" << 1;
        // A value below the lower limit of 1 is shown as given, and stepping down does not lift it
        // to 1.
        QTest::newRow("down from 0") << 0 << "ReduceLevelA" << 0;
    }

    void stepLayout()
    {
        QFETCH(int, start);
        QFETCH(QString, button);
        QFETCH(int, shown);
        DebouncetimeC layout;
        QCOMPARE(layout.size(), QSize(165, 37));
        layout.SetValue(start);
        // Taken after SetValue, so rows at a limit can show that the click left the byte as it
        // was.
        const int before = OpenedMouseScope::FlashByte(debounceOffset);
        FindNamed<QToolButton>(&layout, qPrintable(button))->click();
        QCOMPARE(FindNamed<QSpinBox>(&layout, "spinBoxA")->value(), shown);
        QCOMPARE(OpenedMouseScope::FlashByte(debounceOffset), shown == start ? before : shown);
        // The log is not cleared after SetValue, so the count also shows that loading a value
        // uploads nothing: 5 to 6 makes one upload, 20 to 20 none.
        QCOMPARE(Updates(), shown == start ? 0 : 1);
    }
};

QTEST_MAIN(TestDebounceFrame)
#include "tst_debounceframe.moc"
