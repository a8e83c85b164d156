// Whether the program finds a display to open its windows on, from the environment and the
// arguments it is started with.

#include "app/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/arguments.h"

namespace kurvix {
namespace {

struct DisplayCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;  // of the three below
    std::vector<std::string> arguments;                            // after the program's name
    bool named;  // the answer where the environment names the window system (not Windows, macOS)
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

const char* const kVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

// Sets the variables the case names and clears the other two; puts everything back afterwards.
class DisplayEnvironment {
  public:
    explicit DisplayEnvironment(const DisplayCase& c) {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            Set(name, nullptr);
        }
        for (const auto& [name, value] : c.environment) Set(name, value);
    }
    ~DisplayEnvironment() {
        for (std::size_t i = 0; i < saved_.size(); ++i)
            Set(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }

  private:
    static void Set(const char* name, const char* value) {
#if defined(_WIN32)
        _putenv_s(name, value ? value : "");  // an empty value removes the variable there
#else
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
#endif
    }
    std::vector<std::optional<std::string>> saved_;
};

class HasDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(HasDisplayTest, FindsTheDisplay) {
    const DisplayCase& c = GetParam();
    const DisplayEnvironment environment(c);
    Arguments arguments(c.arguments);

#if defined(_WIN32) || defined(__APPLE__)
    // The system's own desktop is always there, whatever the environment says.
    EXPECT_TRUE(HasDisplay(arguments.argc(), arguments.argv()));
#else
    EXPECT_EQ(HasDisplay(arguments.argc(), arguments.argv()), c.named);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, HasDisplayTest,
    testing::Values(DisplayCase{"Nothing", {}, {}, false},
                    DisplayCase{"EmptyDisplay", {{"DISPLAY", ""}}, {}, false},
                    DisplayCase{"XServer", {{"DISPLAY", ":7"}}, {}, true},
                    DisplayCase{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
                    DisplayCase{"ChosenPlatform", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
                    DisplayCase{"PlatformArgument", {}, {"-platform", "offscreen"}, true},
                    DisplayCase{"PlatformArgumentTwoDashes", {}, {"--platform", "offscreen"}, true},
                    // Qt does not read this spelling and would look for an X server.
                    DisplayCase{"PlatformArgumentJoined", {}, {"-platform=offscreen"}, false},
                    DisplayCase{"OtherArguments", {}, {"--help", "platform"}, false}));

}  // namespace
}  // namespace kurvix
