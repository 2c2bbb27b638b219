// The first opening of a mouse in a run, through the real main window and a
// click on its card, the program's clock moved by the test: the pause, the
// handshake, the wait notice and the read to its end. What waits for the
// mouse from the user's last run (a macro renamed, deleted or saved while the
// mouse was off) reaches it, however long the frame takes to build its pages;
// the notice's wait counts from the read, not from the program's own work.

#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "MacroPageFixture.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "TestBytes.h"

#include "buttons/Buttoninterface.h"
#include "core/device/DeviceGlobals.h"
#include "core/device/ImageLock.h"
#include "core/device/PostMsg.h"
#include "core/language/LanguageText.h"
#include "core/macros/MacroEncoding.h"
#include "core/macros/MacroNames.h"
#include "macro/Macro.h"
#include "macro/QuestionDialog.h"
#include "platform/hidusb/HIDUsbControl.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"
#include "shell/PageTurnsGiveWay.h"
#include "widgets/mytoolButtonEnter.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QListWidget>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {
constexpr int macroButton = 4;
constexpr const char *macroSelector = "StartPause";
// The wait notice's own wait for the read.
constexpr int noticeWaitMs = 2500;
constexpr int maxNoticeWaits = 8;
constexpr int settingsPage = 6;

bool SetMousePower(bool on)
{
    return HidSim_SetMousePower(OpenedMouseScope::mouseId, on);
}
} // namespace

