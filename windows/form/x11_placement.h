#pragma once
// The waits for an X11 window manager. Such a manager frames and places a window on its own
// time: the frame it will give a window is asked for before the first showing, and once a window
// is on the screen, the form waits until its real place and frame are known here too, for a
// moment at most. Without the X11 client library these are left out of the build and the
// answers are those of a window system that reports frames and places at once: nothing to ask
// for, nothing to wait for.

#include <QMargins>
#include <QPoint>
#include <optional>

class QWidget;

namespace kurvix {

#ifdef KURVIX_HAVE_XCB

// The frame the manager announces for the top-level `window`, which must have its native
// window and not be on the screen yet; asks the manager and waits a moment for the answer.
std::optional<QMargins> AnnouncedFirstFrame(QWidget& window);

// The frame the manager gave the last window of ours it framed: the best guess for the next
// one when the manager announces a frame only once it has mapped the window.
std::optional<QMargins> LastGivenFrame();

// The frame the manager announces for `window`, on the screen, now; none when not on X11 or
// when none is announced.
std::optional<QMargins> ShownFrame(QWidget& window);

// Whether the X server shows `window` where the toolkit has it: a place reported while the
// server does not is a momentary one. Always so when not on X11.
bool PlaceSettled(QWidget& window);

// Set once a manager has placed a window without reporting where (weston's XWayland). Such a
// manager takes a new window's place only from its creation, so no native window is made
// before the first showing, when its place is known.
bool PlacesUnreported();

// `window` was just shown and placed by the manager: waits until its real place is known here
// too, taking it from the X server if the manager does not report it.
void WaitUntilPlaced(QWidget& window);

// The frame the manager gives `window`, shown for the first time, once it has placed and framed
// it; none when not on X11 or when no frame comes within a moment.
std::optional<QMargins> FinalFrame(QWidget& window);

// `window` was taken off the screen and is about to be shown again: waits a moment until the
// manager has let it go, as a window is mapped again only then.
void WaitUntilWithdrawn(QWidget& window);

// Whether the place of `window` is announced to the manager as its frame's corner (NorthWest
// gravity) rather than as its client area's.
bool PlacedByFrameCorner(QWidget& window);

// Puts `window`, off the screen, where the manager maps it with its frame's corner at `outer`
// and `frame` around it. Managers leave a window they let go in different places (mutter with
// its client area at the frame's corner, whatever the window's gravity); the next mapping takes
// the window's place from there.
void PlaceWithdrawn(QWidget& window, QPoint outer, const QMargins& frame);

#else

inline std::optional<QMargins> AnnouncedFirstFrame(QWidget&) {
    return std::nullopt;
}
inline std::optional<QMargins> LastGivenFrame() {
    return std::nullopt;
}
inline std::optional<QMargins> ShownFrame(QWidget&) {
    return std::nullopt;
}
inline bool PlaceSettled(QWidget&) {
    return true;
}
inline bool PlacesUnreported() {
    return false;
}
inline void WaitUntilPlaced(QWidget&) {}
inline std::optional<QMargins> FinalFrame(QWidget&) {
    return std::nullopt;
}
inline void WaitUntilWithdrawn(QWidget&) {}
inline bool PlacedByFrameCorner(QWidget&) {
    return false;
}
inline void PlaceWithdrawn(QWidget&, QPoint, const QMargins&) {}

#endif

}  // namespace kurvix
