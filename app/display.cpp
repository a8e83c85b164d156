#include "app/display.h"

#include <cstdlib>
#include <cstring>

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
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    }
    return false;
}

#endif

}  // namespace kurvix
