// The program's own arguments, --help and --version, among the arguments that go to Qt; and the
// program answering them without a display.

#include "app/command_line.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kurvix::OwnArgument;

TEST(OwnArgument, IsFoundAmongQtsArguments) {
    const struct {
        std::vector<const char*> args;  // after the program's name
        OwnArgument own;
    } cases[] = {
        {{}, OwnArgument::None},
        {{"--help"}, OwnArgument::Help},
        {{"-h"}, OwnArgument::Help},
        {{"--version"}, OwnArgument::Version},
        {{"-platform", "xcb", "--version", "--help"}, OwnArgument::Version},
        {{"-platform", "offscreen"}, OwnArgument::None},
        {{"-display", "--help"}, OwnArgument::None},
        {{"--style", "-h", "-reverse"}, OwnArgument::None},
        {{"-reverse", "-h"}, OwnArgument::Help},
        {{"-platform=xcb", "--help"}, OwnArgument::Help},
        {{"-help", "-version", "--bogus"}, OwnArgument::None},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"kurvix"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(kurvix::OwnArgumentOf(int(argv.size()), argv.data()), c.own)
            << ::testing::PrintToString(c.args);
    }
}

// The help names the options of the system it runs on, and no other.
TEST(ProgramHelp, NamesOnlyThisSystemsOptions) {
    const std::string help = kurvix::ProgramHelp();
    EXPECT_EQ(help.rfind("Usage: kurvix ", 0), 0u);
    for (const char* option : {"-h, --help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
#ifdef _WIN32
    // One Qt platform and no X display there.
    for (const char* word : {"-platform", "xcb", "wayland", "-display", "without a display,"})
        EXPECT_EQ(help.find(word), std::string::npos) << word;
#else
    for (const char* word : {"-platform NAME", "xcb", "wayland", "-display NAME"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
#endif
}

// The program itself is started through a POSIX shell.
#if defined(KURVIX_PROGRAM) && !defined(_WIN32)
// Without any display: the answer needs none, and Qt is not started.
TEST(OwnArgument, IsAnsweredWithoutADisplay) {
    const struct {
        const char* args;
        std::string text;
    } cases[] = {
        {"--help", kurvix::ProgramHelp()},
        {"-platform xcb -h", kurvix::ProgramHelp()},
        {"--version", kurvix::ProgramVersion()},
    };
    for (const auto& c : cases) {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                    std::string(KURVIX_PROGRAM) + " " + c.args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string out;
        for (int ch; (ch = std::fgetc(pipe)) != EOF;) out += char(ch);
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.args;
        EXPECT_EQ(out, c.text) << c.args;
    }
    EXPECT_EQ(kurvix::ProgramVersion().rfind("kurvix (Kurvix) 1.", 0), 0u);
    EXPECT_EQ(kurvix::ProgramHelp().rfind("Usage: kurvix ", 0), 0u);
}
#endif

}  // namespace
