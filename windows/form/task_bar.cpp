#include "windows/form/task_bar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#ifdef KURVIX_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>
#endif

namespace kurvix {
namespace {

#ifdef KURVIX_HAVE_XCB

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Adds _NET_WM_STATE_SKIP_TASKBAR to the state of a window not mapped yet; Qt keeps what it
// finds there when it writes its own states at the mapping.
void SkipTaskBarFromTheMapping(QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    for (const xcb_atom_t atom : atoms)
        if (atom == skip) return;
    atoms.push_back(skip);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
}

// Asks the manager to keep a mapped window off the task bar. A window hidden and shown again
// at once is mapped before the manager has seen it withdrawn, and the manager drops the state
// it found only then: the request after the mapping comes after that.
void SkipTaskBarNow(QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window.isVisible()) return;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE || !screen) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = state;
    message.data.data32[0] = 1;  // add
    message.data.data32[1] = skip;
    message.data.data32[3] = 1;  // from an application
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

#endif

}  // namespace

TaskBarEntry::TaskBarEntry() {
#ifdef Q_OS_WIN
    owner_ = std::make_unique<QWindow>();
    owner_->create();
#endif
}

TaskBarEntry::~TaskBarEntry() = default;

void TaskBarEntry::KeepOff(QWidget& window) {
    window.installEventFilter(this);
}

bool TaskBarEntry::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes after the native window is made and before it is put on the screen.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto& window = static_cast<QWidget&>(*watched);
        if (owner_ && window.windowHandle() &&
            window.windowHandle()->transientParent() != owner_.get())
            window.windowHandle()->setTransientParent(owner_.get());
#ifdef KURVIX_HAVE_XCB
        SkipTaskBarFromTheMapping(window);
        QMetaObject::invokeMethod(
            this,
            [shown = QPointer<QWidget>(&window)] {
                if (shown) SkipTaskBarNow(*shown);
            },
            Qt::QueuedConnection);
#endif
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kurvix
