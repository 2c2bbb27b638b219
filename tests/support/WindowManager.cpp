/*
 * Runs openbox on the test's display and checks over XCB connections separate from Qt's what it
 * has done with windows. ScriptedFrame plays a manager's part itself: it puts a window into a
 * frame, moves the frame and listens for what the window is told. HeldPlaceNotices sits in Qt's
 * native event stream and keeps back the sent place notices of one window until Release() sends
 * them again. XCB buffers requests, so methods flush or make a round trip before relying on the
 * server having seen them.
 */
#include "WindowManager.h"

#include "EventWait.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

namespace {
// XCB allocates replies with malloc and hands them to the caller, so they need free() rather than
// delete.
struct XcbFree
{
    void operator()(void *pointer) const { std::free(pointer); }
};
template <class T>
using XcbReply = std::unique_ptr<T, XcbFree>;

} // namespace

// A connection of the test's own to its display.
class XConnection
{
public:
    // An empty name leaves the choice to DISPLAY. xcb_connect returns an object even when it
    // fails, so the destructor can disconnect in either case; root then stays XCB_NONE, which is
    // what Usable() tests.
    explicit XConnection(const QByteArray &display = QByteArray())
    {
        int screenNumber = 0;
        connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
        if (xcb_connection_has_error(connection))
            return;
        // The setup lists the screens in order: for ":5.1" the loop steps once, for ":5" not at
        // all.
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (screens.rem)
            root = screens.data->root;
        screen = screenNumber;
    }
    ~XConnection() { xcb_disconnect(connection); }
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    bool Usable() const { return root != XCB_NONE; }

    // The 0 asks the server to create an atom it does not know yet, so XCB_NONE stands for a
    // failed request, not for an unknown name.
    xcb_atom_t Atom(const QByteArray &name) const
    {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    }

    // Translating the window's own corner gives its place on the screen even inside a frame, where
    // its geometry counts from the parent: at (0, 20) in a borderless frame at (100, 50) it is
    // (100, 70). Both requests go out before the first reply is awaited, which saves a round trip.
    // A window that has gone gives a null rectangle.
    QRect ScreenGeometry(xcb_window_t id) const
    {
        const xcb_translate_coordinates_cookie_t whereCookie = xcb_translate_coordinates(connection, id, root, 0, 0);
        const xcb_get_geometry_cookie_t sizeCookie = xcb_get_geometry(connection, id);
        XcbReply<xcb_translate_coordinates_reply_t> where(
            xcb_translate_coordinates_reply(connection, whereCookie, nullptr));
        XcbReply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(connection, sizeCookie, nullptr));
        if (!where || !size)
            return QRect();
        return QRect(where->dst_x, where->dst_y, size->width, size->height);
    }

    // Whether the window is still there (an error answers for one destroyed).
    bool Exists(xcb_window_t id) const
    {
        xcb_generic_error_t *error = nullptr;
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), &error));
        // The error is allocated like a reply; for a living window it is null, which free()
        // accepts.
        std::free(error);
        return attributes != nullptr;
    }

    // The window's parent; none where it has gone.
    xcb_window_t Parent(xcb_window_t id) const
    {
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
        return tree ? tree->parent : xcb_window_t(XCB_NONE);
    }

    // A window of its own, never shown, for which the manager is asked its
    // frame's extents: a manager answers in turn, after what it was sent
    // before (the window's _NET_FRAME_EXTENTS, HasFrameExtents).
    xcb_window_t AskFrameExtents() const
    {
        const xcb_window_t asked = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, asked, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_client_message_event_t request = {};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = asked;
        request.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
        // Sent to the root with the two substructure masks, the message reaches the client that
        // redirects the root's children, which is the window manager.
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&request));
        xcb_flush(connection);
        return asked;
    }

    // A missing property still gets a reply, with the type none; that tells "not answered yet"
    // from "answered".
    bool HasFrameExtents(xcb_window_t id) const
    {
        const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
        XcbReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        return property && property->type != XCB_NONE;
    }

    // The window that holds the display's manager selection; none without a manager.
    xcb_window_t ManagerOwner() const
    {
        if (!Usable())
            return XCB_NONE;
        // Each screen has a manager selection of its own: WM_S0 for screen 0, WM_S1 for screen 1.
        const xcb_atom_t selection = Atom("WM_S" + QByteArray::number(screen));
        XcbReply<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
        return reply ? reply->owner : xcb_window_t(XCB_NONE);
    }

    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_NONE;
    int screen = 0;
};

namespace {
// The ICCCM's state for a window that is neither withdrawn nor iconified.
constexpr uint32_t normalState = 1;
} // namespace

