// Macros as files: the macro file the page writes and how it reads one back,
// Save and what it reports to the buttons, New, Rename, Delete and the
// list's menus, and names that must not become paths.

#include "CoreGlobalsScope.h"
#include "FileBytes.h"
#include "MacroFileStates.h"
#include "MacroPageFixture.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "ScopedFlag.h"
#include "TestBytes.h"

#include "core/device/DeviceGlobals.h"
#include "core/language/LanguageText.h"
#include "macro/MacroRecordingFlag.h"
#include "core/macros/MacroEncoding.h"
#include "core/device/PostMsg.h"
#include "macro/Macro.h"
#include "macro/QuestionDialog.h"
#include "platform/KeyboardHook.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Answers the name question with that name, past the dialog's own check.
ModalAnswerer::Action AnswerName(const QString &name)
{
    // The name is captured by value because the action runs later, when the dialog is open and the
    // caller's string may be gone.
    return [name](QDialog *dialog) {
        // The same action also meets the dialogs that follow, such as SameMacro. The cast fails
        // for those and they are answered without a name.
        if (auto *question = qobject_cast<QuestionDialog *>(dialog))
            question->enteredName = name;
        // The result is 0 for a given name and for a cancelled question alike. What tells them
        // apart is enteredName: left empty, it stands for a cancel.
        return 0;
    };
}

// Answers the delete question: yes or no.
ModalAnswerer::Action AnswerDelete(bool yes)
{
    // The button that confirms the delete is named NewHong, like the page's own New button, and
    // CloseButton declines.
    return ModalAnswerer::Click(yes ? QStringLiteral("NewHong") : QStringLiteral("CloseButton"));
}

// Turns each emission into one text with its arguments joined by commas, so a report for macro M
// with the number 0 becomes "M,0". The order of the list is the order of the signals.
QStringList Texts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &arguments : spy) {
        QStringList parts;
        for (const QVariant &argument : arguments)
            parts << argument.toString();
        texts << parts.join(',');
    }
    return texts;
}

// Used for files outside the macro folder, where the fixture's ReadMacro does not reach.
// "<missing>" keeps a file that cannot be opened apart from an empty one.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The name must be that of a check box on the page, as the pointer found is used at once.
bool IsChecked(MacroPageFixture &fixture, const QString &box)
{
    return fixture.Page().findChild<QCheckBox *>(box)->isChecked();
}

} // namespace

