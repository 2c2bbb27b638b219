// The macro page in the real main window against the simulated mouse: macro
// files of the per-user folder shown in the language chosen on the device
// list, a recording that keeps every key from the window and locks the
// frame's page buttons until it ends, and a macro made, recorded and saved
// that is still there after a restart.

#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FocusedKey.h"
#include "MacroPageFixture.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "ProgramGlobalsScope.h"
#include "SimWorldScope.h"
#include "WaitNoticeAnswer.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "core/language/LanguageText.h"
#include "macro/MacroRecordingFlag.h"
#include "core/device/PostMsg.h"
#include "core/files/UserFolderTree.h"
#include "macro/Macro.h"
#include "platform/KeyboardHook.h"
#include "platform/VirtualKeys.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"
#include "widgets/mytoolButtonEnter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {
// Drives a real DialogMain with simulated clicks and injected keys, then compares what its widgets
// show with what was written or recorded. Before each test, init sets up a new world, the user
// folders and reset globals; the test itself calls Build, after writing any macro files it needs.
// The page is reached by clicking a device card or through ShowMacroPage, and the widget lookups
// work only while a window exists. Close ends a window both in cleanup and midway through the
// restart test.
constexpr int macroPageIndex = 3;

QStringList Entries(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// An item of type 1 is a release and gets a trailing "-", so the two rows of one key differ:
// "Enter", then "Enter-". Other rows, such as "10ms", keep their text.
QStringList Events(const QListWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text() + (list->item(row)->type() == 1 ? "-" : "");
    return rows;
}

// The event enters at the keyboard hook and not as a Qt key event, so no widget needs the focus.
void Inject(int key, bool down)
{
    KeyboardHook::Inject(key, down ? KeyboardHook::KeyDownMessage : KeyboardHook::KeyUpMessage);
}
} // namespace

class TestMacroRoad : public QObject
{
    Q_OBJECT

private:
    // Declared before the window, so that even plain member destruction, which runs in reverse
    // order, takes the window down first.
    std::unique_ptr<SimWorldScope> world;
    std::unique_ptr<DialogMain> window;

    // Looked up anew on each call, so no pointer to the page outlives a window that Close has
    // destroyed.
    Macro *Page() const { return window->DeviceFrame()->findChild<Macro *>(); }
    // Searches below the macro page alone, so a plain name such as "label" cannot match a widget
    // elsewhere in the frame.
    template <typename T = QWidget>
    T *PageChild(const char *name) const
    {
        return FindNamed<T>(Page(), name);
    }
    template <typename T = QWidget>
    T *FrameChild(const char *name) const
    {
        return FindNamed<T>(window->DeviceFrame(), name);
    }

    void Build()
    {
        window = std::make_unique<DialogMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), eventWaitLimitMs));
    }

    // The device frame shown without a device being opened, its macro page
    // chosen.
    void ShowMacroPage()
    {
        // Sent first, because the frame must be showing before its MacroButton is clicked.
        PostMsg::GetInstance()->EmitSigChangeMainDialog(1);
        QTest::mouseClick(FrameChild<QToolButton>("MacroButton"), Qt::LeftButton);
        QCOMPARE(FrameChild<QStackedWidget>("stackedWidgetDialog")->currentIndex(), macroPageIndex);
    }

    // List items are no widgets, so the click goes to the viewport, at the centre of the item's
    // rectangle. False means that no entry has exactly this name.
    bool ClickEntry(const QString &name)
    {
        auto *list = PageChild<QListWidget>("listWidgetHong");
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        return true;
    }

    void Close()
    {
        // Lets cleanup call this again after a test has already closed its window.
        if (!window)
            return;
        // The device link must come to rest while the window still exists.
        QVERIFY(DeviceLinkState::Settle());
        PostMsg::GetInstance()->EmitSigChangeSize(3);
        window.reset();
    }

