#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>

// The program's keyboard hook: while installed it reports every key press
// and release the program's windows receive, as a Windows virtual-key code
// (VirtualKeys) with a down flag and an auto-repeat flag, to the callback its
// owner sets. It never takes a key away: every key still reaches the widget
// it is meant for. A held key reads as the system reads it: one press,
// repeated presses, one release, X11's release and press pairs included.
//
// Each owner has a copy of its own: its own state (previous key, repeat,
// down flag, callback) and its own installation; copies installed together
// each hear every key. The copies differ only in how they read the system-key
// messages (keys while Alt is held, F10, Alt itself): SystemKeys.
//
// GUI thread only.
class KeyboardHook
{
public:
    enum class SystemKeys {
        // A system-key message keeps the down flag of the event before it:
        // the key-capture dialogs.
        KeepDownFlag,
        // A system-key message sets the down flag like an ordinary one: the
        // macro recorder.
        Follow,
    };

    // The four key messages of Windows.
    enum Message : unsigned {
        KeyDownMessage = 0x0100,
        KeyUpMessage = 0x0101,
        SysKeyDownMessage = 0x0104,
        SysKeyUpMessage = 0x0105,
    };

    using Callback = std::function<void(int virtualKey, bool down, bool repeat)>;

    explicit KeyboardHook(SystemKeys systemKeys);
    // Uninstalls and forgets the callback: nothing reaches a gone owner.
    ~KeyboardHook();
    KeyboardHook(const KeyboardHook &) = delete;
    KeyboardHook &operator=(const KeyboardHook &) = delete;

    // Starts hearing keys; a second call without Uninstall changes nothing.
    void Install();
    // Stops hearing keys; harmless when not installed.
    void Uninstall();
    bool IsInstalled() const { return installed; }

    // The owner's callback, called once per key event while installed; an
    // empty one is not called.
    void SetCallback(Callback ownerCallback);
    void ClearCallback();

    // While a callback runs: how many ms ago its key event happened. 0 but
    // for a release that waited to be told from an X11 auto-repeat pair.
    static qint64 MessageAgeMs();

    // For tests: one key message as the keyboard would send it, ageMs after
    // the key event, heard by every installed copy.
    static void Inject(int virtualKey, Message message, qint64 ageMs = 0);
    // For tests: how many copies are installed now.
    static int InstalledCopies();

private:
    friend class KeyMessageSource;
    // One message for this copy: repeat and down flag, then the callback.
    void Receive(int virtualKey, Message message);

    const SystemKeys systemKeys;
    bool installed = false;
    uint32_t lastKey = 0;
    bool repeat = false;
    bool keyDown = false;
    Callback callback;
};
