#include "app/qt_options.h"

#include <array>

namespace kurvix {
namespace {

struct QtOption {
    std::string_view name;
    bool beforePlatform;
};

// -geometry, -title and -icon take a value only where X11 is Qt's first choice; -geometry is
// read late by the xcb platform, -title and -icon are left out as taking none.
constexpr std::array<QtOption, 13> kQtOptionsWithValue{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"plugin", false},
    {"display", false},
    {"geometry", false},
    {"style", false},
    {"stylesheet", false},
    {"session", false},
    {"name", false},
}};

}  // namespace

bool QtOptionTakesValue(std::string_view word, QtOptionsRead which) {
    if (word.starts_with("--"))
        word.remove_prefix(2);
    else if (word.starts_with('-'))
        word.remove_prefix(1);
    else
        return false;
    for (const QtOption& option : kQtOptionsWithValue)
        if (word == option.name) return which == QtOptionsRead::All || option.beforePlatform;
    return false;
}

}  // namespace kurvix
