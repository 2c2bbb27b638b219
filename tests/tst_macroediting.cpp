// Editing a macro's event list by hand: the event drop-down's insertions, a
// delay set on a row, changing and deleting rows, and what marks the macro
// changed for Save and the buttons that play it.

#include "MacroPageFixture.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "ScopedFlag.h"

#include "core/language/LanguageText.h"
#include "macro/MacroRecordingFlag.h"
#include "core/device/PostMsg.h"
#include "macro/Macro.h"
#include "platform/KeyboardHook.h"
#include "platform/VirtualKeys.h"

#include <QDialog>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Drives a macro page through its slots and buttons and compares the event rows, the state of Save
// and the signals a save sends. Edited builds the page with given rows and a current row; Choose
// or a click then performs the edit. A ModalAnswerer has to exist before an edit that opens a
// dialog, because the dialog runs its own event loop inside that call. SaveActive is asked before
// SaveReports, which itself runs Save. The numbers in Choice are the drop-down indexes handed to
// the page's slot.
enum Choice { KeyPress = 1, KeyRelease = 2, Delay = 3, LeftClick = 4, BackClick = 8 };

// Answers the key dialog with a key pressed while it listens (OK), or
// cancels it; answers the delay dialog with a value (OK) or cancels it.
ModalAnswerer::Action Answer(int virtualKey, int delay, bool ok)
{
    // Captures by value, since the returned action runs after Answer has returned and its
    // parameters are gone. A dialog that is neither the key dialog nor one with a "spinBox" just
    // has its button clicked.
    return [=](QDialog *dialog) {
        if (dialog->objectName() == QLatin1String("addKey")) {
            // The key goes in even when ok is false, so a cancelled dialog is one that had already
            // received a key and must discard it.
            KeyboardHook::Inject(virtualKey, KeyboardHook::KeyDownMessage);
            KeyboardHook::Inject(virtualKey, KeyboardHook::KeyUpMessage);
        } else if (auto *spin = dialog->findChild<QSpinBox *>("spinBox")) {
            spin->setValue(delay);
        }
        // Click returns an action, which is run at once on this dialog.
        return ModalAnswerer::Click(ok ? QStringLiteral("NewHong") : QStringLiteral("NewHong_2"))(dialog);
    };
}

// A letter's virtual-key code equals its upper-case ASCII code, so 'B' (0x42) serves as the key.
constexpr int keyB = 'B';

void Choose(Macro &page, int choice)
{
    // The slot is found by name at run time, so renaming it breaks this call without a compile
    // error. Page and test share a thread, so the slot has finished, dialogs included, when this
    // returns.
    QMetaObject::invokeMethod(&page, "on_ChooseEvent_activated", Q_ARG(int, choice));
}

bool SaveActive(Macro &page)
{
    return page.findChild<QToolButton *>("Save")->isEnabled();
}

// What Save reports: 0 when the events changed.
QList<int> SaveReports(Macro &page)
{
    ManualTime time;
    // The spy records only what is sent after it is made, so it has to come before the save.
    QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
    // Runs the slot directly rather than clicking the button, so it runs even while Save is
    // disabled. An empty result then shows that the slot itself reported nothing.
    QMetaObject::invokeMethod(&page, "on_Save_clicked");
    QList<int> whats;
    // One entry for each signal: {0} means exactly one report with 0 as its second argument, an
    // empty list means no signal at all.
    for (const auto &arguments : updates)
        whats << arguments.at(1).toInt();
    return whats;
}

// The macro "M" chosen (or not), its event list holding rows, the row
// current.
std::unique_ptr<MacroPageFixture> Edited(const QStringList &rows, int current, bool chosen = true)
{
    auto fixture = std::make_unique<MacroPageFixture>(std::initializer_list<QPair<QString, QByteArray>>{{"M", "1\n"}});
    // A warning rather than QVERIFY, whose bare return does not compile in a function that returns
    // a value.
    if (chosen && !fixture->ClickEntry("M"))
        qWarning("the macro was not chosen");
    fixture->SetEvents(rows);
    // Set after the rows, as an index needs its row to exist; -1 leaves no row current.
    fixture->EventList()->setCurrentRow(current);
    return fixture;
}

// "+" marks a press and "-" a release. Keys stand at even indexes and delays at odd ones in both
// lists, so a current row of 1 is a delay and 2 is a key.
const QStringList aClick = {"A+", "10ms", "A-"};
const QStringList twoKeys = {"A+", "10ms", "A-", "10ms", "B+"};

} // namespace

