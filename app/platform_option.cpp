/*
 * Finds the user's choice of platform by pairing options with their values, and joins it with the
 * environment variable.
 */
#include "app/platform_option.h"

#include "app/qt_options.h"

namespace kurvix {

std::optional<std::string_view> PlatformArgument(int argc, char** argv) {
    std::optional<std::string_view> platform;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || argv[i][0] != '-') continue;
        const std::string_view option = argv[i];
        if (!QtOptionTakesValue(option, QtOptionsRead::BeforePlatform)) continue;
        // Taking the value of every such option keeps it from being read as an option: in
        // "-qwindowtitle -platform xcb" the title takes "-platform", and no platform is found.
        if (++i >= argc) break;  // no value: Qt ignores the option
        if ((option == "-platform" || option == "--platform") && argv[i]) platform = argv[i];
    }
    return platform;
}

bool UserChosePlatform(const EnvironmentReader& environment, int argc, char** argv) {
    const char* variable = environment("QT_QPA_PLATFORM");
    return (variable && *variable) || PlatformArgument(argc, argv).has_value();
}

}  // namespace kurvix
