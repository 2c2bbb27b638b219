#include "WindowManager.h"

#include "EventWait.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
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
    XConnection()
    {
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection))
            return;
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

    xcb_atom_t Atom(const QByteArray &name) const
    {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    }

    // The window that holds the display's manager selection; none without a manager.
    xcb_window_t ManagerOwner() const
    {
        if (!Usable())
            return XCB_NONE;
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

bool WindowManager::Start()
{
    const xcb_window_t before = display->ManagerOwner();
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("openbox"), {QStringLiteral("--replace"), QStringLiteral("--sm-disable")});
    if (!process.waitForStarted(eventWaitLimitMs))
        return false;
    return QTest::qWaitFor(
        [&] {
            const xcb_window_t owner = display->ManagerOwner();
            return process.state() == QProcess::Running && owner != XCB_NONE && owner != before;
        },
        eventWaitLimitMs);
}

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
    return QTest::qWaitFor([this] { return display->ManagerOwner() == XCB_NONE; }, eventWaitLimitMs);
}

bool WindowManager::Running()
{
    return XConnection().ManagerOwner() != XCB_NONE;
}

QRect WindowManager::ScreenGeometry(unsigned long window)
{
    XConnection x;
    if (!x.Usable())
        return QRect();
    const auto id = xcb_window_t(window);
    const xcb_translate_coordinates_cookie_t whereCookie = xcb_translate_coordinates(x.connection, id, x.root, 0, 0);
    const xcb_get_geometry_cookie_t sizeCookie = xcb_get_geometry(x.connection, id);
    XcbReply<xcb_translate_coordinates_reply_t> where(
        xcb_translate_coordinates_reply(x.connection, whereCookie, nullptr));
    XcbReply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(x.connection, sizeCookie, nullptr));
    if (!where || !size)
        return QRect();
    return QRect(where->dst_x, where->dst_y, size->width, size->height);
}

bool WindowManager::Managed(unsigned long window)
{
    XConnection x;
    if (!x.Usable())
        return false;
    const auto id = xcb_window_t(window);
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, id), nullptr));
    if (!tree || tree->parent == x.root)
        return false;
    const xcb_atom_t state = x.Atom("WM_STATE");
    XcbReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        x.connection, xcb_get_property(x.connection, 0, id, state, state, 0, 2), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4)
        return false;
    return *static_cast<const uint32_t *>(xcb_get_property_value(property.get())) == normalState;
}

ScriptedFrame::ScriptedFrame() : display(std::make_unique<XConnection>()) {}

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

bool ScriptedFrame::Synced() const
{
    xcb_connection_t *connection = display->connection;
    XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return reply != nullptr && !xcb_connection_has_error(connection);
}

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
    const QRect place = WindowManager::ScreenGeometry(window);

    const uint32_t nudged[] = {uint32_t(place.x() + 1), uint32_t(place.y())};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, nudged);
    const uint32_t back[] = {uint32_t(place.x()), uint32_t(place.y())};
    xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, back);

    const xcb_window_t created = xcb_generate_id(connection);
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

bool ScriptedFrame::MoveFrame(const QPoint &to)
{
    if (!frame)
        return false;
    const uint32_t place[] = {uint32_t(to.x()), uint32_t(to.y())};
    xcb_configure_window(display->connection, xcb_window_t(frame), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    return Synced();
}
