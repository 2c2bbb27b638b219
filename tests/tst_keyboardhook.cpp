// The keyboard hook: key events of the program's windows as Windows key
// messages, once each, to every installed copy, none taken away; each copy
// with its own state and its own reading of the system-key messages.

#include "ChildProcess.h"
#include "EventWait.h"
#include "FocusedKey.h"
#include "TypedKeys.h"

#include "platform/KeyboardHook.h"
#include "platform/VirtualKeys.h"
#include "widgets/NoticeDialog.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Heard
{
    int virtualKey;
    bool down;
    bool repeat;
    bool operator==(const Heard &other) const
    {
        return virtualKey == other.virtualKey && down == other.down && repeat == other.repeat;
    }
};

using HeardList = QVector<Heard>;

// A copy that writes down what it hears.
struct Listener
{
    explicit Listener(KeyboardHook::SystemKeys systemKeys) : hook(systemKeys)
    {
        hook.Install();
        hook.SetCallback([this](int virtualKey, bool down, bool repeat) { heard.append({virtualKey, down, repeat}); });
    }
    KeyboardHook hook;
    HeardList heard;
};

QString Text(const HeardList &list)
{
    QStringList parts;
    for (const Heard &heard : list)
        parts << QStringLiteral("%1 %2 %3").arg(heard.virtualKey).arg(heard.down).arg(heard.repeat);
    return parts.join(QStringLiteral(", "));
}

// A key event as the platform delivers it: to the window, which hands it to
// its focus widget.
void SendToWindow(QWidget *top, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(top->windowHandle(), &event);
}

constexpr int vkA = 0x41;
constexpr int vkX = 0x58;

// A key event as X11 delivers it: with the key's X key code and the
// server's time, and no repeat mark.
struct X11Key
{
    bool press;
    int key;
    ulong timestamp;
};

void SendX11Key(QWidget *top, const X11Key &x11)
{
    // The X key codes of the evdev keys A, X, left Ctrl and left Alt.
    struct X11Code
    {
        int key;
        quint32 keyCode;
        QString text;
    };
    static const X11Code codes[] = {{Qt::Key_A, 38, QStringLiteral("a")},
                                    {Qt::Key_X, 53, QStringLiteral("x")},
                                    {Qt::Key_Control, 37, QString()},
                                    {Qt::Key_Alt, 64, QString()}};
    const auto code = std::find_if(std::begin(codes), std::end(codes),
                                   [&x11](const X11Code &candidate) { return candidate.key == x11.key; });
    QVERIFY(code != std::end(codes));
    const quint32 virtualKey = code->text.isEmpty() ? 0 : code->text.at(0).unicode();
    QKeyEvent event(x11.press ? QEvent::KeyPress : QEvent::KeyRelease, x11.key, Qt::NoModifier, code->keyCode,
                    virtualKey, 0, code->text);
    event.setTimestamp(x11.timestamp);
    QCoreApplication::sendEvent(top->windowHandle(), &event);
}

const char *const captureMode = "modal-capture";

// The child under a real X server: the program's window active, then a
// modal dialog with the notices' window flags; every key the hook hears is
// one line on standard output.
int RunModalCaptureChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.show();
    mainWindow.activateWindow();

    QDialog dialog;
    dialog.setWindowFlags(NoticeDialog::WindowFlags());
    auto *field = new QLineEdit(&dialog);
    field->setFocus();
    KeyboardHook hook(KeyboardHook::SystemKeys::Follow);
    hook.Install();
    hook.SetCallback([](int virtualKey, bool down, bool repeat) {
        std::printf("%d %d %d\n", virtualKey, int(down), int(repeat));
        std::fflush(stdout);
    });
    PrintReadyOnceActive(&dialog);
    dialog.exec();
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(HeardList)
Q_DECLARE_METATYPE(QVector<X11Key>)

class TestKeyboardHook : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window;
    QLineEdit *field = nullptr;
    QPushButton *button = nullptr;

