// Lists and dialogs open at their anchors as the screen shows them, with no
// window manager, with openbox managing the window from its start, with
// openbox started (or replacing the one that runs) while the window is
// shown, and with a manager that frames the window only after it asked where
// it stands and then moves the frame without a word (the race that left the
// program believing its window stood at (0, 0)). Positions are the X
// server's, never the program's own idea of them. A window told a place it
// has not read yet is told again. And openbox takes over from a manager
// that is slow to leave.

#include "ChildProcess.h"
#include "DeviceFrameFixture.h"
#include "DeviceLinkState.h"
#include "EventWait.h"
#include "ManualTime.h"
#include "ModalAnswerer.h"
#include "NamedWidget.h"
#include "ProgramFolder.h"
#include "SandboxHome.h"
#include "WindowManager.h"
#include "XvfbServer.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/PostMsg.h"
#include "platform/FrameFollower.h"
#include "platform/hidusb/HIDUsb.h"
#include "buttons/Buttoninterface.h"
#include "settings/FormSetting.h"
#include "shell/Dialog.h"
#include "shell/DialogChange.h"
#include "shell/DialogMain.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <csignal>
#include <functional>
#include <memory>

namespace {

enum class Manager {
    None,           // a bare X server
    ScriptedLate,   // frames the window after it asked where it stands
    AtShow,         // openbox runs before the window is shown
    StartedWhileShown, // openbox starts (or replaces the one that runs) over the shown window
};

// The widget's place and size on the screen as the X server shows it.
QRect OnScreen(const QWidget *widget)
{
    const QWidget *top = widget->window();
    const QRect window = WindowManager::ScreenGeometry(top->winId());
    if (window.isNull())
        return QRect();
    return QRect(window.topLeft() + widget->mapTo(top, QPoint(0, 0)), widget->size());
}

QString Text(const QRect &rect)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Shown, and taken in by the manager when one runs and the window lets it.
bool WaitShown(QWidget *window)
{
    if (!QTest::qWaitForWindowExposed(window, eventWaitLimitMs))
        return false;
    if (!WindowManager::Running() || window->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return true;
    return QTest::qWaitFor([window] { return WindowManager::Managed(window->winId()); }, eventWaitLimitMs);
}

// Empty when the opened list of the box stands at the box: its left edge
// under the box's, its top or bottom edge at the box or over it.
QString ListFailure(QComboBox *box)
{
    const QString name = box->window()->objectName() + '/' + box->objectName();
    box->showPopup();
    QWidget *list = box->view()->window();
    if (!QTest::qWaitForWindowExposed(list, eventWaitLimitMs))
        return name + QStringLiteral(": the list did not open");
    const QRect shown = WindowManager::ScreenGeometry(list->winId());
    const QRect anchor = OnScreen(box);
    box->hidePopup();
    const bool atTheBox = shown.left() == anchor.left() && shown.adjusted(0, -1, 0, 1).intersects(anchor);
    return atTheBox ? QString()
                    : name + QStringLiteral(": list at %1, box at %2").arg(Text(shown), Text(anchor));
}

// Empty when the dialog stands centred on its anchor, moved by offset, as
// the screen shows both.
QString CentredFailure(const QString &name, QWidget *dialog, const QWidget *anchor, const QPoint &offset)
{
    if (!WaitShown(dialog))
        return name + QStringLiteral(": not shown");
    const QRect shown = WindowManager::ScreenGeometry(dialog->winId());
    const QRect on = OnScreen(anchor);
    const QPoint expected = on.topLeft()
                            + QPoint((on.width() - dialog->width()) / 2, (on.height() - dialog->height()) / 2)
                            + offset;
    return shown.topLeft() == expected
               ? QString()
               : name + QStringLiteral(" (%5): at %1, expected at (%2, %3) over %4")
                            .arg(Text(shown))
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(Text(on))
                            .arg(dialog->objectName());
}

} // namespace

Q_DECLARE_METATYPE(Manager)

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;
    // The device link's own timers stand still: the notices opened here
    // start no handshake behind the test's back.
    std::unique_ptr<ManualTime> time;
    std::unique_ptr<DialogMain> window;
    std::unique_ptr<WindowManager> manager;
    std::unique_ptr<ScriptedFrame> scripted;
    QStringList failures;

    void Fail(const QString &failure)
    {
        if (!failure.isEmpty())
            failures << failure;
    }

    // Every list of the page the window shows now that a user can open.
    void CheckLists(QWidget *page)
    {
        for (QComboBox *box : page->findChildren<QComboBox *>()) {
            if (box->isVisible() && box->isEnabled() && box->count() > 0 && !box->visibleRegion().isEmpty()) {
                Fail(ListFailure(box));
            }
        }
    }

