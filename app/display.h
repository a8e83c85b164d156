#pragma once

namespace kurvix {

// Whether the program has a display to show its windows on.

// On Windows and macOS always true. Elsewhere true when a window system is named by the
// environment (DISPLAY, WAYLAND_DISPLAY) or the user has chosen a Qt platform
// (UserChosePlatform: QT_QPA_PLATFORM, or Qt's platform option among the arguments).
bool HasDisplay(int argc, char** argv);

}  // namespace kurvix