private slots:
    void init()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        field = new QLineEdit;
        button = new QPushButton(QStringLiteral("button"));
        layout->addWidget(field);
        layout->addWidget(button);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get(), eventWaitLimitMs));
        field->setFocus();
    }

    void cleanup() { window.reset(); }

    // A held key: one first key-down, repeats, one release; whether the
    // system or Qt's X11 release-and-press pairs bring the repeats.
    void heldKey()
    {
        const HeardList expected = {{vkA, true, false}, {vkA, true, true}, {vkA, true, true}, {vkA, false, false}};
        Listener injected(KeyboardHook::SystemKeys::KeepDownFlag);
        for (int i = 0; i < 3; ++i)
            KeyboardHook::Inject(vkA, KeyboardHook::KeyDownMessage);
        KeyboardHook::Inject(vkA, KeyboardHook::KeyUpMessage);
        QCOMPARE(Text(injected.heard), Text(expected));

        Listener typed(KeyboardHook::SystemKeys::KeepDownFlag);
        SendToWindow(window.get(), QEvent::KeyPress, Qt::Key_A);
        for (int i = 0; i < 2; ++i) {
            SendToWindow(window.get(), QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, true);
            SendToWindow(window.get(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, true);
        }
        SendToWindow(window.get(), QEvent::KeyRelease, Qt::Key_A);
        QCOMPARE(Text(typed.heard), Text(expected));
    }

    // X11's release and press pairs of a held key that Qt left unmarked: a
    // release waits for the press of the same key and server time, which
    // makes both one repeat; any other key event, or the end of the wait,
    // lets the release go first, as it came.
    void x11ReleasePressPairs_data()
    {
        QTest::addColumn<QVector<X11Key>>("keys");
        QTest::addColumn<HeardList>("expected");
        QTest::newRow("held A, repeats unmarked")
            << QVector<X11Key>{{true, Qt::Key_A, 1000}, {false, Qt::Key_A, 1500}, {true, Qt::Key_A, 1500},
                               {false, Qt::Key_A, 1540}, {true, Qt::Key_A, 1540}, {false, Qt::Key_A, 1600}}
            << HeardList{{vkA, true, false}, {vkA, true, true}, {vkA, true, true}, {vkA, false, false}};
        QTest::newRow("A typed twice")
            << QVector<X11Key>{{true, Qt::Key_A, 1000}, {false, Qt::Key_A, 1100}, {true, Qt::Key_A, 1180},
                               {false, Qt::Key_A, 1260}}
            << HeardList{{vkA, true, false}, {vkA, false, false}, {vkA, true, false}, {vkA, false, false}};
        QTest::newRow("X at the time A is released")
            << QVector<X11Key>{{true, Qt::Key_A, 1000}, {false, Qt::Key_A, 1100}, {true, Qt::Key_X, 1100},
                               {false, Qt::Key_X, 1200}}
            << HeardList{{vkA, true, false}, {vkA, false, false}, {vkX, true, false}, {vkX, false, false}};
    }

    void x11ReleasePressPairs()
    {
        QFETCH(QVector<X11Key>, keys);
        QFETCH(HeardList, expected);
        Listener listener(KeyboardHook::SystemKeys::KeepDownFlag);
        qint64 lastAge = -1;
        listener.hook.SetCallback([&](int virtualKey, bool down, bool repeat) {
            listener.heard.append({virtualKey, down, repeat});
            lastAge = KeyboardHook::MessageAgeMs();
        });
        for (const X11Key &key : keys)
            SendX11Key(window.get(), key);
        QTRY_VERIFY_WITH_TIMEOUT(listener.heard.size() >= expected.size(), eventWaitLimitMs);
        QCOMPARE(Text(listener.heard), Text(expected));
        // The last release went once its wait was over: it tells so.
        QVERIFY(lastAge > 0);
    }

    // A modifier released just before the last copy goes: its release was
    // still held back, waiting for a press to pair with. The next copy
    // installed reads keys as they are, not as if the modifier were down.
    void releaseHeldBackAsTheLastCopyGoes_data()
    {
        QTest::addColumn<int>("modifier");
        QTest::addColumn<QVector<int>>("keys"); // +Qt key press, -Qt key release
        QTest::addColumn<QVector<int>>("downFlags");
        // Alt left down would make A a system key; Ctrl left down would
        // make Alt+X ordinary.
        QTest::newRow("Alt, then A") << int(Qt::Key_Alt) << QVector<int>{Qt::Key_A, -Qt::Key_A}
                                      << QVector<int>{1, 0};
        QTest::newRow("Ctrl, then Alt+X")
            << int(Qt::Key_Control) << QVector<int>{Qt::Key_Alt, Qt::Key_X, -Qt::Key_X, -Qt::Key_Alt}
            << QVector<int>{0, 0, 0, 0};
    }

    void releaseHeldBackAsTheLastCopyGoes()
    {
        QFETCH(int, modifier);
        QFETCH(QVector<int>, keys);
        QFETCH(QVector<int>, downFlags);
        {
            Listener going(KeyboardHook::SystemKeys::KeepDownFlag);
            SendX11Key(window.get(), {true, modifier, 1000});
            SendX11Key(window.get(), {false, modifier, 1100});
            QCOMPARE(going.heard.size(), 1); // the release waits for a pair
        }
        // The capture copy keeps its first down flag, false, through system
        // keys: its flags tell the message kinds.
        Listener next(KeyboardHook::SystemKeys::KeepDownFlag);
        for (int key : keys)
            SendToWindow(window.get(), key > 0 ? QEvent::KeyPress : QEvent::KeyRelease, qAbs(key));
        QCOMPARE(next.heard.size(), keys.size());
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(int(next.heard[i].down), downFlags[i]);
    }

    // Alt+X typed: Alt and X go down as system keys, X comes up as one, Alt
    // as an ordinary key. The recorder's copy follows every down flag; a
    // capture dialog's keeps the one before a system key.
    void altXPerCopy()
    {
        Listener recorder(KeyboardHook::SystemKeys::Follow);
        Listener capture(KeyboardHook::SystemKeys::KeepDownFlag);
        SendToWindow(window.get(), QEvent::KeyPress, Qt::Key_Alt);
        SendToWindow(window.get(), QEvent::KeyPress, Qt::Key_X, Qt::AltModifier);
        SendToWindow(window.get(), QEvent::KeyRelease, Qt::Key_X, Qt::AltModifier);
        SendToWindow(window.get(), QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        const int vkAlt = VirtualKeys::LMenu;
        QCOMPARE(Text(recorder.heard),
                 Text({{vkAlt, true, false}, {vkX, true, false}, {vkX, false, true}, {vkAlt, false, false}}));
        QCOMPARE(Text(capture.heard),
                 Text({{vkAlt, false, false}, {vkX, false, false}, {vkX, false, true}, {vkAlt, false, false}}));

        // While an ordinary key is held, the capture copy reads a system key
        // as down.
        capture.heard.clear();
        KeyboardHook::Inject(vkA, KeyboardHook::KeyDownMessage);
        KeyboardHook::Inject(VirtualKeys::F10, KeyboardHook::SysKeyDownMessage);
        QCOMPARE(Text(capture.heard), Text({{vkA, true, false}, {VirtualKeys::F10, true, false}}));
        KeyboardHook::Inject(vkA, KeyboardHook::KeyUpMessage);
        KeyboardHook::Inject(VirtualKeys::F10, KeyboardHook::SysKeyUpMessage);
    }

    // Messages as the system sends them: Alt alone comes up as a system
    // key; Ctrl held makes Alt combinations ordinary; F10 is a system key.
    void systemKeyMessages_data()
    {
        QTest::addColumn<QVector<int>>("keys"); // +Qt key press, -Qt key release
        QTest::addColumn<QVector<int>>("downFlags");
        const int alt = Qt::Key_Alt;
        const int ctrl = Qt::Key_Control;
        const int x = Qt::Key_X;
        QTest::newRow("Alt alone") << QVector<int>{alt, -alt} << QVector<int>{1, 0};
        QTest::newRow("F10") << QVector<int>{Qt::Key_F10, -Qt::Key_F10} << QVector<int>{1, 0};
        QTest::newRow("Ctrl+Alt+X") << QVector<int>{ctrl, alt, x, -x, -alt, -ctrl} << QVector<int>{1, 1, 1, 0, 0, 0};
    }

    void systemKeyMessages()
    {
        QFETCH(QVector<int>, keys);
        QFETCH(QVector<int>, downFlags);
        // The recorder's copy shows every down flag; the capture copy only
        // those of ordinary messages, so the two tell the message kinds.
        Listener recorder(KeyboardHook::SystemKeys::Follow);
        Listener capture(KeyboardHook::SystemKeys::KeepDownFlag);
        for (int key : keys)
            SendToWindow(window.get(), key > 0 ? QEvent::KeyPress : QEvent::KeyRelease, qAbs(key));
        QCOMPARE(recorder.heard.size(), keys.size());
        QCOMPARE(capture.heard.size(), keys.size());
        const bool ctrlHeld = keys.first() == Qt::Key_Control;
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(int(recorder.heard[i].down), downFlags[i]);
            // Without Ctrl every message here is a system key: the capture
            // copy never leaves its first down flag, false.
            QCOMPARE(capture.heard[i].down, ctrlHeld ? bool(downFlags[i]) : false);
        }
    }

    // Installing, removing, the callback: a copy hears keys exactly while
    // installed, a second Install keeps one installation, and a copy's
    // state runs without a callback.
    void installation()
    {
        Listener first(KeyboardHook::SystemKeys::KeepDownFlag);
        first.hook.Install();
        first.hook.Uninstall();
        KeyboardHook::Inject(vkA, KeyboardHook::KeyDownMessage);
        QVERIFY(first.heard.isEmpty());
        first.hook.Uninstall();
        QVERIFY(!first.hook.IsInstalled());

        KeyboardHook never(KeyboardHook::SystemKeys::Follow);
        never.Uninstall();
        QVERIFY(!never.IsInstalled());

        KeyboardHook silent(KeyboardHook::SystemKeys::Follow);
        silent.Install();
        KeyboardHook::Inject(vkA, KeyboardHook::KeyDownMessage); // no callback yet
        HeardList heard;
        silent.SetCallback([&heard](int virtualKey, bool down, bool repeat) { heard.append({virtualKey, down, repeat}); });
        KeyboardHook::Inject(vkA, KeyboardHook::KeyDownMessage);
        QCOMPARE(Text(heard), Text({{vkA, true, true}}));
        silent.ClearCallback();
        KeyboardHook::Inject(vkA, KeyboardHook::KeyUpMessage);
        QCOMPARE(heard.size(), 1);
    }

    // A copy that goes while installed is heard no more; a copy whose
    // callback removes another copy or itself stops the key there.
    void copiesGoingAway()
    {
        Listener staying(KeyboardHook::SystemKeys::Follow);
        auto going = std::make_unique<Listener>(KeyboardHook::SystemKeys::Follow);
        going.reset();
        KeyboardHook::Inject(vkA, KeyboardHook::KeyDownMessage);
        QCOMPARE(staying.heard.size(), 1);

        auto removedByOther = std::make_unique<Listener>(KeyboardHook::SystemKeys::Follow);
        KeyboardHook remover(KeyboardHook::SystemKeys::Follow);
        remover.Install();
        remover.SetCallback([&](int, bool, bool) {
            removedByOther.reset();
            remover.Uninstall();
        });
        KeyboardHook::Inject(vkA, KeyboardHook::KeyUpMessage);
        QVERIFY(!remover.IsInstalled());
        QCOMPARE(staying.heard.size(), 2);
    }

    // Keys still reach the focused widget, and each is heard once although
    // Qt offers an unaccepted key to every parent.
    void keysReachTheFocusedWidgetAndAreHeardOnce_data()
    {
        QTest::addColumn<bool>("onButton");
        QTest::newRow("line edit takes the keys") << false;
        QTest::newRow("button passes them to its parents") << true;
    }

    void keysReachTheFocusedWidgetAndAreHeardOnce()
    {
        QFETCH(bool, onButton);
        Listener listener(KeyboardHook::SystemKeys::KeepDownFlag);
        if (onButton)
            button->setFocus();
        QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::NoModifier);
        QTest::keyClick(window->windowHandle(), Qt::Key_B, Qt::NoModifier);
        // QTest's widget overload delivers straight to the widget.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C);
        QCOMPARE(Text(listener.heard), Text({{vkA, true, false},
                                             {vkA, false, false},
                                             {vkA + 1, true, false},
                                             {vkA + 1, false, false},
                                             {vkA + 2, true, false},
                                             {vkA + 2, false, false}}));
        QCOMPARE(field->text(), onButton ? QString() : QStringLiteral("abc"));
    }

    // Codes of the keys whatever the layout: the keypad as Num Lock makes
    // it, modifiers and punctuation by their key.
    void virtualKeyCodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("code");
        QTest::newRow("A") << int(Qt::Key_A) << false << 0x41;
        QTest::newRow("7") << int(Qt::Key_7) << false << 0x37;
        QTest::newRow("keypad 7") << int(Qt::Key_7) << true << 0x67;
        QTest::newRow("keypad 5 without Num Lock") << int(Qt::Key_Clear) << true << 12;
        QTest::newRow("keypad home") << int(Qt::Key_Home) << true << 0x24;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << true << 0x6B;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true << 0x0D;
        QTest::newRow("keypad decimal") << int(Qt::Key_Period) << true << 0x6E;
        QTest::newRow("F12") << int(Qt::Key_F12) << false << 0x7B;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << false << 0xA0;
        QTest::newRow("Ctrl") << int(Qt::Key_Control) << false << 0xA2;
        QTest::newRow("Win") << int(Qt::Key_Meta) << false << 0x5B;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false << 0x1B;
        QTest::newRow("-") << int(Qt::Key_Minus) << false << 0xBD;
        QTest::newRow("`") << int(Qt::Key_QuoteLeft) << false << 0xC0;
        QTest::newRow("menu") << int(Qt::Key_Menu) << false << 0x5D;
        QTest::newRow("no code") << int(Qt::Key_LaunchMail) << false << 0;
    }

    void virtualKeyCodes()
    {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(int, code);
        const QKeyEvent event(QEvent::KeyPress, key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(VirtualKeys::FromKeyEvent(event), code);
    }

    // Under a real X server a key held well past the repeat delay, as
    // xdotool holds it, reaches the hook as one press, its repeats and one
    // release.
    void heldKeyUnderX()
    {
        const TypedKeys typed = TypedKeys::RunCommands(
            QLatin1String(captureMode), {"keydown", "a", "sleep", "1.5", "keyup", "a"}, "65 0 0\n");
        QVERIFY2(typed.failure.isEmpty(), qPrintable(typed.failure));
        QStringList lines = QString::fromLatin1(typed.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), QStringLiteral("ready"));
        QCOMPARE(lines.takeFirst(), QStringLiteral("65 1 0"));
        QCOMPARE(lines.takeLast(), QStringLiteral("65 0 0"));
        QVERIFY2(!lines.isEmpty(), "the server repeated nothing");
        QCOMPARE(lines.filter(QStringLiteral("65 1 1")).size(), lines.size());
    }

    // Under a real X server, with a dialog running modally over the active
    // program window, keys typed on the keyboard reach the hook by their
    // physical key, the side of a modifier and Num Lock's reading included.
    void typedKeysUnderModalDialog()
    {
        // xdotool lets go of Shift before 1; 105 is the X key code of the
        // right Ctrl key (by name xdotool would press the left one too).
        const QByteArray expected = "ready\n65 1 0\n65 0 0\n160 1 0\n49 1 0\n160 0 0\n49 0 0\n"
                                    "163 1 0\n163 0 0\n12 1 0\n12 0 0\n";
        const TypedKeys typed =
            TypedKeys::Run(QLatin1String(captureMode), {"a", "shift+1", "105", "KP_Begin"}, expected.size());
        QVERIFY2(typed.failure.isEmpty(), qPrintable(typed.failure));
        QCOMPARE(QString::fromLatin1(typed.output), QString::fromLatin1(expected));
    }
};

int main(int argc, char *argv[])
{
    if (ChildProcess::Mode() == QLatin1String(captureMode))
        return RunModalCaptureChild(argc, argv);
    QApplication app(argc, argv);
    TestKeyboardHook test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboardhook.moc"
