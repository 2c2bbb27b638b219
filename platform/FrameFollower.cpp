#include "platform/FrameFollower.h"

#include "platform/Display.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Frees what libxcb hands out.
struct XcbFree
{
    void operator()(void *pointer) const { std::free(pointer); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

// A top-level window of the application that a window manager reparented,
// and the windows between it and the root, its parent first and the frame
// the root holds last.
struct FollowedWindow
{
    QPointer<QWindow> window;
    std::vector<xcb_window_t> ancestors;
    // The place the window was last told, on its way to Qt until Qt reads it.
    QRect told;
};

class Follower : public QObject, public QAbstractNativeEventFilter
{
public:
    ~Follower() override
    {
        notifier.reset();
        if (connection)
            xcb_disconnect(connection);
    }

    // Qt's own connection: the window manager reparents a window of ours, or
    // one of ours goes.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *) override
    {
        if (eventType != "xcb_generic_event_t" || !message)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & ~0x80) {
        case XCB_REPARENT_NOTIFY: {
            const auto *reparent = reinterpret_cast<const xcb_reparent_notify_event_t *>(event);
            // The window's own notification, not its old or new parent's.
            if (reparent->event == reparent->window)
                Follow(reparent->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
            followed.remove(destroyed->window);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    static QWindow *TopLevelWindow(xcb_window_t id)
    {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow *window : windows) {
            // handle() first: winId() would create a window not yet made.
            if (window->handle() && window->winId() == id)
                return window;
        }
        return nullptr;
    }

    bool Connected()
    {
        if (connection)
            return true;
        if (connectionFailed)
            return false;
        const QByteArray chosen = Display::ChosenX11Display();
        int screenNumber = 0;
        xcb_connection_t *opened = xcb_connect(chosen.isEmpty() ? nullptr : chosen.constData(), &screenNumber);
        if (xcb_connection_has_error(opened)) {
            xcb_disconnect(opened);
            connectionFailed = true;
            qWarning("Cannot follow the window manager's frames: the X display did not answer a second connection");
            return false;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(opened));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        root = screens.rem ? screens.data->root : XCB_NONE;
        connection = opened;
        notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, this, [this] { ReadOwnEvents(); });
        return true;
    }

    void Follow(xcb_window_t id)
    {
        QWindow *window = TopLevelWindow(id);
        if (!window || !Connected())
            return;
        FollowedWindow &entry = followed[id];
        entry.window = window;
        WatchAncestors(id, &entry);
        // Watched first: a frame that moves from now on reports it; one that
        // moved already is where the server shows it now.
        TellPlace(id);
        // The round trips may have queued events that the socket no longer
        // announces.
        QMetaObject::invokeMethod(this, [this] { ReadOwnEvents(); }, Qt::QueuedConnection);
    }

    // Every window between the window and the root reports its moves to this
    // connection. Watching a window of another client is allowed for these
    // notifications; one that is gone meanwhile only gives an error event.
    void WatchAncestors(xcb_window_t id, FollowedWindow *entry)
    {
        entry->ancestors.clear();
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_window_t child = id;
        while (true) {
            XcbReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, child), nullptr));
            if (!tree || tree->parent == XCB_NONE || tree->parent == tree->root)
                break;
            xcb_change_window_attributes(connection, tree->parent, XCB_CW_EVENT_MASK, &mask);
            entry->ancestors.push_back(tree->parent);
            child = tree->parent;
        }
        xcb_flush(connection);
    }

    // The window's place on the screen as the server has it; when Qt holds
    // another, the window is told, as a window manager tells a window it has
    // moved without resizing it. Told again when the place it was told last
    // is another: Qt may not have read that yet, and would take it over the
    // place it holds now (a frame that moved on meanwhile, on a busy machine).
    void TellPlace(xcb_window_t id)
    {
        const FollowedWindow entry = followed.value(id);
        if (!entry.window)
            return;
        const xcb_translate_coordinates_cookie_t whereCookie = xcb_translate_coordinates(connection, id, root, 0, 0);
        const xcb_get_geometry_cookie_t sizeCookie = xcb_get_geometry(connection, id);
        XcbReply<xcb_translate_coordinates_reply_t> where(
            xcb_translate_coordinates_reply(connection, whereCookie, nullptr));
        XcbReply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(connection, sizeCookie, nullptr));
        if (!where || !size || !where->same_screen)
            return;