private slots:
    void initTestCase() { ProgramFolder::UseBuilt(); }

    void init()
    {
        // The world comes first, so that the folders are created and the globals reset with it in
        // place.
        world = std::make_unique<SimWorldScope>();
        UserFolderTree::Create();
        ProgramGlobalsScope::Reset();
    }

    void cleanup()
    {
        Close();
        world.reset();
        ProgramGlobalsScope::Reset();
    }

    // Macro files of the per-user folder on the opened mouse's macro page,
    // in the language chosen on the device list.
    void macroFilesOnTheOpenedMouse()
    {
        MacroPageFixture::WriteMacro("Copy", "255\n0x01 4 0\n10ms\n0x01 4 1\n");
        MacroPageFixture::WriteMacro("Reload", "3\n0x15 1 0\n");
        Build();
        auto *languages = FindNamed<QComboBox>(window->DeviceList(), "comboBox");
        languages->setCurrentIndex(1);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand.
        emit languages->activated(1);

        // Must exist before the card is clicked: a modal dialog runs its own event loop and would
        // hold the test there until answered.
        ModalAnswerer answerer(LetTheWaitNoticeWork());
        auto *card = window->DeviceList()->findChild<mytoolButtonEnter *>("btn0");
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!answerer.Records().isEmpty(), eventWaitLimitMs);
        QTest::mouseClick(FrameChild<QToolButton>("MacroButton"), Qt::LeftButton);
        QCOMPARE(FrameChild<QStackedWidget>("stackedWidgetDialog")->currentIndex(), macroPageIndex);

        QCOMPARE(Entries(PageChild<QListWidget>("listWidgetHong")), (QStringList{"Copy", "Reload"}));
        // The expected texts come from the language tables at the index chosen above, so rewording
        // a translation does not break the test.
        QCOMPARE(PageChild<QLabel>("label")->text(), LanguageText(macroTexts, 1, "MacroList"));
        QCOMPARE(PageChild<QToolButton>("Save")->text(), LanguageText(commonTexts, 1, "Save"));
        QVERIFY(ClickEntry("Copy"));
        const QString left = MouseButtonNamesOf(1).left;
        // The file's first line, 255, makes no row. "0x01 4 0" shows as the left button's press,
        // "10ms" as itself and "0x01 4 1" as the release.
        QCOMPARE(Events(PageChild<QListWidget>("listWidgetKey")), (QStringList{left, "10ms", left + "-"}));
    }

    // While a recording started on the page runs, the window takes no key
    // and the frame's page buttons are off; Stop, the limit and leaving the
    // device each end it, after which an injected key adds nothing.
    void recordingInTheMainWindow_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("Stop") << "Stop";
        QTest::newRow("the limit") << "limit";
        QTest::newRow("leaving the device") << "leave";
    }

    void recordingInTheMainWindow()
    {
        QFETCH(QString, ending);
        // A file with a first line and no events, so each row seen later comes from the recording.
        MacroPageFixture::WriteMacro("Copy", "1\n");
        Build();
        ShowMacroPage();
        QVERIFY(ClickEntry("Copy"));
        QTest::mouseClick(PageChild<QPushButton>("StartRecord"), Qt::LeftButton);
        QVERIFY(macroRecordingActive);
        const QStringList pageButtons = {"PreButton", "Advanced", "ButtonMain", "SensorButton",
                                         "LightsButton", "MacroButton", "FormSetting"};
        for (const QString &name : pageButtons)
            QVERIFY2(!FrameChild(qPrintable(name))->isEnabled(), qPrintable(name));

        // Without an active window no widget has the focus to receive the key.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get(), eventWaitLimitMs));
        QSignalSpy enter(PostMsg::GetInstance(), &PostMsg::SigEnterKey);
        QVERIFY(ClickFocusedKey(Qt::Key_Return));
        QCOMPARE(enter.count(), 0);
        auto *events = PageChild<QListWidget>("listWidgetKey");
        // The middle row is the time between press and release, which varies between runs, so it
        // is compared with itself; the keys and the count of three rows are what is checked.
        QCOMPARE(Events(events), (QStringList{"Enter", events->item(1)->text(), "Enter-"}));

        ModalAnswerer answerer(0);
        if (ending == QLatin1String("Stop")) {
            QTest::mouseClick(PageChild<QPushButton>("StopRecord"), Qt::LeftButton);
        } else if (ending == QLatin1String("limit")) {
            // Return's press and release were events 0 and 1, so counting goes on at 2: even
            // numbers press A, odd ones release it, up to 69. The notice must appear exactly once,
            // though keys may still arrive after it.
            for (int event = 2; event < 70; ++event)
                Inject('A', event % 2 == 0);
            QCOMPARE(answerer.Dialogs(), QStringList{"KeyNumberLimit"});
        } else {
            QTest::mouseClick(FrameChild<QToolButton>("UpArrow"), Qt::LeftButton);
        }
        QVERIFY(!macroRecordingActive);
        const int rows = events->count();
        Inject('B', true);
        Inject('B', false);
        QCOMPARE(events->count(), rows);
        // Stop and leaving the device turn the page buttons on again; after the limit they are
        // expected to stay off.
        const bool buttonsBack = ending != QLatin1String("limit");
        for (const QString &name : pageButtons)
            QCOMPARE(FrameChild(qPrintable(name))->isEnabled(), buttonsBack);
    }

    // The user makes "Copy", records Ctrl+C and saves; after a restart the
    // page lists it and loads the same events.
    void recordedMacroAfterARestart()
    {
        Build();
        ShowMacroPage();
        // Runs inside the modal dialog that the page's NewHong button opens, so it is set up
        // before that click. It types the name and then presses the dialog's own NewHong.
        ModalAnswerer naming([](QDialog *dialog) {
            QTest::keyClicks(FindNamed<QLineEdit>(dialog, "lineEdit"), "Copy");
            return ModalAnswerer::Click("NewHong")(dialog);
        });
        QTest::mouseClick(PageChild<QToolButton>("NewHong"), Qt::LeftButton);
        QCOMPARE(Entries(PageChild<QListWidget>("listWidgetHong")), QStringList{"Copy"});
        QTest::mouseClick(PageChild<QPushButton>("StartRecord"), Qt::LeftButton);
        Inject(VirtualKeys::LControl, true);
        Inject('C', true);
        Inject('C', false);
        Inject(VirtualKeys::LControl, false);
        QTest::mouseClick(PageChild<QPushButton>("StopRecord"), Qt::LeftButton);
        // Made after the recording, so that it counts only the signal sent by the save.
        QSignalSpy updates(PostMsg::GetInstance(), &PostMsg::SigUpDataMacro);
        QTest::mouseClick(PageChild<QToolButton>("Save"), Qt::LeftButton);
        QCOMPARE(updates.size(), 1);
        const QStringList recorded = Events(PageChild<QListWidget>("listWidgetKey"));
        // Four key events with three times between them: keys stand at rows 0, 2, 4 and 6, times
        // at 1, 3 and 5.
        QCOMPARE(recorded.size(), 7);
        QCOMPARE(recorded.at(0), QStringLiteral("LCtrl"));
        QCOMPARE(recorded.at(2), QStringLiteral("C"));
        QCOMPARE(recorded.at(4), QStringLiteral("C-"));
        QCOMPARE(recorded.at(6), QStringLiteral("LCtrl-"));

        // The restart is a second DialogMain in the same process and world, so the saved macro
        // file is still there to be listed.
        Close();
        Build();
        ShowMacroPage();
        QCOMPARE(Entries(PageChild<QListWidget>("listWidgetHong")), QStringList{"Copy"});
        QVERIFY(ClickEntry("Copy"));
        // Compares all seven rows, so the recorded times must survive saving and loading as well
        // as the keys.
        QCOMPARE(Events(PageChild<QListWidget>("listWidgetKey")), recorded);
    }
};

QTEST_MAIN(TestMacroRoad)
#include "tst_macroroad.moc"