// Qt Test runs a test once for each row of the _data function of the same name, with init before
// and cleanup after every row.
class TestMacroEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }
    void init() { SetMouseButtonNames(0); }
    // Runs after a failed row too, and after the test's local fixture has been destroyed.
    void cleanup() { MacroPageState::Reset(); }

    void insertKey_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("empty list") << QStringList{} << -1 << int(KeyPress) << QStringList{"B+", "10ms"};
        QTest::newRow("first row") << aClick << 0 << int(KeyPress) << QStringList{"A+", "10ms", "B+", "10ms", "A-"};
        // With no current row the key and its delay are appended in that order, so A- and B- end
        // up side by side and the list ends in a delay.
        QTest::newRow("no current row") << aClick << -1 << int(KeyRelease)
                                        << QStringList{"A+", "10ms", "A-", "B-", "10ms"};
        // After a key the new delay comes first, keeping the two keys apart: A- is followed by
        // 10ms, then B+.
        QTest::newRow("last row") << aClick << 2 << int(KeyPress) << QStringList{"A+", "10ms", "A-", "10ms", "B+"};
        // After a delay the order turns round: B- follows the existing 10ms and brings its own
        // 10ms to part it from A-.
        QTest::newRow("a delay") << aClick << 1 << int(KeyRelease) << QStringList{"A+", "10ms", "B-", "10ms", "A-"};
        QTest::newRow("a key") << twoKeys << 2 << int(KeyPress)
                               << QStringList{"A+", "10ms", "A-", "10ms", "B+", "10ms", "B+"};
    }

    void insertKey()
    {
        QFETCH(QStringList, before);
        QFETCH(int, current);
        QFETCH(int, choice);
        QFETCH(QStringList, after);
        const auto edited = Edited(before, current);
        MacroPageFixture &fixture = *edited;
        ModalAnswerer answerer(Answer(keyB, 0, true));
        Choose(fixture.Page(), choice);
        QCOMPARE(answerer.Dialogs(), QStringList{"addKey"});
        QCOMPARE(fixture.Events(), after);
        // The new rows go in below the current one, so its index stays the same, -1 included.
        QCOMPARE(fixture.EventList()->currentRow(), current);
        QVERIFY(SaveActive(fixture.Page()));
        QCOMPARE(SaveReports(fixture.Page()), QList<int>{0});
    }

    void insertMouseClick_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("after");
        const QString l = QStringLiteral("Left button");
        // A click is three rows, press, delay and release, with no delay after it when nothing
        // follows.
        QTest::newRow("empty list") << QStringList{} << -1 << QStringList{l + "+", "10ms", l + "-"};
        QTest::newRow("first row") << aClick << 0
                                   << QStringList{"A+", "10ms", l + "+", "10ms", l + "-", "10ms", "A-"};
        // Unlike a single key, a click appended without a current row gets a separating delay
        // first, so three rows become seven.
        QTest::newRow("no current row") << aClick << -1
                                        << QStringList{"A+", "10ms", "A-", "10ms", l + "+", "10ms", l + "-"};
        QTest::newRow("last row") << aClick << 2
                                  << QStringList{"A+", "10ms", "A-", "10ms", l + "+", "10ms", l + "-"};
        // The existing delay already parts the click from A+, so the fourth inserted row is a
        // delay after the release.
        QTest::newRow("a delay") << twoKeys << 1
                                 << QStringList{"A+", "10ms", l + "+", "10ms", l + "-", "10ms", "A-", "10ms", "B+"};
        QTest::newRow("a key") << twoKeys << 2
                               << QStringList{"A+", "10ms", "A-", "10ms", l + "+", "10ms", l + "-", "10ms", "B+"};
    }

    void insertMouseClick()
    {
        QFETCH(QStringList, before);
        QFETCH(int, current);
        QFETCH(QStringList, after);
        const auto edited = Edited(before, current);
        MacroPageFixture &fixture = *edited;
        // No answerer is set up, since a click is inserted without asking anything.
        Choose(fixture.Page(), LeftClick);
        QCOMPARE(fixture.Events(), after);
        QVERIFY(SaveActive(fixture.Page()));
        QCOMPARE(SaveReports(fixture.Page()), QList<int>{0});
    }

    // The delay dialog asks only where a delay can go: with no row chosen
    // the delay goes last, as the other insertions put theirs; before the
    // first row, into an empty list or without a macro nothing is asked and
    // nothing changes.
    void setDelay_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("chosen"); // a macro on display
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("currentAfter");
        QTest::newRow("a delay") << aClick << 1 << true << true << QStringList{"A+", "50ms", "A-"} << 1;
        // The delay above the key is changed, not a new one added, and the current row moves from
        // 2 up to that delay at 1.
        QTest::newRow("a key after a delay") << aClick << 2 << true << true << QStringList{"A+", "50ms", "A-"} << 1;
        // With no delay above the key, one is inserted at index 1, pushing A- down to 2; the new
        // delay is current.
        QTest::newRow("a key after a key") << QStringList{"A+", "A-"} << 1 << true << true
                                           << QStringList{"A+", "50ms", "A-"} << 1;
        QTest::newRow("no current row") << aClick << -1 << true << true << QStringList{"A+", "10ms", "A-", "50ms"}
                                        << -1;
        QTest::newRow("first row") << aClick << 0 << true << false << aClick << 0;
        QTest::newRow("empty list") << QStringList{} << -1 << true << false << QStringList{} << -1;
        QTest::newRow("no macro") << aClick << -1 << false << false << aClick << -1;
    }

    void setDelay()
    {
        QFETCH(QStringList, before);
        QFETCH(int, current);
        QFETCH(bool, chosen);
        QFETCH(bool, asked);
        QFETCH(QStringList, after);
        QFETCH(int, currentAfter);
        const auto edited = Edited(before, current, chosen);
        MacroPageFixture &fixture = *edited;
        ModalAnswerer answerer(Answer(0, 50, true));
        Choose(fixture.Page(), Delay);
        QCOMPARE(answerer.Dialogs(), asked ? QStringList{"AddDelayTime"} : QStringList());
        QCOMPARE(fixture.Events(), after);
        QCOMPARE(fixture.EventList()->currentRow(), currentAfter);
        // Every dialog here is confirmed, so Save is active exactly in the rows where one was
        // asked.
        QCOMPARE(SaveActive(fixture.Page()), asked);
    }

    // Without a macro, or with a dialog cancelled, nothing is inserted.
    void insertionsThatDoNothing_data()
    {
        QTest::addColumn<bool>("macroChosen");
        QTest::addColumn<int>("choice");
        QTest::newRow("key, no macro") << false << int(KeyPress);
        QTest::newRow("click, no macro") << false << int(BackClick);
        QTest::newRow("key cancelled") << true << int(KeyRelease);
        QTest::newRow("delay cancelled") << true << int(Delay);
        QTest::newRow("the empty entry") << true << 0;
    }

    void insertionsThatDoNothing()
    {
        QFETCH(bool, macroChosen);
        QFETCH(int, choice);
        const auto edited = Edited(aClick, 1, macroChosen);
        MacroPageFixture &fixture = *edited;
        // With a macro the dialog is cancelled. Without one the answer would be OK, so a dialog
        // opened by mistake would insert something and fail the comparison.
        ModalAnswerer answerer(Answer(keyB, 40, !macroChosen));
        Choose(fixture.Page(), choice);
        QCOMPARE(fixture.Events(), aClick);
        QVERIFY(!SaveActive(fixture.Page()));
    }

    void deleteRows_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("after");
        // A delay takes the key before it along: deleting row 1 removes A+ and 10ms, the same
        // result as deleting row 0.
        QTest::newRow("a delay") << twoKeys << 1 << QStringList{"A-", "10ms", "B+"};
        QTest::newRow("first row, a key") << twoKeys << 0 << QStringList{"A-", "10ms", "B+"};
        // A delay at the top has no key before it and goes alone.
        QTest::newRow("first row, a delay") << QStringList{"10ms", "A+", "10ms", "A-"} << 0
                                            << QStringList{"A+", "10ms", "A-"};
        QTest::newRow("a key") << twoKeys << 2 << QStringList{"A+", "10ms", "B+"};
        // The last key goes with the delay before it, so the list does not end in a delay.
        QTest::newRow("last row") << twoKeys << 4 << QStringList{"A+", "10ms", "A-"};
        QTest::newRow("no current row") << twoKeys << -1 << twoKeys;
        // Three rows are cleared completely; removing only a key and its delay would have left A-.
        QTest::newRow("three rows") << aClick << 1 << QStringList{};
        // A single row is deleted even when none is current, whereas the longer list above stays
        // as it is.
        QTest::newRow("one row, none current") << QStringList{"A+"} << -1 << QStringList{};
    }

    // A deletion activates Save and marks the events changed: an emptied
    // macro too reaches the buttons that play it.
    void deleteRows()
    {
        QFETCH(QStringList, before);
        QFETCH(int, current);
        QFETCH(QStringList, after);
        const auto edited = Edited(before, current);
        MacroPageFixture &fixture = *edited;
        fixture.Click("DeleteKey");
        QCOMPARE(fixture.Events(), after);
        const bool changed = after != before;
        QCOMPARE(SaveActive(fixture.Page()), changed);
        QCOMPARE(SaveReports(fixture.Page()), changed ? QList<int>{0} : QList<int>{});
    }

    void deleteWithoutAMacro()
    {
        MacroPageFixture fixture({{"M", "1\n"}});
        fixture.SetEvents(aClick);
        fixture.Click("DeleteKey");
        QCOMPARE(fixture.Events(), aClick);
    }

    void amend_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("changed");
        // Only the key changes; the row stays a press, so A+ becomes B+.
        QTest::newRow("key") << 0 << true << keyB << QStringList{"B+", "10ms", "A-"} << true;
        QTest::newRow("same key") << 0 << true << int('A') << aClick << false;
        QTest::newRow("delay") << 1 << true << 0 << QStringList{"A+", "50ms", "A-"} << true;
        QTest::newRow("key cancelled") << 2 << false << keyB << aClick << false;
        QTest::newRow("delay cancelled") << 1 << false << 0 << aClick << false;
    }

    // A confirmed amend activates Save; only a changed text marks the events
    // changed.
    void amend()
    {
        QFETCH(int, row);
        QFETCH(bool, ok);
        QFETCH(int, key);
        QFETCH(QStringList, after);
        QFETCH(bool, changed);
        const auto edited = Edited(aClick, row);
        MacroPageFixture &fixture = *edited;
        ModalAnswerer answerer(Answer(key, 50, ok));
        fixture.Click("Amend");
        QCOMPARE(fixture.Events(), after);
        QCOMPARE(SaveActive(fixture.Page()), ok);
        // In the "same key" row Save is active, yet running it reports nothing.
        QCOMPARE(SaveReports(fixture.Page()), changed ? QList<int>{0} : QList<int>{});
    }

    void editsDuringARecording_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Amend") << "Amend";
        QTest::newRow("DeleteKey") << "DeleteKey";
    }

    void editsDuringARecording()
    {
        QFETCH(QString, button);
        const auto edited = Edited(aClick, 1);
        MacroPageFixture &fixture = *edited;
        // Raised after Edited has chosen the macro and filled the list, so the setup runs without
        // a recording. It has to be a named object, as a temporary would end on this line.
        const ScopedFlag recording(macroRecordingActive);
        // Confirms with values that differ from row 1, so an edit let through would show in the
        // events.
        ModalAnswerer answerer(Answer(keyB, 50, true));
        fixture.Click(qPrintable(button));
        QCOMPARE(answerer.Dialogs(), QStringList{"ExeIsRun"});
        // The comparison above returns on failure, so first() is reached only with a dialog
        // recorded.
        QCOMPARE(answerer.Records().first().text, LanguageText(macroTexts, 0, "DialogStopRecordFirst"));
        QCOMPARE(fixture.Events(), aClick);
    }

    void valuesOfTheSpinBoxes()
    {
        MacroPageFixture fixture({{"M", "1\n"}});
        auto *delay = FindNamed<QSpinBox>(&fixture.Page(), "DelayTime");
        // Above the maximum, setValue clamps: 99999 becomes 65535, while 65534 below passes
        // unchanged.
        delay->setValue(99999);
        QCOMPARE(delay->value(), 65535);
        delay->setValue(65534);
        QCOMPARE(delay->value(), 65534);
        QVERIFY(!SaveActive(fixture.Page()));
        // The delay box left Save inactive; this one activates it, even with no macro chosen.
        FindNamed<QSpinBox>(&fixture.Page(), "NumberEdit")->setValue(2);
        QVERIFY(SaveActive(fixture.Page()));
    }
};

// Creates the QApplication that widgets need. The moc file is included because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestMacroEditing)
#include "tst_macroediting.moc"