        const QRect onScreen(where->dst_x, where->dst_y, size->width, size->height);
        const qreal ratio = entry.window->devicePixelRatio();
        const QRect held = entry.window->geometry();
        const QRect heldOnScreen(qRound(held.x() * ratio), qRound(held.y() * ratio), qRound(held.width() * ratio),
                                 qRound(held.height() * ratio));
        if (heldOnScreen == onScreen && (entry.told.isNull() || entry.told == onScreen))
            return;

        // Sent events are always 32 bytes long.
        char buffer[32] = {};
        xcb_configure_notify_event_t configure{};
        configure.response_type = XCB_CONFIGURE_NOTIFY;
        configure.event = id;
        configure.window = id;
        configure.above_sibling = XCB_NONE;
        configure.x = where->dst_x;
        configure.y = where->dst_y;
        configure.width = size->width;
        configure.height = size->height;
        configure.border_width = size->border_width;
        configure.override_redirect = 0;
        static_assert(sizeof configure <= sizeof buffer, "a configure notification fits an event");
        std::memcpy(buffer, &configure, sizeof configure);
        xcb_send_event(connection, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, buffer);
        xcb_flush(connection);
        followed[id].told = onScreen;
    }

    // This connection's own events: a watched frame (or a window between it
    // and ours) moved, was reparented or went. A drag moves a frame many times
    // over: each window is told once per batch.
    void ReadOwnEvents()
    {
        // Telling makes round trips, which may queue more events that the
        // socket no longer announces: read until none is left.
        while (connection && ReadEventBatch()) {
        }
    }

    bool ReadEventBatch()
    {
        QSet<xcb_window_t> toTell;
        QSet<xcb_window_t> toRewatch;
        bool any = false;
        while (xcb_generic_event_t *raw = xcb_poll_for_event(connection)) {
            any = true;
            XcbReply<xcb_generic_event_t> event(raw);
            switch (event->response_type & ~0x80) {
            case XCB_CONFIGURE_NOTIFY:
                toTell += WindowsUnder(reinterpret_cast<xcb_configure_notify_event_t *>(raw)->window);
                break;
            case XCB_REPARENT_NOTIFY:
                toRewatch += WindowsUnder(reinterpret_cast<xcb_reparent_notify_event_t *>(raw)->window);
                break;
            case XCB_DESTROY_NOTIFY: {
                const xcb_window_t gone = reinterpret_cast<xcb_destroy_notify_event_t *>(raw)->window;
                for (FollowedWindow &entry : followed)
                    entry.ancestors.erase(std::remove(entry.ancestors.begin(), entry.ancestors.end(), gone),
                                          entry.ancestors.end());
                break;
            }
            default:
                // Errors of requests about windows gone meanwhile among them.
                break;
            }
        }
        if (xcb_connection_has_error(connection)) {
            notifier.reset();
            xcb_disconnect(connection);
            connection = nullptr;
            connectionFailed = true;
            followed.clear();
            return false;
        }
        for (const xcb_window_t id : qAsConst(toRewatch)) {
            auto entry = followed.find(id);
            if (entry != followed.end())
                WatchAncestors(id, &entry.value());
        }
        for (const xcb_window_t id : qAsConst(toTell) + toRewatch)
            TellPlace(id);
        return any;
    }

    QSet<xcb_window_t> WindowsUnder(xcb_window_t ancestor) const
    {
        QSet<xcb_window_t> windows;
        for (auto entry = followed.cbegin(); entry != followed.cend(); ++entry) {
            const std::vector<xcb_window_t> &ancestors = entry.value().ancestors;
            if (std::find(ancestors.begin(), ancestors.end(), ancestor) != ancestors.end())
                windows.insert(entry.key());
        }
        return windows;
    }

    xcb_connection_t *connection = nullptr;
    bool connectionFailed = false;
    xcb_window_t root = XCB_NONE;
    std::unique_ptr<QSocketNotifier> notifier;
    QHash<xcb_window_t, FollowedWindow> followed;
};

} // namespace

namespace FrameFollower {

void Start()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    static QPointer<Follower> follower;
    if (follower)
        return;
    // Lives as long as the application, which owns it.
    follower = new Follower;
    follower->setParent(application);
    application->installNativeEventFilter(follower);
}

} // namespace FrameFollower