    // The modal dialog that run() opens, checked where it stands and closed.
    void CheckModal(const QString &name, const std::function<void()> &run,
                    const std::function<const QWidget *()> &anchor, const QPoint &offset)
    {
        bool seen = false;
        ModalAnswerer answerer([&](QDialog *dialog) {
            seen = true;
            Fail(CentredFailure(name, dialog, anchor(), offset));
            return 0;
        });
        run();
        if (!seen)
            Fail(name + QStringLiteral(": never opened"));
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        // As the program's start does.
        FrameFollower::Start();
        ProgramFolder::UseBuilt();
    }

    void init()
    {
        QVERIFY(world.Open(DeviceFrameWorld::Link::MouseOpened));
        time = std::make_unique<ManualTime>();
        failures.clear();
    }

    void cleanup()
    {
        QVERIFY(DeviceLinkState::Settle());
        window.reset();
        time.reset();
        scripted.reset();
        StopUsbChanged();
        QVERIFY(world.Close());
        if (manager)
            QVERIFY(manager->Stop());
        manager.reset();
    }

    void listsAndDialogsAtTheirAnchors_data()
    {
        QTest::addColumn<Manager>("kind");
        QTest::newRow("no window manager") << Manager::None;
        QTest::newRow("frame moved after the window asked") << Manager::ScriptedLate;
        QTest::newRow("openbox before the window") << Manager::AtShow;
        QTest::newRow("openbox started while shown") << Manager::StartedWhileShown;
    }

    void listsAndDialogsAtTheirAnchors()
    {
        QFETCH(Manager, kind);
        const bool managerRuns = WindowManager::Running();
        if ((kind == Manager::None || kind == Manager::ScriptedLate) && managerRuns)
            QSKIP("a window manager runs on this display");
        if ((kind == Manager::AtShow || kind == Manager::StartedWhileShown) && !WindowManager::Installed())
            QSKIP("openbox is not installed");
        if (kind == Manager::AtShow && !managerRuns) {
            manager = std::make_unique<WindowManager>();
            QVERIFY(manager->Start());
        }

        window = std::make_unique<DialogMain>();
        window->show();
        QVERIFY(WaitShown(window.get()));
        const QRect asked = WindowManager::ScreenGeometry(window->winId());

        if (kind == Manager::StartedWhileShown) {
            manager = std::make_unique<WindowManager>();
            QVERIFY(manager->Start());
            QVERIFY(QTest::qWaitFor([this] { return WindowManager::Managed(window->winId()); }, eventWaitLimitMs));
        } else if (kind == Manager::ScriptedLate) {
            // The window's own configure notification reaches it only after
            // the frame took it in, still at (0, 0): asked then, the server
            // answers (0, 0).
            scripted = std::make_unique<ScriptedFrame>();
            QVERIFY(scripted->Nudge(window->winId()));
            QVERIFY(scripted->Take(window->winId()));
            QTRY_COMPARE_WITH_TIMEOUT(window->geometry().topLeft(), QPoint(0, 0), eventWaitLimitMs);
            // Then the frame goes where the window asked to stand, and the
            // window hears nothing of it.
            QVERIFY(scripted->MoveFrame(asked.topLeft()));
            QCOMPARE(WindowManager::ScreenGeometry(window->winId()), asked);
        }

        // The program learns where its window stands; the lists and dialogs
        // then say what a user sees when it does not.
        if (!QTest::qWaitFor([this] { return window->geometry() == WindowManager::ScreenGeometry(window->winId()); },
                             eventWaitLimitMs))
            Fail(QStringLiteral("the program holds %1, the screen shows %2")
                     .arg(Text(window->geometry()), Text(WindowManager::ScreenGeometry(window->winId()))));

        CheckLists(window->DeviceList());

        DeviceLinkState::Select(DeviceLinkState::Record());
        PostMsg::GetInstance()->EmitSigChangeMainDialog(1);
        Dialog *frame = window->DeviceFrame();
        auto *pages = FindNamed<QStackedWidget>(frame, "stackedWidgetDialog");
        QVERIFY(pages);
        for (int index = 0; index < pages->count(); ++index) {
            pages->setCurrentIndex(index);
            CheckLists(pages->currentWidget());
            // The lists of every tab (the lighting page's).
            for (QTabWidget *tabs : pages->currentWidget()->findChildren<QTabWidget *>()) {
                for (int tab = 1; tab < tabs->count(); ++tab) {
                    tabs->setCurrentIndex(tab);
                    CheckLists(tabs->currentWidget());
                }
                tabs->setCurrentIndex(0);
            }
        }

        QWidget *buttonPage = frame->findChild<Buttoninterface *>();
        QVERIFY(buttonPage);
        pages->setCurrentWidget(buttonPage);
        CheckModal(
            "wait notice", [] { PostMsg::GetInstance()->EmitSigUpDataParam(0); }, [frame] { return frame; },
            QPoint(0, -20));
        CheckModal(
            "offline notice", [] { PostMsg::GetInstance()->EmitSigMouseOffLineo(0); },
            [this] { return window.get(); }, QPoint(0, -20));
        QWidget *settingsPage = frame->findChild<FormSetting *>();
        QVERIFY(settingsPage);
        pages->setCurrentWidget(settingsPage);
        CheckModal(
            "reset confirmation", [settingsPage] { FindNamed<QAbstractButton>(settingsPage, "Reset")->click(); },
            [settingsPage] { return settingsPage; }, QPoint(-75, -65));
        pages->setCurrentWidget(buttonPage);
        CheckModal(
            "key combination", [buttonPage] { FindNamed<QAbstractButton>(buttonPage, "DPI_8")->click(); },
            [buttonPage] { return buttonPage; }, QPoint(-50, -70));
        CheckModal(
            "pairing", [this] { QTest::keyClick(window.get(), Qt::Key_Space); }, [this] { return window.get(); },
            QPoint());

        auto *colours = frame->findChild<QColorDialog *>();
        QVERIFY(colours);
        colours->show();
        Fail(CentredFailure("colour dialog", colours, window.get(), QPoint()));
        colours->hide();

        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    }

