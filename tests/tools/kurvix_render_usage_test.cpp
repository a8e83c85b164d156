// kurvix-render answering its command line as a process: --help and --version on standard
// output with status 0, bad usage on standard error with the usage lines and status 2, and a
// word when a run prints nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs kurvix-render through the shell and compares its exit status, standard output and standard
// error with what each command line calls for. Ask starts the program, reads standard output
// through a pipe and standard error from a temporary file, and returns all three as an Answer. The
// tests go through tables of arguments, and kUsage holds the usage text that bad usage must
// reproduce exactly.
struct Answer {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(FILE* in) {
    std::string text;
    // The int keeps EOF apart from a byte 0xFF, which a char could confuse with it.
    for (int c; (c = std::fgetc(in)) != EOF;) text += char(c);
    return text;
}

// The arguments reach the shell unquoted, so a case can carry a redirection of its own: "--help
// >/dev/full" takes standard output away from the pipe.
Answer Ask(const std::string& args) {
    // The process id keeps test processes that run side by side out of each other's file.
    const std::string errors =
        ::testing::TempDir() + "kurvix_render_usage_" + std::to_string(getpid()) + ".err";
    Answer answer;
    FILE* pipe = popen((KURVIX_RENDER " " + args + " 2>" + errors).c_str(), "r");
    if (!pipe) return answer;
    // Read to the end before pclose, which waits for the command to finish.
    answer.out = Slurp(pipe);
    const int status = pclose(pipe);
    // An end by a signal gives -1, which equals none of the expected statuses.
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = std::fopen(errors.c_str(), "r")) {
        answer.err = Slurp(err);
        std::fclose(err);
    }
    std::remove(errors.c_str());
    return answer;
}

const std::string kUsage =
    "Usage: kurvix-render --figure FIGURE [--field TEXT]... [--size WxH] [--repaint]\n"
    "                     [--ops] [--png FILE] [--svg FILE] [--style STYLE]\n"
    "                     [--pdf FILE] [--unit LENGTH] [--dpi N]\n"
    "                     [--range X0:X1,Y0:Y1] [--mark MARKS] [--decimals N]\n"
    "                     [--copy COPY] [--background BACKGROUND] [--strict]\n"
    "                     [--sheet PAPER] [--landscape] [--title TEXT] [--name-line]\n"
    "                     [--numbering STYLE] [--fit]\n"
    "   or: kurvix-render --batch FILE [--jobs N]\n";

TEST(Usage, HelpAndVersionAnswerOnStandardOutput) {
    const struct {
        const char* args;
        const char* starts;
    } cases[] = {
        {"--help", "Usage: kurvix-render --figure FIGURE"},
        {"-h", "Usage: kurvix-render --figure FIGURE"},
        {"--figure line --help", "Usage: kurvix-render --figure FIGURE"},
        {"--version", "kurvix-render (Kurvix) "},
    };
    for (const auto& c : cases) {
        const Answer answer = Ask(c.args);
        EXPECT_EQ(answer.status, 0) << c.args;
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(answer.out.rfind(c.starts, 0), 0u) << c.args << ":\n" << answer.out;
        EXPECT_EQ(answer.err, "") << c.args;
    }
    EXPECT_NE(Ask("--version").out.find("GPL-3.0-or-later"), std::string::npos);
    // Every write to /dev/full fails for want of space.
    EXPECT_EQ(Ask("--help >/dev/full").status, 1) << "a help that was lost is a failure";
}

TEST(Usage, BadUsageGivesTheFaultAndTheUsageOnStandardError) {
    const struct {
        const char* args;
        const char* fault;
    } cases[] = {
        {"", "nothing to do: give --figure FIGURE or --batch FILE"},
        {"--figure parabol",
         "unknown figure 'parabol'; choose parabola, fracparabola, line, fracline or ellipse"},
        {"--figure line --field 1 --field 2 --field 3", "line takes 2 fields, 3 were given"},
        {"--figure=line --bogus", "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        const Answer answer = Ask(c.args);
        EXPECT_EQ(answer.status, 2) << c.args;
        EXPECT_EQ(answer.out, "") << c.args;
        // The whole text is compared, so a changed option needs the same change in kUsage.
        EXPECT_EQ(answer.err, "kurvix-render: " + std::string(c.fault) + "\n" + kUsage +
                                  "Try 'kurvix-render --help' for more.\n")
            << c.args;
    }
}

TEST(Usage, ARunThatPrintsNothingSaysSo) {
    const Answer silent = Ask("--figure line --size 20x20");
    EXPECT_EQ(silent.status, 0);
    EXPECT_EQ(silent.out, "");
    // Only this phrase has to appear; the rest of the message is free.
    EXPECT_NE(silent.err.find("printed nothing"), std::string::npos) << silent.err;
    // Printed lines or a picture are an answer of their own.
    for (const char* args : {"--figure parabola --size 20x20", "--figure line --size 20x20 --ops",
                             "--figure line --size 20x20 --svg /dev/null"}) {
        const Answer answer = Ask(args);
        EXPECT_EQ(answer.status, 0) << args;
        EXPECT_EQ(answer.err, "") << args;
    }
}

}  // namespace