class TestFirstOpening : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;
    std::unique_ptr<ManualTime> time;
    std::unique_ptr<DialogMain> window;
    // The reads that reached the pages (the last of the read's signals
    // delivered on this thread).
    int readsArrived = 0;
    // Button 4's label on the button page as the read of an opening found it.
    QString labelBeforeTheRead;
    QObject readsContext;

    Dialog *Frame() const { return window->DeviceFrame(Dialog::Pages::RestLater); }
    template <typename T = QWidget>
    T *FrameChild(const char *name) const
    {
        return FindNamed<T>(Frame(), name);
    }
    Macro *MacroPage() const { return Frame()->findChild<Macro *>(); }
    QToolButton *MacroSelector() const
    {
        return FindNamed<QToolButton>(Frame()->findChild<Buttoninterface *>(), macroSelector);
    }
    int FramePage() const { return FrameChild<QStackedWidget>("stackedWidgetDialog")->currentIndex(); }
    QListWidget *MacroList() const { return FindNamed<QListWidget>(MacroPage(), "listWidgetHong"); }

    void StartProgram()
    {
        window = std::make_unique<DialogMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), eventWaitLimitMs));
    }

    // The window's close button: the frame's while it is shown, which keeps
    // the device's cache first, else the device list's (which keeps none:
    // as a run that ended without closing would leave it).
    void CloseProgram(bool keepCache = true)
    {
        const bool frameShown = window->findChild<QStackedWidget *>("stackedWidgetMain")->currentIndex() == 1;
        QWidget *page = frameShown && keepCache ? static_cast<QWidget *>(Frame()) : window->DeviceList();
        QTest::mouseClick(FindNamed<QToolButton>(page, "CloseButton"), Qt::LeftButton);
        window.reset();
    }

    // The wait notice of an opening: the read waited for to its end, then
    // the notice's own wait on the test clock. With slowPages, the clock
    // first moves past that wait before the frame has built the pages the
    // read waits for, as on a busy machine.
    ModalAnswerer::Action NoticeThroughTheRead(bool slowPages)
    {
        return [this, slowPages](QDialog *dialog) {
            if (dialog->objectName() != QLatin1String("UpDataParam"))
                return 0;
            const int before = readsArrived;
            if (slowPages)
                time->Advance(noticeWaitMs + 500);
            if (!QTest::qWaitFor([&] { return readsArrived > before || !dialog->isVisible(); }, eventWaitLimitMs))
                qWarning("the read never reached the pages");
            // The mouse's return, seen meanwhile by the link's online check,
            // may start another handshake, which restarts the notice's wait.
            for (int wait = 0; wait < maxNoticeWaits && dialog->isVisible(); ++wait)
                time->Advance(noticeWaitMs);
            return 0;
        };
    }

    // The dialogs shown, but for wait notices that closed by themselves.
    static QStringList OtherThanWaitNotices(const ModalAnswerer &answerer)
    {
        QStringList others;
        for (const ModalRecord &record : answerer.Records()) {
            if (record.dialog != QLatin1String("UpDataParam") || !record.closedItself)
                others << record.dialog + (record.closedItself ? "" : " (left open)");
        }
        return others;
    }

    // A click on the card, the pause on the test clock, and for a mouse that
    // answers its notice through the read; every dialog answered by answerer.
    bool OpenFromCard()
    {
        auto *card = window->DeviceList()->findChild<mytoolButtonEnter *>("btn0");
        if (!card)
            return false;
        QTest::mouseClick(card, Qt::LeftButton);
        // The last page built lets the read go: nothing of it has reached
        // the pages yet.
        Frame()->WhenPagesBuilt([this] { labelBeforeTheRead = MacroSelector()->text(); });
        const auto made = std::make_shared<bool>(false);
        Frame()->WhenWorkerMade([made] { *made = true; });
        if (!QTest::qWaitFor([made] { return *made; }, eventWaitLimitMs))
            return false;
        time->Advance(DeviceLinkState::handshakePauseMs + PageTurnsGiveWay::noticeGraceMs);
        // Every page built and the handshake over: only now may the link be
        // waited for, which an unbuilt page would hold up.
        if (!QTest::qWaitFor([this] { return Frame()->PagesBuilt(); }, eventWaitLimitMs))
            return false;
        return DeviceLinkState::Settle();
    }

    void ShowPage(const char *pageButton) { QTest::mouseClick(FrameChild<QToolButton>(pageButton), Qt::LeftButton); }

    // The button page gives button 4 the macro, as a click does.
    void BindMacro(const QString &name)
    {
        ShowPage("ButtonMain");
        auto *buttons = Frame()->findChild<Buttoninterface *>();
        FindNamed<QToolButton>(buttons, macroSelector)->setChecked(true);
        const QWidget *container = FindNamed<QScrollArea>(buttons, "scrollArea_7")->widget();
        for (QToolButton *button : container->findChildren<QToolButton *>()) {
            if (button->text() == name) {
                button->setChecked(false);
                button->click();
                return;
            }
        }
        QFAIL(qPrintable("no macro button " + name));
    }

    void SelectMacro(const QString &name)
    {
        const QList<QListWidgetItem *> items = MacroList()->findItems(name, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        MacroList()->setCurrentItem(items.first());
        QMetaObject::invokeMethod(MacroPage(), "on_listWidgetHong_clicked", Q_ARG(QModelIndex, MacroList()->currentIndex()));
    }

    // On the macro page, as the user does it: "rename" Mine to Yours,
    // "delete" Mine, or "save" Mine with a key added.
    void ChangeMine(const QString &change)
    {
        ShowPage("MacroButton");
        SelectMacro("Mine");
        if (change == "rename") {
            ModalAnswerer answerer([](QDialog *dialog) {
                if (auto *question = qobject_cast<QuestionDialog *>(dialog))
                    question->enteredName = "Yours";
                return 0;
            });
            QMetaObject::invokeMethod(MacroPage(), "RenameMacro");
        } else if (change == "delete") {
            ModalAnswerer answerer(ModalAnswerer::Click("NewHong"));
            QMetaObject::invokeMethod(MacroPage(), "on_DeleteHong_clicked");
        } else {
            auto *events = FindNamed<QListWidget>(MacroPage(), "listWidgetKey");
            events->addItem(new QListWidgetItem("20ms", nullptr, 0));
            events->addItem(new QListWidgetItem("B", nullptr, 0));
            ModalAnswerer answerer;
            QMetaObject::invokeMethod(MacroPage(), "on_listWidgetKey_itemChanged", Q_ARG(QListWidgetItem *, events->item(0)));
            QMetaObject::invokeMethod(MacroPage(), "on_Save_clicked");
        }
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuiltWithLanguages();
        QObject::connect(PostMsg::GetInstance(), &PostMsg::SigForm, &readsContext, [this] { ++readsArrived; });
    }

    void init()
    {
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
        time = std::make_unique<ManualTime>();
    }

    void cleanup()
    {
        // The list shown again lets go of a read still waiting for pages.
        ModalAnswerer late;
        if (window)
            window->SlotChangeMainDialog(0);
        QVERIFY(DeviceLinkState::Settle());
        if (window)
            CloseProgram();
        time.reset();
        QVERIFY(world.Close());
    }

    // Mine on button 4; the mouse off, the user renames, deletes or saves
    // Mine; the mouse comes back while the program is closed, or while it
    // shows the device list after an opening with the mouse off (which shows
    // the device's cache, kept before Mine was bound when the run before
    // ended without closing). The first opening that finds the mouse
    // answering gives it what the user last did: nothing written back from
    // the mouse, no copy kept, nothing said.
    void offlineChangeReachesTheMouse_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("backWhileClosed");
        QTest::addColumn<bool>("cacheKept");
        for (const char *change : {"rename", "delete", "save"}) {
            QTest::addRow("%s, the mouse back while the program was closed", change) << change << true << true;
            QTest::addRow("%s, the mouse back while the list was shown", change) << change << false << true;
            QTest::addRow("%s, the mouse back while the list was shown, an older cache", change)
                << change << false << false;
        }
    }

    void offlineChangeReachesTheMouse()
    {
        QFETCH(QString, change);
        QFETCH(bool, backWhileClosed);
        QFETCH(bool, cacheKept);
        MacroPageFixture::WriteMacro("Mine", "3\n0x04 1 0\n10ms\n0x04 1 1\n");
        const QByteArray defaultBinding = OpenedMouseScope::FlashBinding(macroButton);
        {
            ModalAnswerer answerer(NoticeThroughTheRead(false));
            StartProgram();
            QVERIFY(OpenFromCard());
            BindMacro("Mine");
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(OpenedMouseScope::FlashMacroRecord(macroButton), Bytes(ReadMacroFile("Mine").record));
        }
        QVERIFY(SetMousePower(false));
        if (backWhileClosed) {
            ChangeMine(change);
            CloseProgram();
            QVERIFY(world.Restart());
        } else {
            CloseProgram(cacheKept);
            QVERIFY(world.Restart());
            QVERIFY(SetMousePower(false));
            ModalAnswerer answerer;
            StartProgram();
            QVERIFY(OpenFromCard());
            ChangeMine(change);
            QTest::mouseClick(FrameChild<QToolButton>("UpArrow"), Qt::LeftButton);
            QCOMPARE(window->findChild<QStackedWidget *>("stackedWidgetMain")->currentIndex(), 0);
            QVERIFY(SetMousePower(true));
        }
        const QStringList files = MacroNames::List();
        const QByteArray last = files.isEmpty() ? QByteArray() : MacroPageFixture::ReadMacro(files.first());

        ModalAnswerer answerer(NoticeThroughTheRead(false));
        if (backWhileClosed)
            StartProgram();
        QVERIFY(OpenFromCard());
        QVERIFY(DeviceLinkState::Settle());

        QVERIFY(!answerer.Records().isEmpty());
        QCOMPARE(OtherThanWaitNotices(answerer), QStringList());
        QCOMPARE(MacroNames::List(), files);
        const QString prefix = LanguageText(macroTexts, 0, QStringLiteral("MacroSeond"));
        const QString selector = MacroSelector()->text();
        // Before the first read of a run the page shows the device's cache,
        // with what waits for the mouse, not an image nothing was read into.
        if (backWhileClosed)
            QCOMPARE(labelBeforeTheRead, selector);
        if (change == "delete") {
            QVERIFY(files.isEmpty());
            QCOMPARE(OpenedMouseScope::FlashBinding(macroButton), defaultBinding);
            QVERIFY2(!selector.startsWith(prefix), qPrintable(selector));
        } else {
            const QString name = change == "rename" ? "Yours" : "Mine";
            QCOMPARE(files, QStringList{name});
            QCOMPARE(MacroPageFixture::ReadMacro(name), last);
            QCOMPARE(OpenedMouseScope::FlashMacroRecord(macroButton), Bytes(ReadMacroFile(name).record));
            QCOMPARE(selector, prefix + name);
        }
    }

    // A frame button pressed before the wait notice shows, its press queued
    // behind the handshake's signal as a busy machine queues it: a page
    // button shows its page, under its button alone, before the notice takes
    // the input; the way back to the list leaves the device, and no notice
    // shows for it, then or later.
    void pressedBeforeTheNoticeShows_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::newRow("a page button") << "FormSetting";
        QTest::newRow("the way back") << "UpArrow";
    }

    void pressedBeforeTheNoticeShows()
    {
        QFETCH(QString, pressed);
        StartProgram();
        {
            ModalAnswerer opening(NoticeThroughTheRead(false));
            QVERIFY(OpenFromCard());
        }
        auto *button = FrameChild<QToolButton>(qPrintable(pressed));
        const QPoint at = button->mapTo(window.get(), button->rect().center());
        QWindow *windowHandle = window->windowHandle();
        int pageUnderTheNotice = -1;
        ModalAnswerer answerer([&](QDialog *dialog) {
            pageUnderTheNotice = FramePage();
            for (int wait = 0; wait < maxNoticeWaits && dialog->isVisible(); ++wait)
                time->Advance(noticeWaitMs);
            return 0;
        });
        DeviceLinkState::MarkPagesRefreshed(true, true, true);
        // The click waits in the queue when the handshake's signal is taken.
        QMetaObject::invokeMethod(
            window.get(),
            [this, windowHandle, at] {
                QMetaObject::invokeMethod(
                    window.get(), [windowHandle, at] { QTest::mouseClick(windowHandle, Qt::LeftButton, {}, at); },
                    Qt::QueuedConnection);
                PostMsg::GetInstance()->EmitSigUpDataParam(0);
            },
            Qt::QueuedConnection);

        if (pressed == "UpArrow") {
            const auto onTheList = [this] {
                return window->findChild<QStackedWidget *>("stackedWidgetMain")->currentIndex() == 0;
            };
            QTRY_VERIFY_WITH_TIMEOUT(onTheList(), eventWaitLimitMs);
            time->Advance(noticeWaitMs * maxNoticeWaits);
            QVERIFY(DeviceLinkState::Settle());
            QCOMPARE(answerer.Dialogs(), QStringList());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!answerer.Records().isEmpty(), eventWaitLimitMs);
        QCOMPARE(OtherThanWaitNotices(answerer), QStringList());
        QCOMPARE(pageUnderTheNotice, settingsPage);
        QCOMPARE(FramePage(), settingsPage);
        QStringList checked;
        for (QAbstractButton *pageButton : button->group()->buttons()) {
            if (pageButton->isChecked())
                checked << pageButton->objectName();
        }
        QCOMPARE(checked, QStringList{"FormSetting"});
    }

    // A first opening whose frame builds its pages for longer than the
    // notice waits for the read: the mouse is not told offline, and the read
    // reaches every page.
    void slowPagesDoNotTellTheMouseOffline()
    {
        StartProgram();
        ModalAnswerer answerer(NoticeThroughTheRead(true));
        const int before = readsArrived;
        QVERIFY(OpenFromCard());
        QVERIFY(!answerer.Records().isEmpty());
        QCOMPARE(OtherThanWaitNotices(answerer), QStringList());
        QCOMPARE(readsArrived, before + 1);
        QCOMPARE(Bytes(DeviceImageCopy()), SimWorldScope::ParsedFlash(OpenedMouseScope::mouseId));
    }
};

QTEST_MAIN(TestFirstOpening)
#include "tst_firstopening.moc"
