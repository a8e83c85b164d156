// Qt's platform option read from the arguments as Qt reads it, and whether the user has chosen a
// platform at all.

#include "app/platform_option.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/arguments.h"

namespace kurvix {
namespace {

// Arguments and the option's value expected from them. In platform, nullopt means that no usable
// option was found, while "" means the option was there with an empty value, so the two must not
// be merged.
struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program's name
    std::optional<std::string> platform;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.name;
}

class PlatformArgumentTest : public testing::TestWithParam<ArgumentCase> {};

TEST_P(PlatformArgumentTest, ReadsTheOptionAsQtDoes) {
    const ArgumentCase& c = GetParam();
    Arguments arguments(c.arguments);
    // The view owns no characters, so the arguments are kept in a named object that lives until
    // the comparison below is done.
    const std::optional<std::string_view> platform =
        PlatformArgument(arguments.argc(), arguments.argv());
    // Copies the view into an owning string so that both sides have the same type, and keeps the
    // missing option apart: "-platform" followed by "" compares as an empty string, "-platform" at
    // the end as nullopt.
    EXPECT_EQ(platform ? std::optional<std::string>(*platform) : std::nullopt, c.platform);
}

// Qt 6 takes "-platform NAME" with one dash or two and no other spelling: with "-platform=NAME"
// it starts on its default platform.
INSTANTIATE_TEST_SUITE_P(
    Spellings, PlatformArgumentTest,
    testing::Values(
        ArgumentCase{"None", {}, std::nullopt},
        ArgumentCase{"OneDash", {"-platform", "offscreen"}, "offscreen"},
        ArgumentCase{"TwoDashes", {"--platform", "offscreen"}, "offscreen"},
        ArgumentCase{"OneDashJoined", {"-platform=offscreen"}, std::nullopt},
        ArgumentCase{"TwoDashesJoined", {"--platform=offscreen"}, std::nullopt},
        ArgumentCase{"AmongOthers", {"file", "-reverse", "--platform", "xcb", "more"}, "xcb"},
        ArgumentCase{"TheLastCounts", {"-platform", "xcb", "--platform", "wayland"}, "wayland"},
        ArgumentCase{"ValueLooksLikeAnOption", {"-platform", "-reverse"}, "-reverse"},
        ArgumentCase{"EmptyValue", {"-platform", ""}, ""},
        ArgumentCase{"NoValue", {"-platform"}, std::nullopt},
        ArgumentCase{"NoValueAfterTwoDashes", {"--platform"}, std::nullopt},
        ArgumentCase{"ThreeDashes", {"---platform", "offscreen"}, std::nullopt},
        ArgumentCase{"LongerName", {"-platforms", "offscreen"}, std::nullopt},
        ArgumentCase{"NameWithoutDash", {"platform", "offscreen"}, std::nullopt},
        ArgumentCase{"ValueOfTheTheme", {"-platformtheme", "-platform", "offscreen"}, std::nullopt},
        ArgumentCase{"ValueOfTheTitle", {"--qwindowtitle", "--platform"}, std::nullopt},
        ArgumentCase{"AfterTheTitle", {"-qwindowtitle", "Plot", "-platform", "vnc"}, "vnc"}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

// Shares its name with a struct in platform_choice_test.cpp. The unnamed namespace keeps the two
// types apart in one test program, so neither may be moved out of it as it is.
struct ChoiceCase {
    const char* name;
    const char* variable;  // QT_QPA_PLATFORM, or nullptr when unset
    std::vector<std::string> arguments;
    bool chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class UserChosePlatformTest : public testing::TestWithParam<ChoiceCase> {};

// Feeds both sources at once, so a case can combine a variable with arguments and show which of
// them counts.
TEST_P(UserChosePlatformTest, FromTheEnvironmentOrTheArguments) {
    const ChoiceCase& c = GetParam();
    Arguments arguments(c.arguments);
    // Answers for QT_QPA_PLATFORM alone and reports other names as unset. The comparison goes
    // through string_view because == on two char pointers would compare addresses, not text.
    const EnvironmentReader environment = [&c](const char* name) -> const char* {
        return std::string_view(name) == "QT_QPA_PLATFORM" ? c.variable : nullptr;
    };
    EXPECT_EQ(UserChosePlatform(environment, arguments.argc(), arguments.argv()), c.chosen);
}

// Either source is enough on its own. An empty variable counts as no choice, and JoinedArgument
// pairs it with a spelling that is not read, so two near misses together still give false.
INSTANTIATE_TEST_SUITE_P(
    Sources, UserChosePlatformTest,
    testing::Values(ChoiceCase{"Neither", nullptr, {}, false},
                    ChoiceCase{"Variable", "wayland", {}, true},
                    ChoiceCase{"EmptyVariable", "", {}, false},
                    ChoiceCase{"Argument", nullptr, {"--platform", "offscreen"}, true},
                    ChoiceCase{"JoinedArgument", "", {"-platform=offscreen"}, false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kurvix