WindowManager::WindowManager() : display(std::make_unique<XConnection>()) {}

WindowManager::~WindowManager()
{
    if (process.state() != QProcess::NotRunning)
        (void)Stop();
}

bool WindowManager::Installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
}

// Makes at most two attempts. The second follows when openbox ended while the old manager was
// still leaving; before is XCB_NONE by then, so another failure returns false. TakesOver and the
// wait between the attempts share one deadline.
bool WindowManager::Start(const std::function<void()> &whileReplacedLeaves)
{
    // Read before openbox starts, since TakesOver recognises the new owner by its differing from
    // this one.
    xcb_window_t before = display->ManagerOwner();
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const QDeadlineTimer hangGuard(eventWaitLimitMs);
    for (;;) {
        process.start(QStringLiteral("openbox"), {QStringLiteral("--replace"), QStringLiteral("--sm-disable")});
        if (!process.waitForStarted(eventWaitLimitMs))
            return false;
        if (TakesOver(before, hangGuard))
            return true;
        // openbox gives the manager it replaces 15 s of its own clock to
        // leave and then ends; on a busy machine the other may take longer.
        // It has been told to go, though, and will; once it has, openbox
        // starts again with nobody to replace (the next manager's selection
        // window may well have the number the old one's had).
        if (process.state() != QProcess::NotRunning || before == XCB_NONE)
            return false;
        // The predicate is polled many times, but whileReplacedLeaves runs once, at the first look
        // and before the old window is checked.
        bool waiting = false;
        const auto replacedGone = [&] {
            if (!waiting && whileReplacedLeaves)
                whileReplacedLeaves();
            waiting = true;
            return !display->Exists(before);
        };
        if (!QTest::qWaitFor(replacedGone, int(hangGuard.remainingTime())))
            return false;
        before = XCB_NONE;
    }
}

// Waits in three steps against the caller's deadline: the selection has a new owner, the old
// owner's window has gone, and a probe window is managed. On false, openbox may have ended or may
// still run; Start() looks which before it tries again.
bool WindowManager::TakesOver(unsigned long before, const QDeadlineTimer &hangGuard)
{
    const auto ended = [this] { return process.state() == QProcess::NotRunning; };
    // Each wait also ends when openbox has ended.
    const auto waitFor = [&](const std::function<bool()> &done) {
        // The second look at ended() turns a wait that stopped because openbox ended into a
        // failure, even if done() held as well.
        return QTest::qWaitFor([&] { return done() || ended(); }, int(hangGuard.remainingTime())) && !ended();
    };
    const bool holds = waitFor([&] {
        const xcb_window_t owner = display->ManagerOwner();
        return owner != XCB_NONE && owner != before;
    });
    if (!holds)
        return false;
    // The manager it replaces redirects the windows mapped until it has gone,
    // and one that is leaving takes in no more of them: a window mapped then
    // would stay unmapped. It has gone once its selection window has (its
    // connection's end takes that at the latest).
    if (before != XCB_NONE && !waitFor([&] { return !display->Exists(xcb_window_t(before)); }))
        return false;
    // Holding the display is not yet managing. A window mapped while openbox
    // starts may wait in its queue until some later event wakes it: the root
    // is touched until a window mapped now has been taken in.
    xcb_connection_t *connection = display->connection;
    // The probe is an ordinary window without override-redirect, so mapping it goes through the
    // manager as it would for an application's window.
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, display->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(connection, probe);
    const xcb_atom_t touch = display->Atom("VELTRANE_TEST_TOUCH");
    uint32_t touches = 0;
    const bool manages = waitFor([&] {
        // Rewriting a property of the root makes the server notify the clients watching the root's
        // properties, which is the event that wakes the manager's queue.
        ++touches;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, display->root, touch, XCB_ATOM_CARDINAL, 32, 1,
                            &touches);
        // Managed() asks over another connection and does not flush this one; without this the map
        // request and the touches could stay in the buffer.
        xcb_flush(connection);
        return Managed(probe);
    });
    xcb_destroy_window(connection, probe);
    xcb_delete_property(connection, display->root, touch);
    xcb_flush(connection);
    return manages;
}

// The wait also ends when openbox does, so the state is asked once more: true needs both an answer
// and a manager still running. The window AskFrameExtents made is ours to destroy, whatever the
// result.
bool WindowManager::Idle()
{
    const xcb_window_t asked = display->AskFrameExtents();
    const bool answered = QTest::qWaitFor(
        [&] { return display->HasFrameExtents(asked) || process.state() == QProcess::NotRunning; }, eventWaitLimitMs);
    xcb_destroy_window(display->connection, asked);
    xcb_flush(display->connection);
    return answered && process.state() != QProcess::NotRunning;
}

