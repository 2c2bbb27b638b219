// Keys reach what the keyboard sends them to: the widget with keyboard
// focus, else the active window. On the device frame and the device list no
// button the mouse drives takes the focus, so Space pairs instead of
// hiding or quitting; the notices, which bypass the window manager, still
// take Return and Escape. Also run under a real X server, where focus
// follows the window system rather than the offscreen platform's shortcuts.

#include "DeviceLinkState.h"
#include "EventWait.h"
#include "FocusedKey.h"
#include "platform/hidusb/HIDUsb.h"
#include "ModalAnswerer.h"
#include "ProgramFolder.h"
#include "DeviceFrameFixture.h"

#include "core/device/DeviceGlobals.h"
#include "core/device/DeviceListGlobals.h"
#include "macro/MacroRecordingFlag.h"
#include "core/device/PostMsg.h"
#include "widgets/ContainReset.h"
#include "shell/DialogMain.h"
#include "widgets/ModalRunner.h"
#include "shell/MouseOffLine.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
const char *const receiverId = "receiver4k";

QString FocusName()
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}
} // namespace

class TestKeyboardFocus : public QObject
{
    Q_OBJECT

private:
    DeviceFrameWorld world;
    std::unique_ptr<DialogMain> window;

    // The main window shown and made active, as a click on it would; on
    // the device frame of the default mouse when asked.
    bool ShowActive(bool onFrame)
    {
        window = std::make_unique<DialogMain>();
        if (onFrame) {
            DeviceLinkState::Select(DeviceLinkState::Record());
            DeviceLinkState::UsePath(SimWorldScope::Path(receiverId));
            PostMsg::GetInstance()->EmitSigChangeMainDialog(1);
            DeviceLinkState::MarkDevicePageOpen();
        }
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get(), eventWaitLimitMs);
    }

private slots:
    void initTestCase()
    {
        ProgramFolder::UseBuilt();
    }

    void init()
    {
        QVERIFY(world.Open(DeviceFrameWorld::Link::WorldOnly));
    }

    void cleanup()
    {
        QVERIFY(DeviceLinkState::Settle());
        window.reset();
        StopUsbChanged();
        QVERIFY(world.Close());
    }

    // Space opens pairing however often Tab moved the focus first; the
    // window neither hides nor quits, and no button holds the focus.
    void spacePairs_data()
    {
        QTest::addColumn<bool>("onFrame");
        QTest::addColumn<int>("tabs");
        QTest::newRow("frame, right after opening") << true << 0;
        QTest::newRow("frame, after one Tab") << true << 1;
        QTest::newRow("frame, after two Tabs") << true << 2;
        QTest::newRow("list") << false << 0;
        QTest::newRow("list, after one Tab") << false << 1;
    }

    void spacePairs()
    {
        QFETCH(bool, onFrame);
        QFETCH(int, tabs);
        QVERIFY(ShowActive(onFrame));
        QCOMPARE(cardDevices.size(), 1);
        QSignalSpy sizes(PostMsg::GetInstance(), &PostMsg::SigChangeSize);
        ModalAnswerer answerer;

        for (int i = 0; i < tabs; ++i)
            QVERIFY(ClickFocusedKey(Qt::Key_Tab));
        const QString focusBeforeSpace = FocusName();
        QVERIFY(ClickFocusedKey(Qt::Key_Space));

        QVERIFY2(sizes.isEmpty(), qPrintable("Space pressed " + focusBeforeSpace));
        QCOMPARE(answerer.Dialogs(), QStringList{"Match"});
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());
        QVERIFY2(!qobject_cast<QAbstractButton *>(QApplication::focusWidget()), qPrintable(FocusName()));
    }

    // Return on the frame is the window's Enter signal, not a click of a
    // focused button.
    void returnOnTheFrame()
    {
        QVERIFY(ShowActive(true));
        QSignalSpy sizes(PostMsg::GetInstance(), &PostMsg::SigChangeSize);
        QSignalSpy enter(PostMsg::GetInstance(), &PostMsg::SigEnterKey);
        ModalAnswerer answerer;

        QVERIFY(ClickFocusedKey(Qt::Key_Tab));
        QVERIFY(ClickFocusedKey(Qt::Key_Return));

        QVERIFY(sizes.isEmpty());
        QCOMPARE(enter.count(), 1);
        QVERIFY(answerer.Records().isEmpty());
    }

    // A notice bypasses the window manager, yet once shown it has the
    // keyboard by itself: Return confirms, Escape closes.
    void noticesTakeReturnAndEscape_data()
    {
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        QTest::newRow("ContainReset, Return") << "ContainReset" << int(Qt::Key_Return) << true;
        QTest::newRow("ContainReset, Escape") << "ContainReset" << int(Qt::Key_Escape) << false;
        QTest::newRow("MouseOffLine, Escape") << "MouseOffLine" << int(Qt::Key_Escape) << false;
    }

    void noticesTakeReturnAndEscape()
    {
        QFETCH(QString, notice);
        QFETCH(int, key);
        QFETCH(bool, answer);
        QVERIFY(ShowActive(false));
        std::unique_ptr<QDialog> dialog;
        ContainReset *question = nullptr;
        if (notice == "ContainReset")
            dialog.reset(question = new ContainReset(nullptr));
        else
            dialog.reset(new MouseOffLine(nullptr));
        QVERIFY(dialog->windowFlags().testFlag(Qt::BypassWindowManagerHint));

        bool activeByItself = false;
        QPointer<QDialog> target;
        ModalAnswerer answerer([&](QDialog *shown) {
            activeByItself = QTest::qWaitForWindowActive(shown, eventWaitLimitMs);
            if (activeByItself) {
                QWidget *keyTarget = ClickFocusedKey(Qt::Key(key));
                target = keyTarget ? qobject_cast<QDialog *>(keyTarget->window()) : nullptr;
            }
            return ModalAnswerer::WaitUntilClosed(shown) ? 0 : ModalAnswerer::stayedOpen;
        });
        ModalRunner::Run(dialog.get());

        QVERIFY(activeByItself);
        QCOMPARE(target.data(), dialog.get());
        QCOMPARE(answerer.Records().size(), 1);
        QVERIFY(answerer.Records().first().closedItself);
        if (question)
            QCOMPARE(question->answer, answer);
    }
};

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboardfocus.moc"
