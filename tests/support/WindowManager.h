#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRect>
#include <QVector>

#include <functional>
#include <memory>

class XConnection;

// A real window manager (openbox) on the test's X display (DISPLAY), and
// what the X server itself says about windows: where a user sees them,
// whatever the application believes.
class WindowManager
{
public:
    WindowManager();
    // Stops the manager this object started.
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // Whether openbox is installed; a test that needs it skips without.
    static bool Installed();

    // Starts openbox, replacing the manager that runs on the display, if
    // any; true once the new one holds the display. openbox gives the
    // manager it replaces 15 s of its own to leave and then ends; Start then
    // waits for that one to have gone and starts openbox again. While it
    // waits, whileReplacedLeaves runs once (a test that held the replaced
    // manager still lets it go there).
    [[nodiscard]] bool Start(const std::function<void()> &whileReplacedLeaves = {});
    // Stops the manager this object started; true once it has let the
    // display go.
    [[nodiscard]] bool Stop();
    // True once the manager this object started has answered a request sent
    // now. It takes one event after another, so it has then done what it was
    // sent before and holds no server grab: it grabs the server while it
    // takes a window in and shows its frame, and stopped (SIGSTOP) with the
    // grab held it would hold every other client of the display still.
    [[nodiscard]] bool Idle();
    // The openbox process this object started, for a launcher to wait on.
    QProcess &Process() { return process; }

    // Whether a window manager holds the display now.
    static bool Running();

    // The window's place and size on the screen as the X server shows it;
    // null when the window is not there.
    static QRect ScreenGeometry(unsigned long window);
    // Whether a manager has taken the window in: the window sits in a frame
    // (its parent is not the root) and says it is shown (WM_STATE normal).
    static bool Managed(unsigned long window);

private:
    // Whether the openbox just started has taken the display over from the
    // manager that held it (before, none too) and takes windows in; false as
    // soon as it has ended, or when the hang guard expires.
    bool TakesOver(unsigned long before, const QDeadlineTimer &hangGuard);

    // Held while the object lives: an X server started as xvfb-run starts it
    // resets when its last client leaves, and a manager starting meanwhile
    // would meet the reset.
    std::unique_ptr<XConnection> display;
    QProcess process;
};

// What a reparenting window manager does, step by step, and nothing more: it
// takes a window into a frame of its own still at (0, 0), the window's
// configure notification of just before still unread, and moves the frame
// later without telling the window. Without a manager on the display only.
class ScriptedFrame
{
public:
    // On the X display named (DISPLAY's when empty).
    explicit ScriptedFrame(const QByteArray &display = QByteArray());
    // Puts the window back on the root, if it is still there, and removes
    // the frame.
    ~ScriptedFrame();
    ScriptedFrame(const ScriptedFrame &) = delete;
    ScriptedFrame &operator=(const ScriptedFrame &) = delete;

    // Moves the window by a pixel and back: two configure notifications that
    // an application busy meanwhile reads only after what comes next.
    [[nodiscard]] bool Nudge(unsigned long window);
    // Takes the window into a new frame at (0, 0); true once the server has
    // done it.
    [[nodiscard]] bool Take(unsigned long window);
    // True once the server has moved the frame there.
    [[nodiscard]] bool MoveFrame(const QPoint &to);
    // Where the taken window stood before.
    QRect TakenFrom() const { return takenFrom; }

    // A window of that size shown on the root (of another process, say);
    // 0 when none came.
    unsigned long WaitForShownWindow(const QSize &size);
    // Whether another client (the window's owner) watches the frame's moves.
    bool WaitWatched();
    // Whether the taken window's owner was told (as a manager tells it) that
    // the window stands at that place: a synthetic configure notification
    // of the window, which this connection hears too.
    bool WaitTold(const QPoint &place);

private:
    bool Synced() const;

    std::unique_ptr<XConnection> display;
    unsigned long frame = 0;
    unsigned long taken = 0;
    QRect takenFrom;
};

// Keeps this application from reading the places its window is told (the
// synthetic configure notifications a manager, or FrameFollower, sends the
// window) while the object holds them, as a busy application reads them
// late: its X connection's filter takes them out of Qt's way. Release hands
// them to Qt in their order; the object stops holding when it goes.
class HeldPlaceNotices : public QAbstractNativeEventFilter
{
public:
    explicit HeldPlaceNotices(unsigned long window);
    ~HeldPlaceNotices() override;
    HeldPlaceNotices(const HeldPlaceNotices &) = delete;
    HeldPlaceNotices &operator=(const HeldPlaceNotices &) = delete;

    // The places told and held so far, in their order.
    QVector<QPoint> Held() const;
    // Sends the held notifications again, in their order, and lets them and
    // every later one through; true once Qt has read them all.
    [[nodiscard]] bool Release();

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

private:
    const unsigned long window;
    std::unique_ptr<XConnection> display;
    bool holding = true;
    QVector<QByteArray> held;
    int passed = 0;
};
