// The macro page on its own: the macro list read from the macro folder, the
// form and states of a fresh page, the cycle-mode boxes and Save, leaving
// the device, the keys and presses the page keeps to itself, the macro on
// display kept chosen, and every text in each language.

#include "CoreGlobalsScope.h"
#include "EventWait.h"
#include "FocusedKey.h"
#include "MacroPageFixture.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "PictureProbe.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "SandboxHome.h"
#include "ScopedFlag.h"

#include "core/files/FileSave.h"
#include "core/language/LanguageText.h"
#include "core/macros/MacroNames.h"
#include "macro/MacroRecordingFlag.h"
#include "core/device/PostMsg.h"
#include "core/files/UserFolderTree.h"
#include "macro/Macro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Opening with WriteOnly creates the file or empties an existing one, and the file closes when the
// function returns, so a page built afterwards reads the whole content. With the default argument
// the file stays empty, which is enough where only its name matters. QVERIFY2 returns from this
// helper alone: a failed open marks the test as failed, but the calling test goes on.
void WriteFile(const QString &path, const QByteArray &content = QByteArray())
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// The texts come in row order, so a comparison with the result checks the sorting as well as the
// content.
QStringList Entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Keys that reach the page's parent: what the page did not keep.
class KeyWitness : public QWidget
{
public:
    // Filled in order of arrival. Qt hands a key event on to the parent widget only when the child
    // leaves it unaccepted, so a key that the page accepts never gets here.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

// Searched for as plain text inside the Save button's style sheet, so it has to match the page's
// spelling to the character, without spaces after the commas. The checks that it is present keep
// the check that it is absent from passing through a mere change of spelling.
const QString saveIdleColour = QStringLiteral("rgb(127,127,127)");

} // namespace

