#pragma once
// What the window manager frames a top-level window with, and where the window system really
// has a window. Under X11 a manager announces the frame it gives a window in the window's
// _NET_FRAME_EXTENTS and, asked with _NET_REQUEST_FRAME_EXTENTS, does so before the window is
// mapped: so a window can have its outer size and place right at its first showing. On another
// platform of Qt's (offscreen, Wayland) nothing is known this way and the answers are empty.
// Built only with the X11 client library (windows/CMakeLists.txt).
// Values are in the program's (device-independent) pixels.

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;

namespace kurvix {

// The frame announced for the top-level `window`, which must have its native window. When none
// is announced yet, asks the manager and waits up to `waitMs` for the answer.
std::optional<QMargins> AnnouncedFrameExtents(QWidget* window, int waitMs);

// Whether the running manager says it announces the frames it gives windows: then a window it
// has framed and placed has its frame announced.
bool ManagerAnnouncesFrames(QWidget* window);

// The top-left corner of the client area of `window` on the screen, as the X server has it now.
std::optional<QPoint> ServerClientOrigin(QWidget* window);

// Whether the X server shows `window` now (mapped, and every window that holds it too).
std::optional<bool> ServerViewable(QWidget* window);

// The size of the outermost window that holds `window` (the manager's frame, or the window
// itself when it has none), as the X server has it now.
std::optional<QSize> ServerOuterSize(QWidget* window);

// Whether the manager has let `window` go since the program took it off the screen: no WM_STATE
// but Withdrawn on it, and no frame around it. Until then the manager may still be handing it
// back to the screen, wherever it leaves such a window.
std::optional<bool> ServerWithdrawn(QWidget* window);

// Whether `window` asks the manager to keep its client area where it is when it frames it
// (Static gravity in WM_NORMAL_HINTS), rather than to put the frame's corner there.
std::optional<bool> AsksStaticGravity(QWidget* window);

// Moves the top-left corner of `window`, which is off the screen, to `corner` (screen
// coordinates). Returns false when not on X11.
bool MoveOffScreenWindow(QWidget* window, QPoint corner);

// Sends the X server a request about `window` that changes nothing (its border width stays 0).
// A manager that places windows without telling the server (weston's XWayland) brings the
// server's idea of where the window is up to date when it handles such a request. Returns false
// when not on X11.
bool ConfigureAsIs(QWidget* window);

}  // namespace kurvix
