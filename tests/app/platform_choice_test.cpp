// Which platform the program asks Qt for, from the session's environment and the arguments.

#include "app/platform_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/arguments.h"

namespace kurvix {
namespace {

// One session to judge: the variables it sets, the arguments, and the string ChoosePlatform must
// return. An empty platform is the answer where the program makes no request of its own, as in a
// plain X11 session or after the user's own choice.
struct ChoiceCase {
    const char* name;
    // A name absent from the map reads as unset, while a name mapped to "" reads as set but empty.
    // The table needs both, since an empty DISPLAY or QT_QPA_PLATFORM has its own cases.
    std::map<std::string, std::string> environment;
    std::vector<std::string> arguments;  // after the program's name
    std::string platform;
};

// GoogleTest finds this overload through the argument's type and prints the name when a case
// fails, instead of the raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
    *out << c.name;
}

class PlatformChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformChoiceTest, PicksThePlatformForTheSession) {
    const ChoiceCase& c = GetParam();
    // Stands in for getenv with the same contract, nullptr for an unset name. The process
    // environment is never touched, so nothing has to be restored. The pointer returned stays
    // valid because it points into the map of the parameter, which outlives the call.
    const EnvironmentReader environment = [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    Arguments arguments(c.arguments);

    EXPECT_EQ(ChoosePlatform(environment, arguments.argc(), arguments.argv()), c.platform);
}

// Qt tries the platforms of such a list from left to right, so here xcb comes first and wayland is
// the fallback.
const std::string kWaylandThenX = "xcb;wayland";

// A non-empty QT_QPA_PLATFORM or a separate platform option gives "". Otherwise the session type
// decides, and WAYLAND_DISPLAY counts only where no type is set: with x11 and wayland-9 the answer
// is still "". In a Wayland session a non-empty DISPLAY gives the list of two, and an unset or
// empty one gives "wayland" alone.
INSTANTIATE_TEST_SUITE_P(
    Sessions, PlatformChoiceTest,
    testing::Values(
        ChoiceCase{"X11Session", {{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, {}, ""},
        ChoiceCase{"BareXServer", {{"DISPLAY", ":3"}}, {}, ""},
        ChoiceCase{
            "WaylandSessionWithXWayland",
            {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
            {},
            kWaylandThenX},
        ChoiceCase{"WaylandSocketWithoutSessionType",
                   {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":1"}},
                   {},
                   kWaylandThenX},
        ChoiceCase{"SessionTypeWithoutSocketName",
                   {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}},
                   {},
                   kWaylandThenX},
        ChoiceCase{"PureWayland",
                   {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                   {},
                   "wayland"},
        ChoiceCase{
            "PureWaylandWithEmptyDisplay",
            {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}},
            {},
            "wayland"},
        ChoiceCase{
            "NestedCompositorInAnX11Session",
            {{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", "wayland-9"}, {"DISPLAY", ":0"}},
            {},
            ""},
        ChoiceCase{"UserChoseWaylandByEnvironment",
                   {{"XDG_SESSION_TYPE", "wayland"},
                    {"WAYLAND_DISPLAY", "wayland-0"},
                    {"DISPLAY", ":0"},
                    {"QT_QPA_PLATFORM", "wayland"}},
                   {},
                   ""},
        ChoiceCase{"EmptyPlatformVariableIsNoChoice",
                   {{"XDG_SESSION_TYPE", "wayland"},
                    {"WAYLAND_DISPLAY", "wayland-0"},
                    {"DISPLAY", ":0"},
                    {"QT_QPA_PLATFORM", ""}},
                   {},
                   kWaylandThenX},
        ChoiceCase{
            "UserChoseByArgument",
            {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
            {"-platform", "wayland"},
            ""},
        ChoiceCase{"UserChoseByDoubleDashArgument",
                   {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                   {"--platform", "offscreen"},
                   ""},
        ChoiceCase{"JoinedArgumentIsNoChoice",
                   {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                   {"-platform=offscreen"},
                   "wayland"},
        ChoiceCase{
            "PlatformAsAValueIsNoChoice",
            {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
            {"-name", "-platform-x"},
            kWaylandThenX}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kurvix