// The tests set up a page from macro names and file bytes, act on it through clicks, slots or
// signals, and judge it by its list, the files and the signals sent. Language, mouse button names
// and the recording flag live outside the page and outlast a test, so they are put back between
// tests or held for one scope.
class TestMacroFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test and before the data functions that look up language texts.
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    // Runs before each data row as well, so a row starts in language 0 whatever the one before it
    // did.
    void init()
    {
        LanguageState::Reset();
        SetMouseButtonNames(0);
    }

    // Runs after a failed row too, so a test that stops halfway through a language switch does not
    // pass its state on.
    void cleanup()
    {
        MacroPageState::Reset();
        LanguageState::Reset();
        SetMouseButtonNames(0);
    }

    void saveWritesTheFile()
    {
        ManualTime time;
        // The first line of a macro file is the cycle mode. A key line has three fields, of which
        // the last is 0 for a press and 1 for a release: "0x04 1 0" is shown as "A+" and "0x04 1
        // 1" as "A-".
        MacroPageFixture fixture({{"Copy", "3\n0x04 1 0\n10ms\n0x04 1 1\n"}});
        QVERIFY(fixture.ClickEntry("Copy"));
        QCOMPARE(fixture.Events(), (QStringList{"A+", "10ms", "A-"}));
        // Choosing this box replaces the count 3 by the mode number 255 and activates Save, which
        // the real click on the next line depends on.
        fixture.Click("ReUntilClick");
        fixture.Click("Save");
        QCOMPARE(fixture.ReadMacro("Copy"), QByteArray("255\n0x04 1 0\n10ms\n0x04 1 1\n"));
        // After a save that worked there is nothing left to save, so the button goes inactive
        // again.
        QVERIFY(!fixture.Page().findChild<QToolButton *>("Save")->isEnabled());
    }

    // A key whose name has no row is saved as its action alone; an empty
    // list as the cycle-mode line alone.
    void saveWritesEveryRow_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty list") << QStringList{} << QByteArray("1\n");
        // The middle field is needed to tell codes apart: 0x02 is LShift with a 0 there and the
        // right mouse button with a 4.
        QTest::newRow("modifier and mouse")
            << QStringList{"LShift+", "5ms", "Right button-"} << QByteArray("1\n0x02 0 0\n5ms\n0x02 4 1\n");
        // "Ctrl" by itself is not a known name; the loader would not take these bare actions as
        // rows either, as the loading cases show.
        QTest::newRow("name without a row") << QStringList{"Ctrl+", "Ctrl-"} << QByteArray("1\n0\n1\n");
        // An empty name does have a row, with code 0x00, so it is written with all three fields
        // and not as a bare action.
        QTest::newRow("empty name") << QStringList{"+"} << QByteArray("1\n0x00 1 0\n");
    }

    void saveWritesEveryRow()
    {
        QFETCH(QStringList, events);
        QFETCH(QByteArray, file);
        ManualTime time;
        MacroPageFixture fixture({{"M", ""}});
        QVERIFY(fixture.ClickEntry("M"));
        fixture.SetEvents(events);
        // The slot is called directly because a click does nothing while the button is disabled.
        // The save then does not depend on whether the page considers the list changed.
        QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
        QCOMPARE(fixture.ReadMacro("M"), file);
    }

    void loading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("mode"); // the checked box
        QTest::addColumn<int>("count");
        // The first three cases are the mode numbers that check a box of their own. The count then
        // shows 1, as the file gives none.
        QTest::newRow("until released") << QByteArray("254\n") << QStringList{} << "ReUntilLoose" << 1;
        QTest::newRow("until any pressed") << QByteArray("255\n") << QStringList{} << "ReUntilClick" << 1;
        QTest::newRow("until pressed again") << QByteArray("253\n") << QStringList{} << "ReUntil" << 1;
        QTest::newRow("count 250") << QByteArray("250\n") << QStringList{} << "ReNumber" << 250;
        // Counts from 1 to 250 are taken as they are. 0, 251 and text that is no number fall back
        // to 1 with the count box checked, so a bad first line does not keep the macro from
        // loading.
        QTest::newRow("count 0") << QByteArray("0\n") << QStringList{} << "ReNumber" << 1;
        QTest::newRow("count 251") << QByteArray("251\n") << QStringList{} << "ReNumber" << 1;
        QTest::newRow("no number") << QByteArray("abc\n") << QStringList{} << "ReNumber" << 1;
        // The mode line is trimmed before it is read as a number. Event lines are treated
        // differently, see the trailing blank below.
        QTest::newRow("blanks around") << QByteArray("  7 \n") << QStringList{} << "ReNumber" << 7;
        QTest::newRow("CR LF") << QByteArray("5\r\n0x04 1 0\r\n10ms\r\n") << QStringList{"A+", "10ms"} << "ReNumber"
                               << 5;
        // Several blanks between fields count as one, so the line still has three fields.
        QTest::newRow("runs of blanks") << QByteArray("1\n0x04   1  0\n") << QStringList{"A+"} << "ReNumber" << 1;
        // A blank at the end of an event line is not dropped: the line no longer counts as three
        // fields and gives no row. The line after it is still read, so one bad line does not end
        // the loading.
        QTest::newRow("trailing blank") << QByteArray("1\n0x04 1 0 \n0x05 1 1\n") << QStringList{"B-"} << "ReNumber"
                                        << 1;
        QTest::newRow("action 2") << QByteArray("1\n0x04 1 2\n") << QStringList{} << "ReNumber" << 1;
        // The last field has to be exactly 0 or 1. "ms0" makes the line neither a key nor a delay,
        // and the rows around it stay.
        QTest::newRow("action neither 0 nor 1") << QByteArray("1\n0x04 1 0\n0x04 1 ms0\n0x04 1 1\n")
                                                << QStringList{"A+", "A-"} << "ReNumber" << 1;
        // A delay stands alone on its line. As the third field "10ms" is no valid action, so this
        // line is skipped and B+ loads.
        QTest::newRow("action of a delay") << QByteArray("1\n0x04 1 10ms\n0x05 1 0\n") << QStringList{"B+"}
                                           << "ReNumber" << 1;
        // A line counts once its line end is there, so the release at the end, which has none, is
        // left out.
        QTest::newRow("last line without its end")
            << QByteArray("1\n0x04 1 0\n0x04 1 1") << QStringList{"A+"} << "ReNumber" << 1;
        // A line of one field is a delay only with "ms", as the mouse's record
        // reads the file too: a bare action or an empty line is no row.
        QTest::newRow("empty line") << QByteArray("1\n0x04 1 0\n\n0x04 1 1\n") << QStringList{"A+", "A-"}
                                    << "ReNumber" << 1;
        QTest::newRow("bare action") << QByteArray("1\n0\n0x04 1 1\n") << QStringList{"A-"} << "ReNumber" << 1;
        QTest::newRow("two fields") << QByteArray("1\n0x04 1\n") << QStringList{} << "ReNumber" << 1;
        QTest::newRow("four fields") << QByteArray("1\n0x04 1 0 0\n") << QStringList{} << "ReNumber" << 1;
        // With tabs the whole line is a single field without "ms", so it is skipped like a bare
        // action.
        QTest::newRow("tab is no blank") << QByteArray("1\n0x04\t1\t0\n0x04 1 1\n") << QStringList{"A-"}
                                         << "ReNumber" << 1;
        // The same pair of kinds as in saveWritesEveryRow, read in the other direction: 4 for a
        // mouse button, 0 for a modifier.
        QTest::newRow("mouse button, modifier") << QByteArray("1\n0x10 4 0\n0x20 0 1\n")
                                                << QStringList{"Forward button+", "RShift-"} << "ReNumber" << 1;
        // A well-formed line with a code that has no name is kept as a row with an empty name,
        // which shows as "+" alone. It is not dropped like a malformed line.
        QTest::newRow("unknown code (a reserved usage)") << QByteArray("1\n0xA5 1 0\n") << QStringList{"+"} << "ReNumber" << 1;
    }

    void loading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, events);
        QFETCH(QString, mode);
        QFETCH(int, count);
        MacroPageFixture fixture({{"M", file}});
        QVERIFY(fixture.ClickEntry("M"));
        QCOMPARE(fixture.Events(), events);
        QVERIFY(IsChecked(fixture, mode));
        QCOMPARE(fixture.Page().findChild<QSpinBox *>("NumberEdit")->value(), count);
        // Loading marks nothing changed.
        QVERIFY(!fixture.Page().findChild<QToolButton *>("Save")->isEnabled());

        // A button playing the macro gets the events the list shows (a file
        // without any still plays one empty event).
        MacroRowList rows;
        // An item's text is the name or the delay, and its type says press or release. Together
        // they are what the encoder needs, so the record is built from what the user sees and not
        // from the file.
        for (int row = 0; row < fixture.EventList()->count(); ++row)
            rows.append(MacroRow{fixture.EventList()->item(row)->text(), fixture.EventList()->item(row)->type()});
        const MacroRecord shown = MacroEncoding::Encode("M", MacroEncoding::StepsOfRows(rows));
        const ScopedFlag writes(deviceWritesEnabled);
        // This is the second reader of the same file, the one used for the mouse. The comparison
        // makes sure that the page and the mouse do not disagree on which lines are events.
        const MacroFileRead sent = ReadMacroFile("M");
        QVERIFY(sent.found);
        // The casts give qMax and QCOMPARE two arguments of one type. For a file without events
        // the shown count is 0 and the sent count 1.
        QCOMPARE(int(sent.record.eventCount), qMax(1, int(shown.eventCount)));
        // The event bytes are compared even when the counts differ, so the one event sent for an
        // empty macro must have the same bytes as a record encoded from no rows.
        QCOMPARE(Bytes(sent.record.events), Bytes(shown.events));
    }

    // An empty file (a new macro) leaves the boxes as they were; a change of
    // the count afterwards activates Save.
    void loadingAnEmptyFile()
    {
        MacroPageFixture fixture({{"M", ""}, {"N", "254\n"}});
        // N is shown first to move the choice to ReUntilLoose. Were M opened at once, a box left
        // alone could not be told from one set by default.
        QVERIFY(fixture.ClickEntry("N"));
        QVERIFY(fixture.ClickEntry("M"));
        QVERIFY(IsChecked(fixture, "ReUntilLoose"));
        // N's file left the count at 1, so 4 is a real change; QSpinBox sends no signal when the
        // value stays the same.
        fixture.Page().findChild<QSpinBox *>("NumberEdit")->setValue(4);
        QVERIFY(fixture.Page().findChild<QToolButton *>("Save")->isEnabled());
    }

    void saveReports_data()
    {
        QTest::addColumn<bool>("events");
        QTest::addColumn<bool>("mode");
        QTest::addColumn<QStringList>("reports");
        // The number after the name says what changed: 0 for the events, 1 for the cycle mode.
        // When both changed, two reports are sent, the events first.
        QTest::newRow("both") << true << true << QStringList{"M,0", "M,1"};
        QTest::newRow("events") << true << false << QStringList{"M,0"};
        QTest::newRow("mode") << false << true << QStringList{"M,1"};
        QTest::newRow("neither") << false << false << QStringList{};
    }

    void saveReports()
    {
        QFETCH(bool, events);
        QFETCH(bool, mode);
        QFETCH(QStringList, reports);
        ManualTime time;
        MacroPageFixture fixture({{"M", "1\n0x04 1 0\n10ms\n0x04 1 1\n"}});
        QVERIFY(fixture.ClickEntry("M"));
        // A changed item text is what marks the events as changed. The type of the item stays, so
        // it is still a press, now of B.
        if (events)
            fixture.EventList()->item(0)->setText("B");
        if (mode)
            fixture.Page().findChild<QSpinBox *>("NumberEdit")->setValue(3);
        QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
        QCOMPARE(Texts(updates), reports);
        // The file is checked even when nothing is to be reported: without a mode change it must
        // still begin with its old count of 1.
        QVERIFY(fixture.ReadMacro("M").startsWith(mode ? "3\n" : "1\n"));
        // Reported once: the marks are cleared.
        QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
        // The spy keeps collecting, so an unchanged list means that the second save added no
        // report.
        QCOMPARE(Texts(updates), reports);
    }

    // A click on another macro that waits in the event queue when Save is
    // pressed runs during Save's wait: the saved macro keeps its own events,
    // the other file is untouched, and the report names the saved macro.
    void clickOnAnotherMacroDuringSave()
    {
        ManualTime time;
        const QByteArray other("2\n0x05 1 0\n10ms\n0x05 1 1\n");
        MacroPageFixture fixture({{"A", "1\n"}, {"B", other}});
        QVERIFY(fixture.ClickEntry("A"));
        // The whole list is replaced first, and then one text is edited to mark the events as
        // changed. The edited item keeps its type, so "A+" becomes "C+" and is saved as "0x06 1
        // 0".
        fixture.SetEvents({"A+", "20ms", "A-"});
        fixture.EventList()->item(0)->setText("C");
        QListWidget *list = fixture.MacroList();
        // The rectangle is in coordinates of the viewport, which is also the widget that gets the
        // mouse events.
        const QPoint onB = list->visualItemRect(list->item(1)).center();
        // The events are posted and not sent, so they stay in the queue until Save handles events.
        // A QTest click would be over before Save starts. The queue owns the posted events and
        // deletes them. In a release the button is no longer among those held down, hence
        // NoButton.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(list->viewport(), new QMouseEvent(type, onB, Qt::LeftButton,
                                                                          type == QEvent::MouseButtonPress
                                                                              ? Qt::LeftButton
                                                                              : Qt::NoButton,
                                                                          Qt::NoModifier));
        QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
        // Without this check the test could pass although the click had not been handled, and
        // would then prove nothing.
        QCOMPARE(list->currentItem()->text(), QStringLiteral("B")); // the click ran inside Save
        // The rows must be those of A as they were when Save was pressed. Rows taken from the list
        // after the wait would be those of B.
        QCOMPARE(fixture.ReadMacro("A"), QByteArray("1\n0x06 1 0\n20ms\n0x04 1 1\n"));
        QCOMPARE(fixture.ReadMacro("B"), other);
        QCOMPARE(Texts(updates), QStringList{"A,0"});
    }

    // A write that fails keeps Save active and the marks, reports nothing
    // to the buttons and tells the user.
    void failedSave()
    {
        ManualTime time;
        MacroPageFixture fixture({{"M", "1\n"}});
        QVERIFY(fixture.ClickEntry("M"));
        fixture.SetEvents({"A+"});
        fixture.EventList()->item(0)->setText("B");
        QVERIFY(QFile::remove(MacroPageFixture::MacroPath("M")));
        // A folder now stands where the file should go, and with something inside it cannot be
        // replaced as an empty one might be.
        QVERIFY(QDir().mkpath(MacroPageFixture::MacroPath("M") + "/inside"));
        QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        {
            ModalAnswerer notices;
            // The failure is logged as well as shown, and the warning must be announced before the
            // save starts.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not written"));
            QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
            QCOMPARE(notices.Dialogs(), QStringList{"FileNotice"});
        }
        QVERIFY(updates.isEmpty());
        QVERIFY(fixture.Page().findChild<QToolButton *>("Save")->isEnabled());

        // With the folder gone the same save is tried again and nothing is edited in between. The
        // report "M,0" can therefore come only from the mark that the failed save kept.
        QVERIFY(QDir(MacroPageFixture::MacroPath("M")).removeRecursively());
        QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
        QCOMPARE(Texts(updates), QStringList{"M,0"});
        QCOMPARE(fixture.ReadMacro("M"), QByteArray("1\n0x05 1 0\n"));
    }

    // A left click inserted in English, saved after a switch to Chinese: the
    // file holds the mouse button, and loading shows the Chinese name.
    void mouseButtonAcrossALanguageSwitch()
    {
        ManualTime time;
        MacroPageFixture fixture({{"M", "1\n"}});
        QVERIFY(fixture.ClickEntry("M"));
        // Index 4 of the choice inserts a left click: press, 10ms and release. The list was empty,
        // so no delay is put in front.
        QMetaObject::invokeMethod(&fixture.Page(), "on_ChooseEvent_activated", Q_ARG(int, 4));
        // The name is copied now because the language switch below changes the global one.
        const QString english = leftButtonName;
        QCOMPARE(fixture.Events(), (QStringList{english + "+", "10ms", english + "-"}));
        PostMsg::GetInstance()->EmitSigAllLanguage(1);
        QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
        // The file holds the code 0x01 with a 4 as its kind and no name, so it does not depend on
        // the language in which the click was inserted.
        QCOMPARE(fixture.ReadMacro("M"), QByteArray("1\n0x01 4 0\n10ms\n0x01 4 1\n"));
        // Choosing the entry again reads the file anew, which is what brings the names of the
        // present language into the list.
        QVERIFY(fixture.ClickEntry("M"));
        const QString chinese = MouseButtonNamesOf(1).left;
        QCOMPARE(fixture.Events(), (QStringList{chinese + "+", "10ms", chinese + "-"}));
    }

    void newMacro_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("new") << "Paste" << QStringList{"Copy", "Paste"} << QStringList{"QuestionDialog"};
        // The name question comes first and the notice after it. The existing macro is kept.
        QTest::newRow("same name") << "Copy" << QStringList{"Copy"} << QStringList{"QuestionDialog", "SameMacro"};
        // Names that differ in letter case are two macros, so no notice appears.
        QTest::newRow("other letter case") << "copy" << QStringList{"Copy", "copy"} << QStringList{"QuestionDialog"};
        QTest::newRow("cancelled") << "" << QStringList{"Copy"} << QStringList{"QuestionDialog"};
        // A name that would lead to another folder is turned down without a second dialog. The
        // answerer puts it in past the dialog's own check, so the page has to catch it itself.
        QTest::newRow("leaves the folder") << "../x" << QStringList{"Copy"} << QStringList{"QuestionDialog"};
        QTest::newRow("a path") << "a/b" << QStringList{"Copy"} << QStringList{"QuestionDialog"};
    }

    void newMacro()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, notices);
        MacroPageFixture fixture({{"Copy", "3\n0x04 1 0\n"}});
        // A macro with an event is on display first, so the test can see that a new macro clears
        // the list and that a refused one leaves it alone.
        QVERIFY(fixture.ClickEntry("Copy"));
        ModalAnswerer answerer(AnswerName(name));
        fixture.Click("NewHong");
        QCOMPARE(answerer.Dialogs(), notices);
        QCOMPARE(fixture.Entries(), entries);
        // One macro exists at the start, so two expected entries mean that the name was accepted.
        const bool created = entries.size() == 2;
        QCOMPARE(fixture.MacroList()->currentItem()->text(), created ? name : QStringLiteral("Copy"));
        // A new macro is an empty file without even a mode line. For the taken name the old
        // content must still be there, and for a refused path no file may exist.
        const QByteArray expected = created ? QByteArray() : name == "Copy" ? QByteArray("3\n0x04 1 0\n") : QByteArray("<missing>");
        if (!name.isEmpty())
            QCOMPARE(fixture.ReadMacro(name), expected);
        QVERIFY(!QFile::exists(MacroPageFixture::MacroPath("Copy") + "/../x.ini"));
        if (created) {
            QVERIFY(fixture.Events().isEmpty());
            QVERIFY(IsChecked(fixture, "ReNumber"));
        } else {
            QCOMPARE(fixture.Events(), QStringList{"A+"});
        }
    }

    // Whatever already stands at the new name's file, though the list does
    // not show it (a folder, a hidden link), is a name taken: it stays as it
    // was and no entry is added.
    void newMacroOverAnUnlistedName_data()
    {
        // The third kind is the hard one: QFile::exists follows links and says no for a link to
        // nothing, while writing through that link would create its target.
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a file") << "link";
        QTest::newRow("link to nothing") << "dangling link";
    }

    void newMacroOverAnUnlistedName()
    {
        QFETCH(QString, kind);
        MacroPageFixture fixture;
        // The target lies outside the macro folder, so a write that follows the link would show
        // there.
        QTemporaryDir outside;
        const QString target = outside.filePath("precious.txt");
        const QByteArray precious("keep me\n");
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(MacroPageFixture::MacroPath("Taken")));
        } else {
            if (kind == "link")
                QVERIFY(WriteBytes(target, precious));
            QVERIFY(QFile::link(target, MacroPageFixture::MacroPath("Taken")));
        }
        ModalAnswerer answerer(AnswerName("Taken"));
        fixture.Click("NewHong");
        QCOMPARE(answerer.Dialogs(), (QStringList{"QuestionDialog", "SameMacro"}));
        QVERIFY(fixture.Entries().isEmpty());
        if (kind == "link")
            QCOMPARE(ReadBytes(target), precious);
        // If the page had opened the name for writing, the missing target would now exist.
        if (kind == "dangling link")
            QVERIFY(!QFile::exists(target));
    }

    void rename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("renames");
        QTest::newRow("renamed") << "Duplicate" << QStringList{"Copy", "Duplicate"} << QStringList{"Paste,Duplicate"};
        // Its own name is treated as taken too: the SameMacro notice appears and no rename is
        // announced.
        QTest::newRow("its own name") << "Paste" << QStringList{"Copy", "Paste"} << QStringList{};
        QTest::newRow("another's name") << "Copy" << QStringList{"Copy", "Paste"} << QStringList{};
        QTest::newRow("cancelled") << "" << QStringList{"Copy", "Paste"} << QStringList{};
        QTest::newRow("leaves the folder") << "../x" << QStringList{"Copy", "Paste"} << QStringList{};
        // The folder is not in the list, so comparing names does not find it. The rename is tried
        // and fails in the file system, which gives a FileNotice and not SameMacro.
        QTest::newRow("folder in the way") << "Taken" << QStringList{"Copy", "Paste"} << QStringList{};
    }

    void rename()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, renames);
        MacroPageFixture fixture({{"Copy", "1\n"}, {"Paste", "2\n"}});
        // The folder is made for each row, but it stands in the way just for the name "Taken".
        QVERIFY(QDir().mkpath(MacroPageFixture::MacroPath("Taken")));
        QVERIFY(fixture.ClickEntry("Paste"));
        QSignalSpy spy(PostMsg::GetInstance(), &PostMsg::SigMacroRename);
        ModalAnswerer answerer(AnswerName(name));
        QMetaObject::invokeMethod(&fixture.Page(), "RenameMacro");
        QCOMPARE(fixture.Entries(), entries);
        QCOMPARE(Texts(spy), renames);
        // Paste's content must be found under the new name if the rename was announced, and
        // otherwise still under the old one. Either way it is not lost.
        const QString holder = renames.isEmpty() ? QStringLiteral("Paste") : name;
        QCOMPARE(fixture.ReadMacro(holder), QByteArray("2\n"));
        // Comparing two truth values checks both directions: the notice must come for the two
        // listed names and must stay away for the others, a path or a cancel among them.
        QCOMPARE(answerer.Dialogs().contains("SameMacro"), name == "Copy" || name == "Paste");
        // The file system refused the new name: the user is told.
        QCOMPARE(answerer.Dialogs().contains("FileNotice"), name == "Taken");
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("fileState"); // "file", "gone", "folder"
        QTest::addColumn<bool>("deleted");
        QTest::newRow("confirmed") << true << "file" << true;
        QTest::newRow("closed") << false << "file" << false;
        // What the user wanted is already so, and the entry goes as if the file had been removed
        // just now.
        QTest::newRow("file already gone") << true << "gone" << true;
        QTest::newRow("cannot be removed") << true << "folder" << false;
    }

    void deletion()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, fileState);
        QFETCH(bool, deleted);
        MacroPageFixture fixture({{"Copy", "1\n"}, {"Paste", "2\n0x04 1 0\n"}});
        QVERIFY(fixture.ClickEntry("Paste"));
        const QString path = MacroPageFixture::MacroPath("Paste");
        // The file is changed behind the page's back, after the macro was loaded, so the page
        // still shows it.
        if (fileState != QLatin1String("file"))
            QVERIFY(QFile::remove(path));
        // The folder is given content because an empty one could be removed more easily.
        if (fileState == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path + "/inside"));
        QSignalSpy spy(PostMsg::GetInstance(), &PostMsg::SigDeleteMacroButton);
        ModalAnswerer answerer(AnswerDelete(confirmed));
        fixture.Click("DeleteHong");
        // A file that stays is told of.
        const QStringList dialogs = confirmed && !deleted ? QStringList{"DeleteConfirm", "FileNotice"}
                                                          : QStringList{"DeleteConfirm"};
        QCOMPARE(answerer.Dialogs(), dialogs);
        // The signal carries the text shown on a mouse button, a language text followed by the
        // macro's name, and not the bare name.
        const QString label = LanguageText(macroTexts, 0, "MacroSeond") + "Paste";
        const QStringList deletions = deleted ? QStringList{label} : QStringList{};
        QCOMPARE(Texts(spy), deletions);
        const QStringList entries = deleted ? QStringList{"Copy"} : QStringList{"Copy", "Paste"};
        QCOMPARE(fixture.Entries(), entries);
        if (deleted) {
            QVERIFY(!QFileInfo::exists(path));
            // No neighbour is chosen after a delete, so a second press of Delete does not hit
            // another macro by accident.
            QCOMPARE(fixture.MacroList()->currentRow(), -1);
            QVERIFY(fixture.Events().isEmpty());
        }
    }

    void deleteWithoutAMacro()
    {
        MacroPageFixture fixture({{"Copy", "1\n"}});
        // No entry was clicked, so no question should come. The answerer would confirm one if it
        // did, and the entry would be missing below.
        ModalAnswerer answerer(AnswerDelete(true));
        fixture.Click("DeleteHong");
        QVERIFY(answerer.Records().isEmpty());
        QCOMPARE(fixture.Entries(), QStringList{"Copy"});
    }

    // During a recording, New, Save and Delete only ask to stop it first.
    void listOperationsDuringARecording_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("New") << "NewHong";
        QTest::newRow("Save") << "Save";
        QTest::newRow("Delete") << "DeleteHong";
    }

    void listOperationsDuringARecording()
    {
        QFETCH(QString, button);
        MacroPageFixture fixture({{"Copy", "1\n0x04 1 0\n"}});
        QVERIFY(fixture.ClickEntry("Copy"));
        // The new count is an unsaved change, so Save is active and the click reaches the page. It
        // also gives Save something to write and report if it were not held back.
        fixture.Page().findChild<QSpinBox *>("NumberEdit")->setValue(9);
        const ScopedFlag recording(macroRecordingActive);
        QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        // The answerer offers a valid new name, so New would add an entry if it got as far as its
        // question.
        ModalAnswerer answerer(AnswerName("Other"));
        fixture.Click(qPrintable(button));
        QCOMPARE(answerer.Dialogs(), QStringList{"ExeIsRun"});
        // The text is compared as well, because the same dialog, ExeIsRun, also asks the user to
        // choose a macro first.
        QCOMPARE(answerer.Records().first().text, LanguageText(macroTexts, 0, "DialogStopRecordFirst"));
        QCOMPARE(fixture.Entries(), QStringList{"Copy"});
        QCOMPARE(fixture.ReadMacro("Copy"), QByteArray("1\n0x04 1 0\n"));
        QVERIFY(updates.isEmpty());
    }

    void contextMenus_data()
    {
        QTest::addColumn<bool>("overEntry");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("over an entry") << true
                                       << QStringList{LanguageText(macroTexts, 0, "MacroExport"),
                                                      LanguageText(macroTexts, 0, "Rename"),
                                                      LanguageText(macroTexts, 0, "Delete")};
        QTest::newRow("elsewhere") << false
                                   << QStringList{LanguageText(macroTexts, 0, "NewMacro"),
                                                  LanguageText(macroTexts, 0, "MacroImport")};
    }

    void contextMenus()
    {
        QFETCH(bool, overEntry);
        QFETCH(QStringList, actions);
        MacroPageFixture fixture({{"Copy", "1\n"}});
        QListWidget *list = fixture.MacroList();
        // The second point lies well below the single entry, in the empty part of the list.
        const QPoint position = overEntry ? list->visualItemRect(list->item(0)).center() : QPoint(20, 400);
        // The signal is sent directly in place of a right click. It returns while the menu is
        // still open, so the menu can be looked at afterwards.
        emit list->customContextMenuRequested(position);
        auto *menu = fixture.Page().findChild<QMenu *>();
        QVERIFY(menu);
        QStringList texts;
        for (QAction *action : menu->actions()) {
            texts << action->text();
            // The menu has to take over the list's font for each of its entries.
            QCOMPARE(action->font(), list->font());
        }
        QCOMPARE(texts, actions);
        menu->close();
    }

    // Save, a recording and Delete act on the macro on display. A right
    // press opens the menu without choosing its entry; a key that moves the
    // list's cursor shows the entry it reaches.
    void actionsFollowTheMacroOnDisplay_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("shown");
        // The right press lands on copy and the choice must stay on paste. With the key the choice
        // moves, and the page has to show copy.
        QTest::newRow("right press on copy, menu closed") << false << "paste";
        QTest::newRow("Up key onto copy") << true << "copy";
    }

    void actionsFollowTheMacroOnDisplay()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, shown);
        ManualTime time;
        const QByteArray copyFile("3\n0x06 1 0\n");
        MacroPageFixture fixture({{"copy", copyFile}, {"paste", "2\n0x05 1 0\n"}});
        QVERIFY(fixture.ClickEntry("paste"));
        // Adds an unsaved left click to paste. The list already holds an event, so a 10ms delay
        // goes in front of it, as the expected file shows.
        QMetaObject::invokeMethod(&fixture.Page(), "on_ChooseEvent_activated", Q_ARG(int, 4));
        QListWidget *list = fixture.MacroList();
        if (byKey) {
            QTest::keyClick(list, Qt::Key_Up);
        } else {
            const QPoint onCopy = list->visualItemRect(list->item(0)).center();
            // The mouse press and the signal are sent separately: the press is what could move the
            // current entry, and the signal opens the menu.
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, onCopy);
            emit list->customContextMenuRequested(onCopy);
            // The menu may be deleted when it closes, and QPointer then turns to null instead of
            // pointing at freed memory.
            QPointer<QMenu> menu = fixture.Page().findChild<QMenu *>();
            QVERIFY(menu);
            QTest::keyClick(menu, Qt::Key_Escape);
            QVERIFY(!menu || !menu->isVisible());
        }
        QCOMPARE(list->currentItem()->text(), shown);
        // The current entry and the selected one can differ in a QListWidget. Both must name the
        // macro on display, or the user would see one marked and change the other.
        QVERIFY(list->currentItem()->isSelected());
        const QString other = shown == "paste" ? "copy" : "paste";
        // Read before the first save and compared after each step, so a write to the wrong macro
        // shows up at the step that did it.
        const QByteArray otherFile = fixture.ReadMacro(other);

        QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
        QCOMPARE(fixture.ReadMacro(shown),
                 shown == "paste" ? QByteArray("2\n0x05 1 0\n10ms\n0x01 4 0\n10ms\n0x01 4 1\n") : copyFile);
        QCOMPARE(fixture.ReadMacro(other), otherFile);

        // The recording replaces the rows on display, so neither the old key nor the inserted
        // click is in the file below.
        fixture.Click("StartRecord");
        // Time is not moved on between press and release, so the delay between them is 0ms.
        KeyboardHook::Inject('A', KeyboardHook::KeyDownMessage);
        KeyboardHook::Inject('A', KeyboardHook::KeyUpMessage);
        fixture.Click("StopRecord");
        QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
        // A recording changes the events and leaves the cycle mode, so the first line is still the
        // one from the macro's own file.
        const QByteArray modeLine = shown == "paste" ? "2\n" : "3\n";
        QCOMPARE(fixture.ReadMacro(shown), modeLine + "0x04 1 0\n0ms\n0x04 1 1\n");
        QCOMPARE(fixture.ReadMacro(other), otherFile);

        ModalAnswerer answerer(AnswerDelete(true));
        fixture.Click("DeleteHong");
        QCOMPARE(fixture.Entries(), QStringList{other});
        QCOMPARE(fixture.ReadMacro(shown), QByteArray("<missing>"));
        QCOMPARE(fixture.ReadMacro(other), otherFile);
    }

    // A macro read back from the mouse reaches its file and the list, not
    // the page's choice; nor does the cursor Qt puts on the first entry when
    // the list takes the focus without one: Save, a recording and Delete
    // leave it alone.
    void readBackThenFocusIn_data()
    {
        QTest::addColumn<QString>("shown"); // empty: none
        QTest::newRow("nothing on display") << "";
        QTest::newRow("beta on display") << "beta";
    }

    void readBackThenFocusIn()
    {
        QFETCH(QString, shown);
        ManualTime time;
        MacroPageFixture fixture({{"alpha", "3\n"}, {"beta", "5\n0x05 1 0\n"}});
        // alpha's file is the program's copy of an earlier record: the read
        // writes over it.
        QVERIFY(MakeProgramsCopy("alpha"));
        if (!shown.isEmpty())
            QVERIFY(fixture.ClickEntry(shown));
        FlashDataMap image;
        // The binding and the record sit at the same index 2, which is also the number given to
        // SlotButtonToMacro.
        image.buttonBindings[2] = ButtonBinding{6, 2, 3};
        // The record carries the name alpha and a single press of C, which must come out in the
        // file as "0x06 1 0".
        image.macroRecords[2] = MacroEncoding::Encode("alpha", MacroEncoding::StepsOfRows({{"C", 0}}));
        fixture.Page().SlotButtonToMacro(image, 2);
        QCOMPARE(fixture.ReadMacro("alpha"), QByteArray("3\n0x06 1 0\n"));
        // The page still shows what it showed before: nothing, or the B of beta. The macro just
        // read does not take its place.
        QCOMPARE(fixture.Events(), shown.isEmpty() ? QStringList{} : QStringList{"B+"});
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        // Sent straight to the list and handled before the call returns, so no visible window is
        // needed for the focus to arrive.
        QCoreApplication::sendEvent(fixture.MacroList(), &focusIn);

        ModalAnswerer answerer(0);
        fixture.Click("StartRecord");
        // With nothing on display a recording has no macro to go to: it is refused with a notice
        // and does not start. Save is then called by its slot and must do nothing.
        if (shown.isEmpty()) {
            QCOMPARE(answerer.Dialogs(), QStringList{"ExeIsRun"});
            QCOMPARE(answerer.Records().first().text, LanguageText(macroTexts, 0, "DialogSelectMacroFirst"));
            QVERIFY(!macroRecordingActive);
            QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
        } else {
            QVERIFY(macroRecordingActive);
            KeyboardHook::Inject('A', KeyboardHook::KeyDownMessage);
            KeyboardHook::Inject('A', KeyboardHook::KeyUpMessage);
            fixture.Click("StopRecord");
            QMetaObject::invokeMethod(&fixture.Page(), "on_Save_clicked");
            QCOMPARE(fixture.ReadMacro("beta"), QByteArray("5\n0x04 1 0\n0ms\n0x04 1 1\n"));
        }
        // Holds for both rows: the cursor stands on alpha in the first, yet neither the recording
        // nor Save has touched its file.
        QCOMPARE(fixture.ReadMacro("alpha"), QByteArray("3\n0x06 1 0\n"));

        // The list's cursor alone would name alpha in the first row. This shows that the page goes
        // by the macro it has on display and not by currentItem.
        QCOMPARE(fixture.MacroList()->currentItem()->text(), shown.isEmpty() ? QString("alpha") : shown);
        ModalAnswerer deleting(AnswerDelete(true));
        fixture.Click("DeleteHong");
        // Without a macro on display Delete does not even ask. With beta on display it asks and
        // removes beta.
        QCOMPARE(deleting.Dialogs(), shown.isEmpty() ? QStringList() : QStringList{"DeleteConfirm"});
        QCOMPARE(fixture.Entries(), shown.isEmpty() ? (QStringList{"alpha", "beta"}) : QStringList{"alpha"});
        QCOMPARE(fixture.ReadMacro("alpha"), QByteArray("3\n0x06 1 0\n"));
    }

    // The menu's Rename works on the entry the right button pressed.
    void renameFromTheMenu()
    {
        // Neither entry is clicked with the left button, so the page has nothing on display and
        // Rename must find its entry through the right press.
        MacroPageFixture fixture({{"Copy", "1\n"}, {"Paste", "2\n"}});
        QListWidget *list = fixture.MacroList();
        const QPoint onPaste = list->visualItemRect(list->item(1)).center();
        // Press and release are sent to the viewport before the menu is asked for, in the order in
        // which a real right click brings them.
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, onPaste);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, onPaste);
        emit list->customContextMenuRequested(onPaste);
        QPointer<QMenu> menu = fixture.Page().findChild<QMenu *>();
        QVERIFY(menu);
        ModalAnswerer answerer(AnswerName("Cut"));
        // Rename is the second action of the menu over an entry, after the export, as contextMenus
        // checks. A new order there has to be followed here.
        menu->actions().at(1)->trigger();
        QCOMPARE(fixture.Entries(), (QStringList{"Copy", "Cut"}));
        // Triggering the action may already have closed and deleted the menu, so the pointer is
        // tested first.
        if (menu)
            menu->close();
    }
};

QTEST_MAIN(TestMacroFiles)
#include "tst_macrofiles.moc"