// True means that openbox ended when asked and the selection is free. Having to kill it counts as
// false, although the process is gone then too.
bool WindowManager::Stop()
{
    if (process.state() == QProcess::NotRunning)
        return true;
    process.terminate();
    if (!process.waitForFinished(eventWaitLimitMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // The server gives up the selection when it handles the end of openbox's connection, which can
    // be a little after the process has finished.
    return QTest::qWaitFor([this] { return display->ManagerOwner() == XCB_NONE; }, eventWaitLimitMs);
}

bool WindowManager::Running()
{
    return XConnection().ManagerOwner() != XCB_NONE;
}

QRect WindowManager::ScreenGeometry(unsigned long window)
{
    XConnection x;
    return x.Usable() ? x.ScreenGeometry(xcb_window_t(window)) : QRect();
}

// Asks for two signs: a parent other than the root, meaning that the window sits in a frame, and a
// WM_STATE of normal. An iconified window keeps its frame but fails the second.
bool WindowManager::Managed(unsigned long window)
{
    XConnection x;
    if (!x.Usable())
        return false;
    const auto id = xcb_window_t(window);
    const xcb_window_t parent = x.Parent(id);
    if (parent == XCB_NONE || parent == x.root)
        return false;
    const xcb_atom_t state = x.Atom("WM_STATE");
    // The length 2 counts 32-bit units, the state and the icon window, while the value length
    // checked below is in bytes: 4 is the state alone.
    XcbReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        x.connection, xcb_get_property(x.connection, 0, id, state, state, 0, 2), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4)
        return false;
    return *static_cast<const uint32_t *>(xcb_get_property_value(property.get())) == normalState;
}

ScriptedFrame::ScriptedFrame(const QByteArray &displayName) : display(std::make_unique<XConnection>(displayName)) {}

// Hands the window back to the root before the frame goes, because destroying a window destroys
// its children too. The round trip at the end makes sure the server has handled both requests
// before the connection closes.
ScriptedFrame::~ScriptedFrame()
{
    if (!frame)
        return;
    xcb_connection_t *connection = display->connection;
    // A window gone meanwhile only answers with an error, which nobody reads.
    if (taken)
        xcb_reparent_window(connection, xcb_window_t(taken), display->root, 0, 0);
    xcb_destroy_window(connection, xcb_window_t(frame));
    (void)Synced();
}

// The server handles a connection's requests in order, so the reply to this small question shows
// that those before it have been dealt with. The focus itself is not used, and a true result does
// not say that the earlier requests succeeded.
bool ScriptedFrame::Synced() const
{
    xcb_connection_t *connection = display->connection;
    XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return reply != nullptr && !xcb_connection_has_error(connection);
}

// Takes one window per object; a second call returns false. The frame is made at the root's corner
// with the window's size, so the window lands at (0, 0) until MoveFrame moves it.
bool ScriptedFrame::Take(unsigned long window)
{
    if (!display->Usable() || frame)
        return false;
    xcb_connection_t *connection = display->connection;
    const auto id = xcb_window_t(window);
    XcbReply<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!size)
        return false;
    // Has to be read before the reparenting below, which changes the window's place on the screen.
    takenFrom = display->ScreenGeometry(id);
    // Its owner's notifications reach this connection too (WaitTold).
    const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Event masks are kept per client, so this leaves what the window's owner has selected as it
    // was.
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &structure);

    const xcb_window_t created = xcb_generate_id(connection);
    // Keeps a running manager from framing the frame, and WaitForShownWindow from finding it.
    const uint32_t overrideRedirect = 1;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, created, display->root, 0, 0, size->width, size->height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    xcb_map_window(connection, created);
    xcb_reparent_window(connection, id, created, 0, 0);
    frame = created;
    taken = window;
    return Synced();
}

// Ends where it began: from (100, 80) to (101, 80) and back. Two differing places are needed
// because a request for the place a window already has changes nothing.
bool ScriptedFrame::Nudge(unsigned long window)
{
    if (!display->Usable())
        return false;
    xcb_connection_t *connection = display->connection;
    const auto id = xcb_window_t(window);
    const QRect place = display->ScreenGeometry(id);
    if (place.isNull())
        return false;
    const uint32_t nudged[] = {uint32_t(place.x() + 1), uint32_t(place.y())};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, nudged);
    const uint32_t back[] = {uint32_t(place.x()), uint32_t(place.y())};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, back);
    return Synced();
}

