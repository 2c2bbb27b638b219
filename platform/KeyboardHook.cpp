#include "platform/KeyboardHook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <optional>

#include "platform/VirtualKeys.h"

// Turns the key events the program's windows receive into key messages, as
// the system sends them to a low-level hook, and hands each to the installed
// copies. An application-wide event filter: it sees every delivery and lets
// each go on.
class KeyMessageSource : public QObject
{
public:
    static KeyMessageSource &Instance()
    {
        // Lives as long as the process: a copy may still be installed when
        // the application object goes.
        static KeyMessageSource *source = new KeyMessageSource;
        return *source;
    }

    void Add(KeyboardHook *hook)
    {
        if (hooks.contains(hook))
            return;
        hooks.append(hook);
        if (hooks.size() == 1 && QCoreApplication::instance()) {
            application = QCoreApplication::instance();
            application->installEventFilter(this);
        }
    }

    int Count() const { return hooks.size(); }

    void Remove(KeyboardHook *hook)
    {
        hooks.removeAll(hook);
        if (!hooks.isEmpty())
            return;
        // A release still held back goes now, to no copy: the held keys
        // forget its key, and the next copy installed reads keys as they are.
        FlushHeldRelease();
        if (application)
            application->removeEventFilter(this);
    }

    // How long ago the message being dispatched happened.
    qint64 MessageAge() const { return messageAge; }

    // A held release goes out now, as it came.
    void FlushHeldRelease()
    {
        if (!heldRelease)
            return;
        const HeldRelease release = *heldRelease;
        DropHeldRelease();
        messageAge = release.since.elapsed();
        Key(release.virtualKey, false);
        messageAge = 0;
    }

    // A key went down (repeated or not) or up: the message the system sends
    // for it, to every copy installed now.
    void Key(int virtualKey, bool press)
    {
        const KeyboardHook::Message message = MessageOf(virtualKey, press);
        if (press) {
            if (!VirtualKeys::IsAlt(virtualKey))
                altAlone = false;
            else if (!held.contains(virtualKey))
                altAlone = true;
        }
        Injected(virtualKey, message);
    }

    void InjectedWithAge(int virtualKey, KeyboardHook::Message message, qint64 ageMs)
    {
        messageAge = ageMs;
        Injected(virtualKey, message);
        messageAge = 0;
    }

    // A message as it is, the held keys following it.
    void Injected(int virtualKey, KeyboardHook::Message message)
    {
        if (message == KeyboardHook::KeyDownMessage || message == KeyboardHook::SysKeyDownMessage)
            held.insert(virtualKey);
        else if (message == KeyboardHook::KeyUpMessage || message == KeyboardHook::SysKeyUpMessage)
            held.remove(virtualKey);
        Dispatch(virtualKey, message);
    }

    void Dispatch(int virtualKey, KeyboardHook::Message message)
    {
        // A callback may uninstall or destroy any copy, its own included.
        const QList<KeyboardHook *> listening = hooks;
        for (KeyboardHook *hook : listening) {
            if (hooks.contains(hook))
                hook->Receive(virtualKey, message);
        }
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        if (!FirstDelivery(receiver, event))
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        const bool press = event->type() == QEvent::KeyPress;
        // X11 sends a held key's repeats as release and press pairs; the
        // press reads as one more key-down, the release as nothing.
        if (!press && key->isAutoRepeat())
            return false;
        const int virtualKey = VirtualKeys::FromKeyEvent(*key);
        if (press && heldRelease && heldRelease->virtualKey == virtualKey
            && heldRelease->timestamp == key->timestamp())
            DropHeldRelease(); // a pair Qt left unmarked
        else
            FlushHeldRelease();
        if (virtualKey == VirtualKeys::None)
            return false;
        if (!press && MayStartRepeatPair(*key)) {
            Hold(virtualKey, key->timestamp());
            return false;
        }
        Key(virtualKey, press);
        return false;
    }

private:
    // Qt marks an X11 pair as a repeat only when the press is already in its
    // queue as it reads the release; the press is often read a moment
    // later. A release from the keyboard (a key code and a server time) is
    // therefore held: the next key event either completes the pair (same
    // key, same time), which drops the release, or lets the release go
    // first. Without one the release goes once the window has passed and the
    // event loop has made one more pass, reading what came in meanwhile.
    struct HeldRelease
    {
        int virtualKey;
        ulong timestamp;
        QElapsedTimer since;
    };
    static constexpr int releasePairWindowMs = 30;

