#include "windows/form/x11_placement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "windows/form/client_origin.h"
#include "windows/form/x11_frame_extents.h"

namespace kurvix {
namespace {

// How long the window manager has to answer a question about a window's frame or place.
constexpr int kManagerAnswerMs = 500;
constexpr int kPlacementWaitMs = 2000;
// How long after it is on the screen a window's place may go unreported.
constexpr int kUnreportedPlaceMs = 250;

bool placesUnreported = false;
std::optional<QMargins> lastGivenFrame;

// One short turn of the wait for the window system: its events are handled as soon as they
// come, the user's are not; after 2 ms without any the turn ends anyway.
void LetWindowSystemAnswer() {
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(2);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
}

// The frame around the client area of a window on the screen, as the toolkit has it.
QMargins ToolkitFrame(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// At a fractional device pixel ratio the toolkit and the X server round on their own: a place
// may differ by this many pixels, a size by this many on each side.
int RoundingSlack(const QWidget& window) {
    return window.devicePixelRatioF() == 1.0 ? 0 : 1;
}

// Whether the X server has the client area of `window` where the toolkit has it.
bool AtToolkitPlace(const QWidget& window, QPoint serverOrigin) {
    const int slack = RoundingSlack(window);
    const QPoint offset = serverOrigin - window.geometry().topLeft();
    return std::abs(offset.x()) <= slack && std::abs(offset.y()) <= slack;
}

void TakeUnreportedPlace(QWidget& window) {
    // The manager placed the window without a ConfigureNotify (weston's XWayland does so, and
    // tells the X server itself only when a request about the window comes): ask one that
    // changes nothing, give the server a moment, and take the place it then has, so that Left
    // and Top are where the window is.
    const std::optional<QPoint> before = ServerClientOrigin(&window);
    if (!before || !ConfigureAsIs(&window)) return;
    std::optional<QPoint> origin = before;
    QElapsedTimer waited;
    waited.start();
    while (origin == before && waited.elapsed() < kManagerAnswerMs) {
        LetWindowSystemAnswer();
        origin = ServerClientOrigin(&window);
    }
    if (!origin) return;
    // The server did not know the place itself until asked: such a manager keeps doing so.
    if (*origin != *before) placesUnreported = true;
    if (*origin != window.geometry().topLeft()) MoveClientTo(window, *origin);
}

}  // namespace

std::optional<QMargins> AnnouncedFirstFrame(QWidget& window) {
    return AnnouncedFrameExtents(&window, kManagerAnswerMs);
}

std::optional<QMargins> ShownFrame(QWidget& window) {
    return AnnouncedFrameExtents(&window, 0);
}

std::optional<QMargins> LastGivenFrame() {
    return lastGivenFrame;
}

bool PlacesUnreported() {
    return placesUnreported;
}

bool PlaceSettled(QWidget& window) {
    const std::optional<QPoint> origin = ServerClientOrigin(&window);
    if (!origin) return true;
    if (!ServerViewable(&window).value_or(true)) return false;
    return AtToolkitPlace(window, *origin);
}

void WaitUntilPlaced(QWidget& window) {
    if (!ServerClientOrigin(&window)) return;  // not on X11: the place is known at once
    QElapsedTimer waited;
    waited.start();
    // Where the X server has the client area is where the toolkit has it.
    const auto there = [&window] {
        const std::optional<QPoint> origin = ServerClientOrigin(&window);
        return origin && AtToolkitPlace(window, *origin);
    };
    const auto exposed = [&window] {
        const QWindow* native = window.windowHandle();
        return native && native->isExposed();
    };
    // kwin_x11 maps its frame at one pixel square in the corner of the screen, with the window
    // in it on the screen, and only then sizes and places it: a window is placed once what
    // holds it is as large as the window. A manager that announces frames does so once it has
    // framed the window.
    const bool framesAnnounced = ManagerAnnouncesFrames(&window);
    // Under load it may also announce the frame before it has put the window into it.
    const auto held = [&window](const QMargins& frame) {
        const std::optional<QSize> outer = ServerOuterSize(&window);
        // Each side of the frame is rounded on its own.
        const int slack = 2 * RoundingSlack(window);
        return !outer ||
               (outer->width() + slack >= window.width() + frame.left() + frame.right() &&
                outer->height() + slack >= window.height() + frame.top() + frame.bottom());
    };
    const auto placed = [&] {
        // Asked in this order, a window not on the screen yet costs no round trip to the
        // server; and the place is compared once the frame holds the window, as the manager
        // may move it between two questions.
        if (!exposed()) return false;
        const std::optional<QMargins> frame = AnnouncedFrameExtents(&window, 0);
        if (!held(frame.value_or(QMargins())) || !there()) return false;
        if (!frame) return !framesAnnounced;
        // Qt learns the frame a moment later, if at all (kwin_x11: never); the form itself
        // reads the announced frame.
        const QMargins toolkit = ToolkitFrame(window);
        if (*frame != toolkit && !toolkit.isNull()) return false;
        if (!frame->isNull()) lastGivenFrame = frame;
        return true;
    };
    // Managers that report a place do so before the window is on the screen; one that still
    // has not a moment later will not.
    std::optional<qint64> exposedAt;
    bool asked = false;
    while (!placed() && waited.elapsed() < kPlacementWaitMs) {
        if (!exposedAt && exposed()) exposedAt = waited.elapsed();
        if (!asked && exposedAt && waited.elapsed() - *exposedAt >= kUnreportedPlaceMs &&
            !there()) {
            asked = true;
            TakeUnreportedPlace(window);
            continue;
        }
        LetWindowSystemAnswer();
    }
}

std::optional<QMargins> FinalFrame(QWidget& window) {
    if (!ServerClientOrigin(&window)) return std::nullopt;  // not on X11: nothing more is known
    WaitUntilPlaced(window);
    // The frame announced once the manager has framed the window; a window that gets no frame
    // at all waits the whole moment.
    std::optional<QMargins> frame;
    QElapsedTimer waited;
    waited.start();
    while (!(frame = AnnouncedFrameExtents(&window, 0)) || frame->isNull()) {
        if (waited.elapsed() >= kManagerAnswerMs) return std::nullopt;
        LetWindowSystemAnswer();
    }
    lastGivenFrame = frame;
    return frame;
}

void WaitUntilWithdrawn(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (!ServerWithdrawn(&window).value_or(true) && waited.elapsed() < kManagerAnswerMs)
        LetWindowSystemAnswer();
}

bool PlacedByFrameCorner(QWidget& window) {
    return !AsksStaticGravity(&window).value_or(true);
}

void PlaceWithdrawn(QWidget& window, QPoint outer, const QMargins& frame) {
    // A manager that does not tell the server where windows are gives no place to correct.
    if (placesUnreported) return;
    const std::optional<bool> staticGravity = AsksStaticGravity(&window);
    if (!staticGravity) return;
    const QPoint corner = *staticGravity ? outer + QPoint(frame.left(), frame.top()) : outer;
    if (ServerClientOrigin(&window) != corner) MoveOffScreenWindow(&window, corner);
}

}  // namespace kurvix
