#pragma once
// Which Qt platform the program runs on. A client of a Wayland compositor cannot place its own
// windows, and the program's secondary windows open at set places next to the main window; so
// on a Wayland session with an X server at hand (XWayland) the program runs as an X client,
// unless the user has chosen a platform.

#include <string>

#include "app/platform_option.h"

namespace kurvix {

// The platform list to hand to Qt (as in QT_QPA_PLATFORM), or empty to leave Qt's own choice:
//   the user chose (UserChosePlatform)     -> empty
//   Wayland session with an X display      -> "xcb;wayland" (X first; Wayland if X fails)
//   Wayland session without an X display   -> "wayland"
//   any other session                      -> empty
// A session is Wayland when XDG_SESSION_TYPE is "wayland", or when WAYLAND_DISPLAY is set and
// XDG_SESSION_TYPE does not say "x11".
std::string ChoosePlatform(const EnvironmentReader& environment, int argc, char** argv);

// Applies ChoosePlatform to this process's environment; call before the QApplication is made.
void ApplyPlatformChoice(int argc, char** argv);

}  // namespace kurvix
