/*
 * Talks to the X server over Qt's own xcb connection to learn a top-level window's frame, place,
 * size and state, and to send it small configure requests. The public functions first need that
 * connection and a native window, and give an empty or false answer without them. Each query waits
 * at once for its reply, so it costs a round trip, and a failed one comes back as a null reply.
 * Positions and sizes leave here divided by the window's device pixel ratio. Two things outlast a
 * call: the cached frame atom and the note that a manager stayed silent.
 */
#include "windows/form/x11_frame_extents.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSize>
#include <QThread>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace kurvix {
namespace {

// xcb allocates replies with malloc, so they must go back through free; the default deleter of
// unique_ptr would use delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t* Connection() {
    // The platform name is tested first, so the X11 interface is asked for only where Qt runs on
    // xcb.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // The 0 is only_if_exists: a name the server has not met yet gets a new atom. XCB_ATOM_NONE
    // therefore means that the request failed, not that the name is unknown.
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// _NET_FRAME_EXTENTS, asked for once a connection: waits read it at every turn.
xcb_atom_t FrameExtentsAtom(xcb_connection_t* connection) {
    static xcb_connection_t* askedOn = nullptr;
    static xcb_atom_t atom = XCB_ATOM_NONE;
    // An atom keeps its number as long as the server runs, so only another connection makes the
    // question necessary again.
    if (connection != askedOn) {
        atom = Atom(connection, "_NET_FRAME_EXTENTS");
        askedOn = connection;
    }
    return atom;
}

std::optional<xcb_window_t> RootOf(xcb_connection_t* connection, xcb_window_t window) {
    // The geometry reply names the root of the window's own screen, so no screen number is needed.
    const ReplyPtr<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!reply) return std::nullopt;
    return reply->root;
}

// left, right, top, bottom in device pixels, as the manager wrote them.
std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t extents) {
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // An absent property answers with type None and no data and fails here, as does one shorter
    // than four 32-bit values (16 bytes).
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
    // bottom. Values 1, 2, 30, 4 become left 1, top 30, right 2, bottom 4.
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

bool ManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t wanted) {
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four of them. The request above reads at most 4096
    // atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == wanted) return true;
    return false;
}

// A manager that left one request unanswered is not asked again: each would cost the wait.
bool managerSilent = false;

// Rounds to the nearest pixel, halves away from zero. Values rounded one by one may not add up: at
// ratio 1.5 two sides of 4 give 3 + 3 = 6, while 8 at once gives 5.
int ToProgramPixels(int devicePixels, qreal ratio) {
    return int(std::lround(devicePixels / ratio));
}

}  // namespace

std::optional<QMargins> AnnouncedFrameExtents(QWidget* window, int waitMs) {
    xcb_connection_t* connection = Connection();
    // internalWinId gives 0 while there is no native window; winId would create one as a side
    // effect.
    if (!connection || !window->internalWinId()) return std::nullopt;
    const auto id = xcb_window_t(window->internalWinId());
    const xcb_atom_t extents = FrameExtentsAtom(connection);
    std::optional<QMargins> found = ReadExtents(connection, id, extents);
    if (!found) {
        // The property was read before this test, so a silent manager's later announcements are
        // still found. With waitMs 0 the call is a plain read that sends no request.
        if (managerSilent || waitMs <= 0) return std::nullopt;
        const std::optional<xcb_window_t> root = RootOf(connection, id);
        const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
        // A manager that does not list the request would leave it unanswered, so the wait is not
        // begun and managerSilent stays unset.
        if (!root || !ManagerSupports(connection, *root, request)) return std::nullopt;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = request;
        // The message goes to the root, where the manager listens with these masks; its window
        // field says which window is meant.
        xcb_send_event(connection, 0, *root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        // The answer is a property on the window; each read is a round trip, so the manager has
        // had its turn by the time a read comes back empty.
        QElapsedTimer waited;
        waited.start();
        // The read comes before the clock, so there is at least one read after the request and a
        // last one after the time is up. The sleep blocks this thread, and no Qt events are
        // handled meanwhile.
        while (!(found = ReadExtents(connection, id, extents)) && waited.elapsed() < waitMs)
            QThread::msleep(2);
        if (!found) {
            managerSilent = true;
            return std::nullopt;
        }
    }
    const qreal ratio = window->devicePixelRatioF();
    return QMargins(ToProgramPixels(found->left(), ratio), ToProgramPixels(found->top(), ratio),
                    ToProgramPixels(found->right(), ratio),
                    ToProgramPixels(found->bottom(), ratio));
}

bool ManagerAnnouncesFrames(QWidget* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->internalWinId()) return false;
    const std::optional<xcb_window_t> root =
        RootOf(connection, xcb_window_t(window->internalWinId()));
    // Looks for the property's own atom in the manager's list, not for the request: a manager may
    // announce frames without answering questions about them.
    return root && ManagerSupports(connection, *root, FrameExtentsAtom(connection));
}

