#pragma once
// The Qt platform the user chose when starting the program, read the way Qt reads it, so that
// the display check and the choice of platform agree with what Qt will do.

#include <functional>
#include <optional>
#include <string_view>

namespace kurvix {

// Reads one environment variable; nullptr when it is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The value of Qt's platform option among the arguments, or none. As in Qt: an argument
// "-platform" or "--platform" takes the next one as its value, whatever it looks like, and the
// last such pair counts; "-platform" with nothing after it is ignored, and so are
// "-platform=NAME" and "--platform=NAME", which Qt does not read. Qt's other options with a value
// (-platformpluginpath, -platformtheme, -qwindowgeometry, -qwindowtitle, -qwindowicon) take
// theirs first. (-geometry, -title and -icon take a value only where X11 is Qt's first choice;
// they are read here as taking none.)
std::optional<std::string_view> PlatformArgument(int argc, char** argv);

// True when the user has chosen a platform: QT_QPA_PLATFORM is set and not empty, or the
// arguments hold Qt's platform option (PlatformArgument).
bool UserChosePlatform(const EnvironmentReader& environment, int argc, char** argv);

}  // namespace kurvix
