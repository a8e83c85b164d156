#include "app/display.h"

#include <cstdlib>

#include "app/platform_option.h"

namespace kurvix {

#if defined(_WIN32) || defined(__APPLE__)

// The desktop is part of the system there, with nothing in the environment to name it.
bool HasDisplay(int, char**) {
    return true;
}

#else

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool HasDisplay(int argc, char** argv) {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return true;
    return UserChosePlatform([](const char* name) { return std::getenv(name); }, argc, argv);
}

#endif

}  // namespace kurvix