std::optional<QPoint> ServerClientOrigin(QWidget* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->internalWinId()) return std::nullopt;
    const auto id = xcb_window_t(window->internalWinId());
    const std::optional<xcb_window_t> root = RootOf(connection, id);
    if (!root) return std::nullopt;
    // Translates the window's point (0, 0) to the root. The window's own x and y would not do,
    // since inside a manager's frame they count from that frame.
    const ReplyPtr<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, *root, 0, 0), nullptr));
    if (!reply) return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    return QPoint(ToProgramPixels(reply->dst_x, ratio), ToProgramPixels(reply->dst_y, ratio));
}

std::optional<bool> ServerViewable(QWidget* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->internalWinId()) return std::nullopt;
    const ReplyPtr<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window->internalWinId())),
        nullptr));
    // Empty means the server could not be asked, which callers must keep apart from false, a
    // window that is not shown.
    if (!reply) return std::nullopt;
    return reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<QSize> ServerOuterSize(QWidget* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->internalWinId()) return std::nullopt;
    xcb_window_t outer = xcb_window_t(window->internalWinId());
    // Up the tree to the child of the root: the manager's frame, or the window itself.
    for (int depth = 0; depth < 16; ++depth) {
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, outer), nullptr));
        if (!tree) return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
        outer = tree->parent;
    }
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outer), nullptr));
    if (!geometry) return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    return QSize(ToProgramPixels(geometry->width, ratio), ToProgramPixels(geometry->height, ratio));
}

std::optional<bool> ServerWithdrawn(QWidget* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->internalWinId()) return std::nullopt;
    const auto id = xcb_window_t(window->internalWinId());
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    if (!tree) return std::nullopt;
    // A window still inside a frame has not been let go, whatever its WM_STATE says, so the
    // property is not read.
    if (tree->parent != tree->root) return false;
    const xcb_atom_t state = Atom(connection, "WM_STATE");
    // The atom appears twice because the property WM_STATE also has the type WM_STATE.
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, state, 0, 2), nullptr));
    // A missing property counts as withdrawn, and so does a failed read.
    if (!reply || reply->type == XCB_ATOM_NONE) return true;
    // WithdrawnState is 0.
    return reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4 &&
           *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == 0;
}

std::optional<bool> AsksStaticGravity(QWidget* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->internalWinId()) return std::nullopt;
    // WM_SIZE_HINTS: 18 cards, the flags first and the gravity last (PWinGravity, bit 9).
    constexpr uint32_t kWinGravityGiven = 1u << 9;
    constexpr uint32_t kStaticGravity = 10;
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(window->internalWinId()),
                         XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 18 * 4)
        return false;  // no gravity given: NorthWest
    const auto* hints = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The gravity field counts only when its flag is set: a 10 in the last card without bit 9
    // still gives false.
    return (hints[0] & kWinGravityGiven) && hints[17] == kStaticGravity;
}

bool MoveOffScreenWindow(QWidget* window, QPoint corner) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->internalWinId()) return false;
    const qreal ratio = window->devicePixelRatioF();
    // The reverse of ToProgramPixels: 33 at ratio 1.5 is 49.5 and becomes 50. The values must
    // stand in the order of the mask's bits, x before y.
    const int32_t values[] = {int32_t(std::lround(corner.x() * ratio)),
                              int32_t(std::lround(corner.y() * ratio))};
    // The server takes these coordinates relative to the parent, so they are screen coordinates
    // only while the window sits directly under the root.
    xcb_configure_window(connection, xcb_window_t(window->internalWinId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
    // True means the request was sent; no reply is awaited, so an error from the server does not
    // show here.
    return true;
}

bool ConfigureAsIs(QWidget* window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->internalWinId()) return false;
    const uint32_t borderWidth = 0;
    xcb_configure_window(connection, xcb_window_t(window->internalWinId()),
                         XCB_CONFIG_WINDOW_BORDER_WIDTH, &borderWidth);
    // No reply is read after this request, so without the flush it could stay in xcb's buffer.
    xcb_flush(connection);
    return true;
}

}  // namespace kurvix