    KeyMessageSource()
    {
        pairWindow.setSingleShot(true);
        pairWindow.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pairWindow, &QTimer::timeout, this, [this] {
            const quint64 held = heldGeneration;
            QMetaObject::invokeMethod(
                this,
                [this, held] {
                    if (held == heldGeneration)
                        FlushHeldRelease();
                },
                Qt::QueuedConnection);
        });
    }

    static bool MayStartRepeatPair(const QKeyEvent &key)
    {
        return key.nativeScanCode() != 0 && key.timestamp() != 0;
    }

    void Hold(int virtualKey, ulong timestamp)
    {
        heldRelease = HeldRelease{virtualKey, timestamp, QElapsedTimer()};
        heldRelease->since.start();
        ++heldGeneration;
        pairWindow.start(releasePairWindowMs);
    }

    void DropHeldRelease()
    {
        heldRelease.reset();
        pairWindow.stop();
    }

    // One key event reaches several receivers: the window, then the focus
    // widget, then each parent while none accepts it. Only the first
    // delivery is a key of its own; a window is always a first one.
    bool FirstDelivery(QObject *receiver, const QEvent *event)
    {
        const bool onward = event == lastEvent && event->type() == lastType && lastReceiver
                            && !receiver->isWindowType()
                            && (lastReceiver->isWindowType()
                                || (receiver->isWidgetType() && lastReceiver->isWidgetType()
                                    && lastReceiver->parent() == receiver));
        lastEvent = event;
        lastType = event->type();
        lastReceiver = receiver;
        return !onward;
    }

    // Alt held (without Ctrl) makes a key a system key, and so does F10; Alt
    // released is one only when no other key came since it went down.
    KeyboardHook::Message MessageOf(int virtualKey, bool press) const
    {
        bool control = false;
        bool alt = VirtualKeys::IsAlt(virtualKey) && press;
        for (int heldKey : held) {
            control = control || VirtualKeys::IsControl(heldKey);
            alt = alt || VirtualKeys::IsAlt(heldKey);
        }
        bool system = !control && (alt || virtualKey == VirtualKeys::F10);
        if (!press && VirtualKeys::IsAlt(virtualKey))
            system = !control && altAlone;
        if (press)
            return system ? KeyboardHook::SysKeyDownMessage : KeyboardHook::KeyDownMessage;
        return system ? KeyboardHook::SysKeyUpMessage : KeyboardHook::KeyUpMessage;
    }

    QList<KeyboardHook *> hooks;
    QPointer<QCoreApplication> application;
    std::optional<HeldRelease> heldRelease;
    quint64 heldGeneration = 0;
    QTimer pairWindow;
    qint64 messageAge = 0;
    QSet<int> held;
    bool altAlone = false;
    const QEvent *lastEvent = nullptr;
    QEvent::Type lastType = QEvent::None;
    QPointer<QObject> lastReceiver;
};

KeyboardHook::KeyboardHook(SystemKeys systemKeys) : systemKeys(systemKeys) {}

KeyboardHook::~KeyboardHook()
{
    Uninstall();
    ClearCallback();
}

void KeyboardHook::Install()
{
    installed = true;
    KeyMessageSource::Instance().Add(this);
}

void KeyboardHook::Uninstall()
{
    if (!installed)
        return;
    installed = false;
    KeyMessageSource::Instance().Remove(this);
}

void KeyboardHook::SetCallback(Callback ownerCallback)
{
    callback = std::move(ownerCallback);
}

void KeyboardHook::ClearCallback()
{
    callback = nullptr;
}

void KeyboardHook::Inject(int virtualKey, Message message, qint64 ageMs)
{
    KeyMessageSource &source = KeyMessageSource::Instance();
    source.FlushHeldRelease();
    source.InjectedWithAge(virtualKey, message, ageMs);
}

qint64 KeyboardHook::MessageAgeMs()
{
    return KeyMessageSource::Instance().MessageAge();
}

int KeyboardHook::InstalledCopies()
{
    return KeyMessageSource::Instance().Count();
}

void KeyboardHook::Receive(int virtualKey, Message message)
{
    const auto key = uint32_t(virtualKey);
    repeat = key == lastKey;
    if (!repeat)
        lastKey = key;
    switch (message) {
    case KeyDownMessage:
        keyDown = true;
        break;
    case KeyUpMessage:
        keyDown = false;
        repeat = false;
        lastKey = 0;
        break;
    case SysKeyDownMessage:
        if (systemKeys == SystemKeys::Follow)
            keyDown = true;
        break;
    case SysKeyUpMessage:
        if (systemKeys == SystemKeys::Follow)
            keyDown = false;
        break;
    }
    if (callback)
        callback(virtualKey, keyDown, repeat);
}