// The window keeps its place within the frame, so the server sends it no notification of its own;
// it learns of the move only if a client sends one, which is what WaitTold listens for.
bool ScriptedFrame::MoveFrame(const QPoint &to)
{
    if (!frame)
        return false;
    const uint32_t place[] = {uint32_t(to.x()), uint32_t(to.y())};
    xcb_configure_window(display->connection, xcb_window_t(frame), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    return Synced();
}

// Looks at the direct children of the root, so a window already inside a frame is not found. Of
// several that fit, the lowest in the stacking order wins; 0 means that none came in time.
unsigned long ScriptedFrame::WaitForShownWindow(const QSize &size)
{
    if (!display->Usable())
        return 0;
    xcb_connection_t *connection = display->connection;
    xcb_window_t found = XCB_NONE;
    const auto look = [&] {
        XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, display->root), nullptr));
        if (!tree)
            return false;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr));
            // A child may vanish between the two requests; its missing reply passes it over
            // instead of ending the search.
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect)
                continue;
            if (display->ScreenGeometry(children[i]).size() == size) {
                found = children[i];
                return true;
            }
        }
        return false;
    };
    return QTest::qWaitFor(look, eventWaitLimitMs) ? found : 0;
}

// The mask joins the selections of the clients on the frame. Take() selects nothing there for this
// connection, so the bit shows that another client is watching.
bool ScriptedFrame::WaitWatched()
{
    xcb_connection_t *connection = display->connection;
    const auto watched = [&] {
        XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, xcb_window_t(frame)), nullptr));
        return attributes && (attributes->all_event_masks & XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    };
    return frame && QTest::qWaitFor(watched, eventWaitLimitMs);
}

// Relies on the events Take() selected and empties this connection's queue as it goes, so a notice
// read in one call is not there for the next.
bool ScriptedFrame::WaitTold(const QPoint &place)
{
    bool told = false;
    const auto hear = [&] {
        while (xcb_generic_event_t *raw = xcb_poll_for_event(display->connection)) {
            XcbReply<xcb_generic_event_t> event(raw);
            const bool sent = event->response_type & 0x80;
            // The top bit marks an event sent by a client: 0x96 is a sent 0x16, a configure
            // notification. The server's own are passed over, as they count the place from the
            // parent and not from the screen.
            if ((event->response_type & ~0x80) != XCB_CONFIGURE_NOTIFY || !sent)
                continue;
            const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(raw);
            if (configure->window == xcb_window_t(taken) && QPoint(configure->x, configure->y) == place)
                told = true;
        }
        return told;
    };
    return QTest::qWaitFor(hear, eventWaitLimitMs);
}

// Needs a QCoreApplication that exists already and outlives this object, since the destructor
// takes the filter out through it.
HeldPlaceNotices::HeldPlaceNotices(unsigned long held) : window(held), display(std::make_unique<XConnection>())
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

HeldPlaceNotices::~HeldPlaceNotices()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Gives the places in the order they arrived. Release() does not empty the list, so they can be
// read after it too.
QVector<QPoint> HeldPlaceNotices::Held() const
{
    QVector<QPoint> places;
    for (const QByteArray &bytes : held) {
        const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(bytes.constData());
        places.append(QPoint(configure->x, configure->y));
    }
    return places;
}

bool HeldPlaceNotices::Release()
{
    // Has to come first: the filter would otherwise hold the notices sent below again, and append
    // to the list while the loop, which runs events, walks through it.
    holding = false;
    // One at a time: Qt reads only the last of the configure notifications
    // of a window that are queued at once.
    for (QByteArray bytes : qAsConst(held)) {
        // Taken before sending, so that the wait sees the filter count this notice; with two
        // passed so far, it waits for three.
        const int before = passed;
        // The server marks a sent event itself.
        bytes[0] = char(bytes.at(0) & ~0x80);
        xcb_send_event(display->connection, 0, xcb_window_t(window), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       bytes.constData());
        xcb_flush(display->connection);
        if (!QTest::qWaitFor([&] { return passed > before; }, eventWaitLimitMs))
            return false;
    }
    return true;
}

// Returning true keeps an event from Qt. Other windows' events and the server's own notifications
// go through uncounted; sent configure notifications of the window are stored while holding and
// counted afterwards.
bool HeldPlaceNotices::nativeEventFilter(const QByteArray &eventType, void *message, long *)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const bool sent = event->response_type & 0x80;
    if (!sent || (event->response_type & ~0x80) != XCB_CONFIGURE_NOTIFY
        || reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window != xcb_window_t(window))
        return false;
    if (!holding) {
        ++passed;
        return false;
    }
    // Sent events are 32 bytes long.
    held.append(QByteArray(static_cast<const char *>(message), 32));
    return true;
}
