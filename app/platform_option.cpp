#include "app/platform_option.h"

#include <algorithm>
#include <array>

namespace kurvix {
namespace {

// Qt's options, read before its platform is made, that take the next argument as their value.
constexpr std::array<std::string_view, 6> kOptionsWithValue = {
    "-platform",        "-platformpluginpath", "-platformtheme",
    "-qwindowgeometry", "-qwindowtitle",       "-qwindowicon"};

}  // namespace

std::optional<std::string_view> PlatformArgument(int argc, char** argv) {
    std::optional<std::string_view> platform;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || argv[i][0] != '-') continue;
        std::string_view option = argv[i];
        if (option.starts_with("--")) option.remove_prefix(1);  // one dash or two alike
        if (std::find(kOptionsWithValue.begin(), kOptionsWithValue.end(), option) ==
            kOptionsWithValue.end())
            continue;
        if (++i >= argc) break;  // no value: Qt ignores the option
        if (option == "-platform" && argv[i]) platform = argv[i];
    }
    return platform;
}

bool UserChosePlatform(const EnvironmentReader& environment, int argc, char** argv) {
    const char* variable = environment("QT_QPA_PLATFORM");
    return (variable && *variable) || PlatformArgument(argc, argv).has_value();
}

}  // namespace kurvix
