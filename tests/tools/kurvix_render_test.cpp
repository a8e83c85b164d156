// kurvix-render as a process: its command line, what it prints and the picture it writes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/png_pixels.h"

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;   // standard output
    std::vector<std::string> errors;  // standard error
};

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> Lines(FILE* in) {
    std::vector<std::string> lines;
    std::string line;
    for (int c; (c = std::fgetc(in)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += char(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Runs kurvix-render through the shell: `before` goes in front of the command (limits, an
// input), `after` behind it (redirections).
Outcome Render(const std::vector<std::string>& args, const std::string& before = "",
               const std::string& after = "") {
    const std::string errors =
        ::testing::TempDir() + "kurvix_render_test_" + std::to_string(getpid()) + ".err";
    std::string command = before + " " KURVIX_RENDER;
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " 2>" + errors + " " + after;
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    outcome.lines = Lines(pipe);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = std::fopen(errors.c_str(), "r")) {
        outcome.errors = Lines(err);
        std::fclose(err);
    }
    std::remove(errors.c_str());
    return outcome;
}

struct LinesCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> lines;

    friend void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }
};

class PrintedLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(PrintedLines, AreWhatTheSceneDid) {
    const Outcome outcome = Render(GetParam().args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, PrintedLines,
    ::testing::Values(
        LinesCase{"RootReport",
                  {"--figure", "parabola", "--field", "1", "--field", "-3", "--field", "2"},
                  {"INFO:", "INFO:root 1: 1.00000000", "INFO:root 2: 2.00000000"}},
        LinesCase{"InitialTextsWhenNoFieldIsGiven",
                  {"--figure", "parabola"},
                  {"INFO:", "INFO:root: 0.00000000"}},
        LinesCase{"FailureIsTheErrorBoxText",
                  {"--figure", "parabola", "--field", "0", "--field", "1"},
                  {"INFO:", "ERROR Floating point division by zero."}},
        LinesCase{"RefusalDrawsNothing",
                  {"--figure", "fracline", "--field", "1", "--field", "1", "--field", "0",
                   "--field", "0", "--ops"},
                  {"REFUSED Edit3"}},
        LinesCase{
            "EllipseOps",
            {"--figure", "ellipse", "--field", "3", "--field", "2", "--size", "50x50", "--ops"},
            {"Brush clBtnFace", "FillRect 1 1 49 49", "MoveTo 25 0", "LineTo 25 50", "MoveTo 0 25",
             "LineTo 50 25", "Pen clGray", "MoveTo -15 1", "LineTo -15 50", "MoveTo 65 1",
             "LineTo 65 50", "MoveTo 0 -15", "LineTo 49 -15", "MoveTo 0 65", "LineTo 49 65",
             "Pen clBlack", "Arc -94 -55 146 105 400 400 400 400"}},
        LinesCase{"RepaintAfterARefusalShowsTheGrid",
                  {"--figure", "ellipse", "--field", "", "--size", "1x1", "--repaint", "--ops"},
                  {"REFUSED Edit1", "PAINT", "Brush clBtnFace", "FillRect 1 1 0 0", "MoveTo 0 0",
                   "LineTo 0 1", "MoveTo 0 0", "LineTo 1 0", "Pen clGray", "MoveTo -40 1",
                   "LineTo -40 1", "MoveTo 40 1", "LineTo 40 1", "MoveTo 0 -40", "LineTo 0 -40",
                   "MoveTo 0 40", "LineTo 0 40", "Pen clBlack"}},
        LinesCase{"FieldTextMayLookLikeAnOption",
                  {"--figure", "line", "--field", "--ops", "--field", "-", "--size", "2x2"},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadUsage, ExitsWithTwoAndPrintsNothingOnStandardOutput) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--figure"},
        {"--figure", "circle"},
        {"--figure", "line", "--field", "1", "--field", "2", "--field", "3"},
        {"--figure", "line", "--size", "0x10"},
        {"--figure", "line", "--size", "10"},
        {"--figure", "line", "--bogus"},
        {"--figure", "line", "--field"},
    };
    for (const auto& args : cases) {
        const Outcome outcome = Render(args);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(args);
        EXPECT_TRUE(outcome.lines.empty()) << ::testing::PrintToString(args);
    }
}

TEST(Picture, ExampleParabolaShowsGreyGridBlackAxesAndBlackCurve) {
    const std::string path = ::testing::TempDir() + "kurvix_render_parabola.png";
    const Outcome outcome = Render({"--figure", "parabola", "--field", "1", "--field", "-3",
                                    "--field", "2", "--repaint", "--png", path});
    ASSERT_EQ(outcome.status, 0);
    const kurvix::test::PngPixels picture = kurvix::test::ReadPngPixels(path);
    const auto rgb = [&](int x, int y) { return picture.At(x, y) & 0xFFFFFFu; };
    std::remove(path.c_str());
    ASSERT_EQ(picture.width, 393u);
    ASSERT_EQ(picture.height, 353u);

    const int cx = 196, cy = 176;
    EXPECT_EQ(rgb(cx + 40, 20), 0x808080u) << "grid column";
    EXPECT_EQ(rgb(20, cy + 40), 0x808080u) << "grid row";
    EXPECT_EQ(rgb(cx, 300), 0x000000u) << "vertical axis";
    EXPECT_EQ(rgb(300, cy), 0x000000u) << "horizontal axis";
    EXPECT_EQ(rgb(cx + 60, cy + 10), 0x000000u) << "vertex of the parabola";
    EXPECT_EQ(rgb(cx, cy - 80), 0x000000u) << "the curve crosses x = 0 at y = 2";
    EXPECT_EQ(rgb(cx + 20, cy + 20), 0xF0F0F0u) << "background";
    EXPECT_EQ(rgb(0, 0), 0xA0A0A0u) << "outline after the repaint";
}

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class RenderFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("kurvix_render_files_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(RenderFiles, AFailedWriteIsReportedAndTheOldPictureStays) {
    // The file size limit stops the write part-way; SIGXFSZ ignored, the write fails EFBIG.
    for (const char* option : {"--png", "--svg"}) {
        const std::string target = Path("picture");
        Put(target, "the old picture");
        const Outcome outcome =
            Render({"--figure", "parabola", "--size", "4000x3000", option, target},
                   "trap '' XFSZ; ulimit -f 4;");
        EXPECT_EQ(outcome.status, 1) << option;
        ASSERT_EQ(outcome.errors.size(), 1u) << option;
        EXPECT_EQ(outcome.errors[0].rfind("kurvix-render: cannot write " + target + ": ", 0), 0u)
            << outcome.errors[0];
        EXPECT_EQ(Contents(target), "the old picture") << option;
        EXPECT_EQ(Entries(), std::vector<std::string>{"picture"}) << "no temporary file is left";
    }
}

TEST_F(RenderFiles, WriteErrorsOfEveryKindFailTheRun) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string after;
    } cases[] = {
        {"full device", {"--figure", "parabola", "--png", "/dev/full"}, ""},
        {"full device, svg", {"--figure", "parabola", "--svg", "/dev/full"}, ""},
        {"missing folder", {"--figure", "parabola", "--png", Path("no/such/dir/p.png")}, ""},
        {"a folder", {"--figure", "parabola", "--svg", dir_.string()}, ""},
        {"printed lines lost", {"--figure", "parabola"}, ">/dev/full"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Render(c.args, "", c.after);
        EXPECT_EQ(outcome.status, 1) << c.name;
        ASSERT_FALSE(outcome.errors.empty()) << c.name;
        EXPECT_NE(outcome.errors[0].find("cannot write"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(Entries().empty());
}

TEST_F(RenderFiles, StandardOutputIsWrittenInPlace) {
    // Into a pipe, and into a file the shell has opened: the picture reaches the open file.
    const Outcome piped =
        Render({"--figure", "ellipse", "--field", "3", "--field", "2", "--svg", "/dev/stdout"});
    EXPECT_EQ(piped.status, 0);
    ASSERT_FALSE(piped.lines.empty());
    EXPECT_EQ(piped.lines.front().rfind("<?xml", 0), 0u);
    EXPECT_EQ(piped.lines.back(), "</svg>");

    const std::string target = Path("out.png");
    const Outcome redirected =
        Render({"--figure", "ellipse", "--field", "3", "--field", "2", "--png", "/dev/stdout"}, "",
               ">" + target);
    EXPECT_EQ(redirected.status, 0);
    EXPECT_EQ(Contents(target).substr(0, 4), "\x89PNG");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.png"});
}

TEST_F(RenderFiles, SizesThatCannotBeWrittenAreRefusedBeforeDrawing) {
    const std::string target = Path("w.png");
    Put(target, "kept");
    const struct {
        const char* size;
        const char* says;
    } cases[] = {
        {"1000001x134", "at most 1000000 pixels wide and high"},
        {"134x1000001", "at most 1000000 pixels wide and high"},
        {"134217728x1", "at most 1000000 pixels wide and high"},
        {"1000000x135", "MiB"},
        {"11600x11600", "MiB"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Render({"--figure", "line", "--size", c.size, "--png", target});
        EXPECT_EQ(outcome.status, 2) << c.size;
        EXPECT_TRUE(outcome.lines.empty()) << c.size << ": nothing is drawn";
        ASSERT_FALSE(outcome.errors.empty()) << c.size;
        EXPECT_NE(outcome.errors[0].find(c.says), std::string::npos) << outcome.errors[0];
        EXPECT_EQ(Contents(target), "kept") << c.size;
    }
    // Without a picture nothing is kept per pixel, and any size may be drawn.
    EXPECT_EQ(Render({"--figure", "line", "--size", "134217728x1"}).status, 0);
    EXPECT_EQ(Render({"--figure", "line", "--size", "1000000x1000000", "--svg", target}).status, 0);
}

TEST_F(RenderFiles, BatchRunsEachLineAndReportsBadOnesByNumber) {
    const std::string batch = Path("scenes.txt");
    Put(batch, "--figure parabola --field 1 --field -3 --field 2 --png " + Path("p1.png") +
                   "\n"
                   "\n"
                   "# a comment\n"
                   "--figure circle\n"
                   "--figure line --field '' --field \"unclosed\n"
                   "--figure ellipse --field 3 --field 2 --svg " +
                   Path("e.svg") +
                   "\n"
                   "--figure parabola --field 0 --field 1\n"
                   "--batch other.txt\n"
                   "--figure line --png /dev/full\n"
                   "--figure line --field 0.5 --field 1");
    for (const bool standardInput : {false, true}) {
        const Outcome outcome =
            standardInput ? Render({"--batch", "-"}, "", "<" + batch) : Render({"--batch", batch});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.lines,
                  (std::vector<std::string>{
                      "1: INFO:", "1: INFO:root 1: 1.00000000", "1: INFO:root 2: 2.00000000",
                      "7: INFO:", "7: ERROR Floating point division by zero."}));
        EXPECT_EQ(outcome.errors,
                  (std::vector<std::string>{
                      "kurvix-render: line 4: unknown figure 'circle'; choose parabola, "
                      "fracparabola, line, fracline or ellipse",
                      "kurvix-render: line 5: unclosed \" quote",
                      "kurvix-render: line 8: --batch cannot be used in a batch line",
                      "kurvix-render: line 9: cannot write /dev/full: No space left on device"}));
        EXPECT_EQ(Entries(), (std::vector<std::string>{"e.svg", "p1.png", "scenes.txt"}));
        fs::remove(Path("p1.png"));
        fs::remove(Path("e.svg"));
    }
}

TEST_F(RenderFiles, BatchExitStatusSaysWhetherEveryLineWasValid) {
    const std::string batch = Path("scenes.txt");
    Put(batch, "--figure line\n--figure line --png " + Path("l.png") + "\n");
    EXPECT_EQ(Render({"--batch", batch}).status, 0);
    Put(batch, "--figure line\n--figure line --png /dev/full\n");
    EXPECT_EQ(Render({"--batch", batch}).status, 1);
    EXPECT_EQ(Render({"--batch", Path("missing.txt")}).status, 2);
    EXPECT_EQ(Render({"--batch", batch, "--ops"}).status, 2);
}

// Every scene of the table, with its canvas calls, gives in a batch exactly what it gives in a
// process of its own: each line starts from a fresh program state.
TEST_F(RenderFiles, BatchLinesPrintWhatSeparateRunsPrint) {
    std::ifstream table(KURVIX_SCENES);
    std::string batchText;
    std::vector<std::string> expected;
    int number = 0;
    for (std::string line; std::getline(table, line);) {
        ++number;
        batchText += line + (line.empty() || line[0] == '#' ? "" : " --ops") + "\n";
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> args;
        std::istringstream words(line);
        for (std::string word; words >> word;) args.push_back(word);
        args.push_back("--ops");
        for (const std::string& printed : Render(args).lines)
            expected.push_back(std::to_string(number) + ": " + printed);
    }
    ASSERT_GT(number, 10);
    const std::string batch = Path("scenes.txt");
    Put(batch, batchText);
    const Outcome outcome = Render({"--batch", batch});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_TRUE(outcome.lines == expected);
}

}  // namespace
