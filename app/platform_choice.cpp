#include "app/platform_choice.h"

#include <cstdlib>
#include <string_view>

namespace kurvix {
namespace {

bool IsSet(const EnvironmentReader& environment, const char* name) {
    const char* value = environment(name);
    return value && *value;
}

std::string_view Value(const EnvironmentReader& environment, const char* name) {
    const char* value = environment(name);
    return value ? std::string_view(value) : std::string_view();
}

bool IsWaylandSession(const EnvironmentReader& environment) {
    const std::string_view session = Value(environment, "XDG_SESSION_TYPE");
    if (session == "wayland") return true;
    return session != "x11" && IsSet(environment, "WAYLAND_DISPLAY");
}

}  // namespace

std::string ChoosePlatform(const EnvironmentReader& environment, int argc, char** argv) {
    if (UserChosePlatform(environment, argc, argv) || !IsWaylandSession(environment)) return {};
    // Qt tries the list in order: should the X server not answer, the program still comes up,
    // placed by the compositor.
    if (IsSet(environment, "DISPLAY")) return "xcb;wayland";
    // Qt would otherwise ignore the session type on some desktops and look for an X server.
    return "wayland";
}

void ApplyPlatformChoice(int argc, char** argv) {
    const std::string platform =
        ChoosePlatform([](const char* name) { return std::getenv(name); }, argc, argv);
    if (platform.empty()) return;
#if defined(_WIN32)
    _putenv_s("QT_QPA_PLATFORM", platform.c_str());  // Windows' C library has no setenv
#else
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
#endif
}

}  // namespace kurvix