// Tests the macro page through its named child widgets, building a new page in each test. The page
// reads the macro folder and the language while it is constructed, so a test puts its files and
// language in place first and creates the page afterwards. Later changes reach the page through
// clicks, sent events or the signals of the shared PostMsg object. init() and cleanup() run around
// each data row, so files, language and button names set by one row do not reach the next.
class TestMacroPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SandboxHome> home;

    template <typename T = QWidget>
    static T *Child(const Macro &page, const char *name)
    {
        return FindNamed<T>(&page, name);
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuiltWithLanguages(); }

    void init()
    {
        // The folders are created after the sandbox stands. WriteFile relies on them, as
        // QFile::open does not create missing directories.
        home = std::make_unique<SandboxHome>();
        UserFolderTree::Create();
        LanguageState::Reset();
    }

    void cleanup()
    {
        // QTest runs cleanup() after a failed test too, so the global state is put back even when
        // a check ends the test early.
        MacroPageState::Reset();
        LanguageState::Reset();
        // The button names are globals which a page in another language changes; 0 is English.
        SetMouseButtonNames(0);
        home.reset();
    }

    // What the folder holds, one entry at a time, and what the list shows.
    void listing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("kind");
        // The whole expected list, not just a match: the entry under test is the only one in the
        // folder.
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("A.ini") << "A.ini" << "file" << QStringList{"A"};
        QTest::newRow("b.ini") << "b.ini" << "file" << QStringList{"b"};
        QTest::newRow("c.xml") << "c.xml" << "file" << QStringList{};
        QTest::newRow("d.txt") << "d.txt" << "file" << QStringList{};
        // Ending in .ini is not enough: without its ending this name is a.ini, which still carries
        // one, and the file is left out.
        QTest::newRow("a.ini.ini") << "a.ini.ini" << "file" << QStringList{};
        // The ending is matched with its letter case, although the order of the list ignores case.
        QTest::newRow("upper-case ending") << "D.INI" << "file" << QStringList{};
        QTest::newRow("save temporary") << "h.ini" + QString(FileSave::temporaryMarker) + "Ab12Cd" << "file"
                                        << QStringList{};
        QTest::newRow("hidden file") << ".e.ini" << "file" << QStringList{};
        // This row and the next have a name that would be listed for a plain file, so it is the
        // kind of entry that keeps them out.
        QTest::newRow("link") << "f.ini" << "link" << QStringList{};
        QTest::newRow("folder") << "g.ini" << "folder" << QStringList{};
    }

    void listing()
    {
        QFETCH(QString, entry);
        QFETCH(QString, kind);
        QFETCH(QStringList, listed);
        const QString folder = MacroNames::Folder();
        const QString path = folder + '/' + entry;
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("link")) {
            // The target is a real file outside the macro folder. The link therefore does not
            // dangle, and an empty list shows that the link itself was passed over.
            const QString target = home->Home() + QStringLiteral("/target.ini");
            WriteFile(target);
            QVERIFY(QFile::link(target, path));
        } else {
            WriteFile(path);
        }
        Macro page;
        QCOMPARE(Entries(Child<QListWidget>(page, "listWidgetHong")), listed);
    }

    void listingIgnoresLetterCase()
    {
        // Written out of order, so the sorted result cannot come from the order of creation.
        for (const char *name : {"b.ini", "a2.ini", "A.ini", "C.ini"})
            WriteFile(MacroNames::Folder() + '/' + name);
        Macro page;
        // Ordering by character code would put capitals first and give A, C, a2, b.
        QCOMPARE(Entries(Child<QListWidget>(page, "listWidgetHong")), (QStringList{"A", "a2", "b", "C"}));
    }

    // Saves killed half-way left their temporaries: the page removes them
    // when it lists the folder, with or without the macro's own file, and
    // leaves every other file, a user's backup of a macro too.
    void saveLeftoversGo()
    {
        const QString folder = MacroNames::Folder() + '/';
        const QString marker = FileSave::temporaryMarker;
        // Near misses for the removal: E.ini.Ab12Cd has the six-character tail but not the marker,
        // and the F.txt entry has marker and tail but does not belong to an .ini file. Only A.ini
        // is also a macro to list.
        const QStringList kept{"A.ini", "C.ini.bak", "D.ini.Ab-2Cd", "E.ini.backup", "E.ini.Ab12Cd",
                               "F.txt" + marker + "Ab12Cd"};
        // Of the two leftovers, A's lies beside its macro file and B's has no macro file at all.
        for (const QString &name : kept + QStringList{"A.ini" + marker + "Ab12Cd", "B.ini" + marker + "q7Rt2Z"})
            WriteFile(folder + name);
        Macro page;
        QCOMPARE(Entries(Child<QListWidget>(page, "listWidgetHong")), QStringList{"A"});
        // Hidden files are included so that nothing left in the folder escapes the comparison.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // entryList sorts by its own rules, which ignore letter case by default, so both lists are
        // sorted again in the same way before they are compared.
        left.sort();
        QStringList expected = kept;
        expected.sort();
        QCOMPARE(left, expected);
    }

    void missingFolderListsNothing()
    {
        // init() has created the folder, so it has to be removed again before the page is built.
        QVERIFY(QDir(MacroNames::Folder()).removeRecursively());
        Macro page;
        QCOMPARE(Child<QListWidget>(page, "listWidgetHong")->count(), 0);
    }

    void form_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("focus");
        // Each rectangle is x, y, width and height within the page. StartRecord and StopRecord
        // share one rectangle because the page shows one of them at a time. The spin boxes take
        // focus by click only, so the Tab key does not lead into them.
        const struct {
            const char *name;
            QRect geometry;
            Qt::FocusPolicy focus;
        } widgets[] = {{"listWidgetKey", {350, 87, 261, 421}, Qt::NoFocus},
                       {"listWidgetHong", {70, 87, 261, 421}, Qt::ClickFocus},
                       {"ChooseEvent", {640, 490, 181, 30}, Qt::NoFocus},
                       {"NewHong", {70, 530, 116, 30}, Qt::NoFocus},
                       {"DeleteHong", {200, 530, 116, 30}, Qt::NoFocus},
                       {"Amend", {350, 530, 116, 30}, Qt::NoFocus},
                       {"DeleteKey", {485, 530, 116, 30}, Qt::NoFocus},
                       {"StartRecord", {637, 57, 190, 32}, Qt::NoFocus},
                       {"StopRecord", {637, 57, 190, 32}, Qt::NoFocus},
                       {"DelayTime", {660, 167, 76, 30}, Qt::ClickFocus},
                       {"NumberEdit", {660, 422, 76, 30}, Qt::ClickFocus},
                       {"Save", {640, 537, 116, 30}, Qt::NoFocus},
                       {"AutoInsertDelay", {640, 100, 20, 20}, Qt::NoFocus},
                       {"DefaultDelay", {640, 142, 211, 20}, Qt::NoFocus},
                       {"ReUntilLoose", {640, 285, 21, 20}, Qt::StrongFocus},
                       {"ReUntilClick", {640, 321, 21, 20}, Qt::NoFocus},
                       {"ReUntil", {640, 357, 16, 17}, Qt::NoFocus},
                       {"ReNumber", {640, 397, 191, 17}, Qt::NoFocus}};
        for (const auto &widget : widgets)
            QTest::newRow(widget.name) << widget.name << widget.geometry << int(widget.focus);
    }

    void form()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(int, focus);
        Macro page;
        // Equal minimum and maximum sizes fix the page at 883 by 630, which the absolute positions
        // in the table depend on.
        QCOMPARE(page.minimumSize(), QSize(883, 630));
        QCOMPARE(page.maximumSize(), QSize(883, 630));
        QWidget *widget = Child(page, qPrintable(name));
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(int(widget->focusPolicy()), focus);
    }

    void freshPage()
    {
        WriteFile(MacroNames::Folder() + QStringLiteral("/Copy.ini"), "3\n");
        Macro page;
        // isVisible() is false for every child of a window that is not shown, so without this the
        // visibility checks would say nothing about the page's own choice.
        page.show();
        QCOMPARE(Entries(Child<QListWidget>(page, "listWidgetHong")), QStringList{"Copy"});
        // The macro in the folder is listed but not chosen, so no events are on display.
        QCOMPARE(Child<QListWidget>(page, "listWidgetKey")->count(), 0);
        QVERIFY(Child(page, "StartRecord")->isVisible());
        QVERIFY(!Child(page, "StopRecord")->isVisible());
        QVERIFY(Child<QCheckBox>(page, "AutoInsertDelay")->isChecked());
        QVERIFY(!Child<QCheckBox>(page, "DefaultDelay")->isChecked());
        QVERIFY(Child<QCheckBox>(page, "ReNumber")->isChecked());
        QCOMPARE(Child<QSpinBox>(page, "NumberEdit")->value(), 1);
        QCOMPARE(Child<QSpinBox>(page, "DelayTime")->value(), 10);
        auto *save = Child<QToolButton>(page, "Save");
        QVERIFY(!save->isEnabled());
        QVERIFY(save->styleSheet().contains(saveIdleColour));
        for (const char *hidden : {"EasyDelay", "ReUntilLooseLabel_2", "ChooseMode"})
            QVERIFY2(!Child(page, hidden)->isVisible(), hidden);
        auto *events = Child<QComboBox>(page, "ChooseEvent");
        // One empty item, two insert options, the delay and five mouse buttons; texts() checks
        // them in that order.
        QCOMPARE(events->count(), 9);
        QCOMPARE(events->maxVisibleItems(), 5);
        QVERIFY(events->styleSheet().contains("Macro/ComboboxBack.png"));
        QVERIFY(Child(page, "listWidgetHong")->styleSheet().contains("Macro/Up.png"));
        QVERIFY(Child(page, "StartRecord")->styleSheet().contains("Macro/Record.png"));
        QVERIFY(Child(page, "StopRecord")->styleSheet().contains("Macro/Stop.png"));
    }

    // The record and stop buttons write their texts over their pictures: the
    // middle of each picture, where the text goes, is one plain colour.
    void recordPicturesLeaveTheTextClear_data()
    {
        QTest::addColumn<QString>("picture");
        for (const char *name : {"Record.png", "RecordHover.png", "Stop.png", "StopHover.png"})
            QTest::newRow(name) << name;
    }

    void recordPicturesLeaveTheTextClear()
    {
        QFETCH(QString, picture);
        const QImage image = PictureProbe::Generated("Macro", qPrintable(picture));
        // A picture that failed to load has no size, and the loops below would then check no pixel
        // and pass.
        QVERIFY(!image.isNull());
        // The middle half in each direction. For a picture of 190 by 32 it starts at 47,8 and
        // measures 95 by 16, so it covers x 47 to 141 and y 8 to 23. QRect's right() and bottom()
        // are the last pixels inside, hence the <= in the loops.
        const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2, image.height() / 2);
        // The first pixel of the area sets the colour that the others have to equal exactly, alpha
        // included.
        const QRgb fill = image.pixel(middle.topLeft());
        for (int y = middle.top(); y <= middle.bottom(); ++y) {
            for (int x = middle.left(); x <= middle.right(); ++x)
                QVERIFY2(image.pixel(x, y) == fill, qPrintable(QStringLiteral("a mark at %1,%2").arg(x).arg(y)));
        }
    }

    // A click on another cycle-mode box activates Save, and a click back on
    // the first keeps it active.
    void cycleModeActivatesSave_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("until released") << "ReUntilLoose";
        QTest::newRow("until any pressed") << "ReUntilClick";
        QTest::newRow("until pressed again") << "ReUntil";
    }

    void cycleModeActivatesSave()
    {
        QFETCH(QString, box);
        Macro page;
        page.show();
        auto *save = Child<QToolButton>(page, "Save");
        QTest::mouseClick(Child<QCheckBox>(page, qPrintable(box)), Qt::LeftButton);
        QVERIFY(Child<QCheckBox>(page, qPrintable(box))->isChecked());
        // The boxes exclude each other: choosing one clears ReNumber, which a fresh page has
        // checked.
        QVERIFY(!Child<QCheckBox>(page, "ReNumber")->isChecked());
        QVERIFY(save->isEnabled());
        QVERIFY(!save->styleSheet().contains(saveIdleColour));
        // This brings back the mode the page started with. Save stays on all the same, so it
        // reflects that something was clicked, not a difference from the starting state.
        QTest::mouseClick(Child<QCheckBox>(page, "ReNumber"), Qt::LeftButton);
        QVERIFY(Child<QCheckBox>(page, "ReNumber")->isChecked());
        QVERIFY(save->isEnabled());
    }

    // Leaving the device while a recording runs puts the page back to idle,
    // with Save off.
    void leavingTheDevice()
    {
        Macro page;
        page.show();
        // No recording is started here. The test sets the widget states of a running recording by
        // hand, which keeps the keyboard hook out of it. EasyDelay is in the list because it must
        // be enabled again, though it stays hidden.
        const QList<QWidget *> recordingOff = {
            Child(page, "AutoInsertDelay"), Child(page, "DefaultDelay"), Child(page, "EasyDelay"),
            Child(page, "ReUntilLoose"),    Child(page, "ReUntilClick"), Child(page, "ReUntil"),
            Child(page, "ReNumber"),        Child(page, "ChooseEvent"),  Child(page, "DelayTime"),
            Child(page, "NumberEdit"),      Child(page, "listWidgetHong")};
        for (QWidget *widget : recordingOff)
            widget->setEnabled(false);
        Child(page, "StartRecord")->hide();
        Child(page, "StopRecord")->show();
        // Switched on first, so that finding it off afterwards proves the page did it.
        Child(page, "Save")->setEnabled(true);
        const ScopedFlag recording(macroRecordingActive);

        // Attached after the set-up, so it counts only what leaving the device sends.
        QSignalSpy recordStates(PostMsg::GetInstance(), &PostMsg::SigStartRecord);
        PostMsg::GetInstance()->EmitSigSetMacroPage();

        QCOMPARE(recordStates.size(), 1);
        // The signal carries 0 when a recording starts and 1 when it has ended.
        QCOMPARE(recordStates.first().first().toInt(), 1);
        QVERIFY(!macroRecordingActive);
        for (QWidget *widget : recordingOff)
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
        QVERIFY(Child(page, "StartRecord")->isVisible());
        QVERIFY(!Child(page, "StopRecord")->isVisible());
        QVERIFY(!Child(page, "Save")->isEnabled());
        QVERIFY(Child(page, "Save")->styleSheet().contains(saveIdleColour));
        QVERIFY(!Child(page, "EasyDelay")->isVisible());

        // Idle already: the same again.
        PostMsg::GetInstance()->EmitSigSetMacroPage();
        // The signal goes out even when there is nothing to end, so the count rises from 1 to 2.
        QCOMPARE(recordStates.size(), 2);
        QCOMPARE(recordStates.last().first().toInt(), 1);
    }

    void keysThePageKeeps_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("passedOn");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
        QTest::newRow("F12") << int(Qt::Key_F12) << false;
        QTest::newRow("A") << int(Qt::Key_A) << true;
        QTest::newRow("F11") << int(Qt::Key_F11) << true;
    }

    void keysThePageKeeps()
    {
        QFETCH(int, key);
        QFETCH(bool, passedOn);
        KeyWitness parent;
        // The page has to be a child of the witness for refused keys to travel there. The parent
        // owns it and deletes it at the end of the test.
        auto *page = new Macro(&parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent, eventWaitLimitMs));
        // Sent straight to the page, so the result does not depend on which widget has the focus.
        QTest::keyClick(page, Qt::Key(key));
        QCOMPARE(parent.keys.contains(key), passedOn);
    }

    // A press on empty page space ends the editing of a spin box; a press on
    // a spin box keeps it.
    void pressOutsideTheSpinBoxes()
    {
        Macro page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, eventWaitLimitMs));
        // hasFocus() is true only in the active window, so the checks need this window activated.
        page.activateWindow();
        auto *delay = Child<QSpinBox>(page, "DelayTime");
        auto *count = Child<QSpinBox>(page, "NumberEdit");
        delay->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(delay->hasFocus(), eventWaitLimitMs);
        // The press goes to the page itself, at the place where NumberEdit lies; geometry() is in
        // the page's coordinates, which gives 697,436. The page thus has to judge by position, and
        // a press over either spin box leaves the focus where it was, here on DelayTime.
        QTest::mousePress(&page, Qt::LeftButton, {}, count->geometry().center());
        QVERIFY(delay->hasFocus());

        // This point lies left of the lists and below the bottom row of buttons. The right button
        // is used to show that the rule is not tied to the left one.
        QTest::mousePress(&page, Qt::RightButton, {}, QPoint(20, 600));
        QVERIFY(!delay->hasFocus());
        QVERIFY(!count->hasFocus());
        QVERIFY(page.hasFocus());
    }

    // Ctrl+Space on the focused macro list and a Ctrl+click on the entry on
    // display leave that entry chosen, as Save and Delete still act on it.
    void shownEntryStaysChosen_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Ctrl+Space") << true;
        QTest::newRow("Ctrl+click") << false;
    }

    void shownEntryStaysChosen()
    {
        QFETCH(bool, byKey);
        // The two macros hold different events, so the event list tells which one is on display:
        // 0x05 1 0 is shown as B+.
        MacroPageFixture fixture({{"copy", "3\n0x06 1 0\n"}, {"paste", "2\n0x05 1 0\n"}});
        fixture.Page().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.Page(), eventWaitLimitMs));
        QListWidget *list = fixture.MacroList();
        QVERIFY(fixture.ClickEntry("paste"));
        // The list is sorted by name, so copy is row 0 and paste row 1.
        QListWidgetItem *paste = list->item(1);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{paste});
        if (byKey) {
            list->setFocus();
            // Focus may arrive late, and a key pressed before that would go to another widget.
            QTRY_COMPARE_WITH_TIMEOUT(KeyboardTarget(), static_cast<QWidget *>(list), eventWaitLimitMs);
            QCOMPARE(ClickFocusedKey(Qt::Key_Space, Qt::ControlModifier), static_cast<QWidget *>(list));
        } else {
            // The items are drawn on the viewport and visualItemRect() uses its coordinates, so
            // the click goes there and not to the list widget.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(paste).center());
        }
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{paste});
        QCOMPARE(fixture.Events(), QStringList{"B+"});

        // Set up before the click, because a modal dialog holds up Click() until something answers
        // it. The button pressed in the dialog confirms the deletion.
        ModalAnswerer answerer(ModalAnswerer::Click(QStringLiteral("NewHong")));
        fixture.Click("DeleteHong");
        QCOMPARE(answerer.Dialogs(), QStringList{"DeleteConfirm"});
        // Only paste is gone, which shows that Delete acted on the entry that had stayed chosen.
        QCOMPARE(fixture.Entries(), QStringList{"copy"});
        // The remaining macro does not become chosen in place of the deleted one.
        QVERIFY(list->selectedItems().isEmpty());
    }

    void texts_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << 0;
        QTest::newRow("Chinese") << 1;
        QTest::newRow("Russian") << 2;
    }

    // Every text of the page, at construction in that language.
    void texts()
    {
        QFETCH(int, language);
        LanguageState::Use(language);
        Macro page;
        // The expected texts come from the program's own tables, so this test checks which key
        // each widget uses, not the wording.
        const auto macroText = [language](const char *key) { return LanguageText(macroTexts, language, key); };
        const QVector<QPair<const char *, QString>> expected = {
            {"label", macroText("MacroList")},
            {"label_2", macroText("KeyList")},
            {"NewHong", macroText("NewMacro")},
            {"EasyDelay", macroText("randomDelay")},
            {"DeleteHong", macroText("Delete")},
            {"Amend", macroText("Modify")},
            {"DeleteKey", macroText("Delete")},
            {"StartRecord", macroText("StartRecord")},
            {"StopRecord", macroText("StopRecord")},
            {"AutoInsertDelayLabel", macroText("AutoDelay")},
            {"DefaultDelay", macroText("DefaultDelay")},
            {"ReUntilLooseLabel", macroText("UntilThisReleased")},
            {"ReUntilClickLabel", macroText("UntilAnyPressed")},
            {"ReUntilLabel", macroText("UntilThisPressed")},
            {"ReNumber", macroText("CycleTimes")},
            {"label_3", macroText("InsertEvent")},
            {"Save", LanguageText(commonTexts, language, "Save")}};
        for (const auto &text : expected) {
            // Without this, a key with no text would pass, as an empty text on the widget would
            // equal it.
            QVERIFY2(!text.second.isEmpty(), text.first);
            QWidget *widget = Child(page, text.first);
            // What is not a label is cast to a button unchecked, so the table may hold only labels
            // and buttons, check boxes included.
            const QString shown = qobject_cast<QLabel *>(widget) ? static_cast<QLabel *>(widget)->text()
                                                                 : static_cast<QAbstractButton *>(widget)->text();
            QCOMPARE(shown, text.second);
        }
        QVERIFY(Child(page, "NewHong")->toolTip().isEmpty());
        // The window title stays the same in all three languages.
        QCOMPARE(page.windowTitle(), QStringLiteral("Form"));

        QStringList items;
        auto *events = Child<QComboBox>(page, "ChooseEvent");
        for (int item = 0; item < events->count(); ++item)
            items << events->itemText(item);
        const MouseButtonNameSet names = MouseButtonNamesOf(language);
        // The order fixes the indexes other tests use: 3 is the delay, 4 the left button and 6 the
        // middle one.
        QCOMPARE(items, (QStringList{"", LanguageText(insertEventOptions, language, "0"),
                                     LanguageText(insertEventOptions, language, "1"), macroText("Delay"), names.left,
                                     names.right, names.middle, names.forward, names.back}));
        // Building the page also sets the global button names to its language.
        QCOMPARE(leftButtonName, names.left);
        QCOMPARE(backButtonName, names.back);
        auto *levels = Child<QComboBox>(page, "ChooseMode");
        QCOMPARE(levels->count(), 10);
        // Rows and keys both run from 0 to 9, so the last of the ten rows has the key 9.
        QCOMPARE(levels->itemText(9), LanguageText(randomDelayOptions, language, "9"));
    }

    // A switch changes the combo items, labels and the five names at once;
    // the rows and the chosen entry stay.
    void languageSwitch()
    {
        WriteFile(MacroNames::Folder() + QStringLiteral("/Copy.ini"));
        Macro page;
        auto *events = Child<QComboBox>(page, "ChooseEvent");
        auto *eventList = Child<QListWidget>(page, "listWidgetKey");
        // Stands for an event already in the list, written with the name in use at that time.
        eventList->addItem(leftButtonName);
        const QString englishLeft = leftButtonName;
        // The middle button, an item whose text changes with the language, so the index has to
        // survive the renaming.
        events->setCurrentIndex(6);

        PostMsg::GetInstance()->EmitSigAllLanguage(1);

        QCOMPARE(events->currentIndex(), 6);
        QCOMPARE(events->itemText(0), QString());
        QCOMPARE(events->itemText(4), MouseButtonNamesOf(1).left);
        QCOMPARE(leftButtonName, MouseButtonNamesOf(1).left);
        QCOMPARE(Child<QLabel>(page, "label")->text(), LanguageText(macroTexts, 1, "MacroList"));
        // The row keeps its English text although the global name is Chinese by now.
        QCOMPARE(eventList->item(0)->text(), englishLeft);
        QCOMPARE(Entries(Child<QListWidget>(page, "listWidgetHong")), QStringList{"Copy"});
    }

    // Qt's own language change: the form's built-in texts, values and the
    // chosen entry kept.
    void qtLanguageChange()
    {
        Macro page;
        auto *events = Child<QComboBox>(page, "ChooseEvent");
        events->setCurrentIndex(3);
        // 500 and 7 differ from a fresh page's 10 and 1, so a reset to the form's defaults would
        // show.
        Child<QSpinBox>(page, "DelayTime")->setValue(500);
        Child<QSpinBox>(page, "NumberEdit")->setValue(7);
        QEvent change(QEvent::LanguageChange);
        // sendEvent() returns after the page has handled the event, so the event can live on the
        // stack and the checks can follow directly.
        QApplication::sendEvent(&page, &change);
        QCOMPARE(events->currentIndex(), 3);
        // The language in use is still English: this event brings back the texts built into the
        // form, which are Chinese.
        QCOMPARE(events->itemText(3), QStringLiteral("延时"));
        QCOMPARE(Child<QSpinBox>(page, "DelayTime")->value(), 500);
        QCOMPARE(Child<QSpinBox>(page, "NumberEdit")->value(), 7);
        QCOMPARE(Child<QToolButton>(page, "NewHong")->text(), QStringLiteral("新建宏"));
    }
};

// Provides main() with an application object for the widgets. The .moc file included below is
// needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMacroPage)
#include "tst_macropage.moc"