    // The program follows its windows from its own start: its main window,
    // taken into a frame that then moves without a word to it, is told where
    // it stands. On an X server of its own with no manager.
    void theProgramFollowsItsFrames()
    {
        if (!XvfbServer::Installed())
            QSKIP("Xvfb is not installed");
        XvfbServer server;
        QVERIFY(!server.Display().isEmpty());
        SandboxHome home;
        QProcessEnvironment environment = ChildProcess::Environment(home);
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", server.Display());
        QProcess program;
        ChildProcess::StartProgram(program, environment);
        QVERIFY(program.waitForStarted(eventWaitLimitMs));

        ScriptedFrame frame(server.Display().toLatin1());
        const unsigned long shown = frame.WaitForShownWindow(QSize(1020, 700));
        QVERIFY(shown);
        QVERIFY(frame.Take(shown));
        QVERIFY(frame.WaitWatched());
        // Somewhere the window never asked for: only the program's own
        // following can learn it.
        const QPoint elsewhere = frame.TakenFrom().topLeft() + QPoint(37, 23);
        QVERIFY(frame.MoveFrame(elsewhere));
        QVERIFY(frame.WaitTold(elsewhere));

        program.kill();
        program.waitForFinished(eventWaitLimitMs);
    }

    // openbox replacing a manager that is slow to leave (here: held still
    // until the newcomer has given up waiting for it, as a busy machine may
    // hold it, and let go only once the newcomer's start waits for it to
    // leave) takes the display once the other has gone: started again before
    // that, openbox would meet the other still holding the display.
    void replacesAManagerSlowToLeave()
    {
        if (!WindowManager::Installed())
            QSKIP("openbox is not installed");
        WindowManager leaving;
        QVERIFY(leaving.Start());
        QVERIFY(leaving.Idle());
        const auto leavingId = pid_t(leaving.Process().processId());
        QCOMPARE(::kill(leavingId, SIGSTOP), 0);
        bool letGo = false;
        WindowManager newcomer;
        const bool started = newcomer.Start([&] {
            letGo = true;
            ::kill(leavingId, SIGCONT);
        });
        if (!letGo)
            ::kill(leavingId, SIGCONT);
        QVERIFY(started);
        QVERIFY(letGo);
        QVERIFY(newcomer.Stop());
    }

    // The follower tells a window its place again when the place it told
    // last is not the server's, even where the place Qt still holds is: a
    // window taken into a frame at (0, 0) is told (0, 0), and when the frame
    // moves back to where the window stood before Qt read that, Qt would
    // otherwise take (0, 0) at last and keep it. No manager on the display.
    void toldAgainAfterAPlaceNotYetRead()
    {
        if (WindowManager::Running())
            QSKIP("a window manager runs on this display");
        QWidget window;
        window.setGeometry(137, 91, 320, 200);
        window.show();
        QVERIFY(WaitShown(&window));
        const QRect asked = WindowManager::ScreenGeometry(window.winId());
        QVERIFY(QTest::qWaitFor([&] { return window.windowHandle()->geometry() == asked; }, eventWaitLimitMs));
        QVERIFY(asked.topLeft() != QPoint(0, 0));

        HeldPlaceNotices notices(window.winId());
        ScriptedFrame frame;
        QVERIFY(frame.Take(window.winId()));
        QVERIFY(frame.WaitTold(QPoint(0, 0)));
        QVERIFY(QTest::qWaitFor([&] { return !notices.Held().isEmpty(); }, eventWaitLimitMs));
        QCOMPARE(window.windowHandle()->geometry(), asked);

        QVERIFY(frame.MoveFrame(asked.topLeft()));
        QVERIFY2(frame.WaitTold(asked.topLeft()), "the window is told its place again");
        QVERIFY(QTest::qWaitFor([&] { return notices.Held().size() == 2; }, eventWaitLimitMs));
        QCOMPARE(notices.Held(), (QVector<QPoint>{QPoint(0, 0), asked.topLeft()}));
        // Qt reads both at last, in their order.
        QVERIFY(notices.Release());
        QCOMPARE(window.windowHandle()->geometry(), asked);
        QCOMPARE(WindowManager::ScreenGeometry(window.winId()), asked);
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
