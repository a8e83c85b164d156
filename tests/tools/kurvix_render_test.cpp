// kurvix-render as a process: its command line, what it prints and the picture it writes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/png_pixels.h"

namespace {

// What one run left behind. The status stays -1 when the shell could not be started or did not
// exit normally, so it cannot be taken for any exit code a test expects.
struct Outcome {
    int status = -1;
    std::vector<std::string> lines;   // standard output
    std::vector<std::string> errors;  // standard error
};

// Wraps a word in single quotes for the shell, so blanks, newlines and empty words reach the
// program unchanged. A quote inside closes the string, adds an escaped quote and opens it again:
// it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Splits a stream at newlines and reads to its end. Empty lines are kept and a last line without a
// newline counts too, so "a\n\nb" gives three entries and an empty stream none. The character is
// held in an int so that byte 0xFF is not taken for EOF.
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
    // popen carries standard output alone, so standard error goes to a file. The process id in its
    // name keeps test processes that run side by side from sharing it.
    const std::string errors =
        ::testing::TempDir() + "kurvix_render_test_" + std::to_string(getpid()) + ".err";
    std::string command = before + " " KURVIX_RENDER;
    for (const std::string& arg : args) command += " " + Quoted(arg);
    // The shell applies redirections from left to right, so `after` must come last to win: with
    // "2>&1" behind it, standard error ends up in the pipe and the error file stays empty. The
    // other way round the file would take it.
    command += " 2>" + errors + " " + after;
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    // The pipe is drained before pclose, as a program with much to print would otherwise block on
    // a full pipe or lose its reader. pclose then waits for the shell, so the error file is
    // complete when it is read below.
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

// One row of the table below. The name also becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores; PrintTo makes gtest show it in place of the raw
// bytes of the row.
struct LinesCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> lines;

    friend void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }
};

class PrintedLines : public ::testing::TestWithParam<LinesCase> {};

// The whole list is compared, so an extra line fails as a missing one does. The status is 0 for
// the ERROR and REFUSED rows as well: a scene that reports a failure of its own is still a run
// that worked.
TEST_P(PrintedLines, AreWhatTheSceneDid) {
    const Outcome outcome = Render(GetParam().args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.lines, GetParam().lines);
}

// The numbers follow from a unit of 40 pixels around the middle of the canvas. At 50x50 the middle
// is 25, so the grid lines fall on 25 - 40 = -15 and 25 + 40 = 65, and the ellipse with 3 and 2
// spans 240 by 160 pixels: -94 to 146 and -55 to 105. At 1x1 the middle is 0 and the grid lies at
// -40 and 40. In the last row "--ops" is the text of a field, so no canvas calls are listed.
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

// Status 2 is kept for bad usage, apart from 1 for a failed write. The --jobs row with a figure
// has a valid count and fails because it has no batch. The rows with "--batch -" redirect no
// input, so the program inherits the test's own; they are to fail on the --jobs word.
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
        {"--figure", "line", "--jobs", "2"},
        {"--batch", "-", "--jobs"},
        {"--batch", "-", "--jobs", "0"},
        {"--batch", "-", "--jobs", "-1"},
        {"--batch", "-", "--jobs", "2x"},
        {"--batch", "-", "--jobs", ""},
    };
    for (const auto& args : cases) {
        const Outcome outcome = Render(args);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(args);
        EXPECT_TRUE(outcome.lines.empty()) << ::testing::PrintToString(args);
    }
}

// Checks single pixels of the default canvas, each chosen where one element alone decides the
// colour. The scene is repainted before it is written, which is what puts the outline on the edge.
TEST(Picture, ExampleParabolaShowsGreyGridBlackAxesAndBlackCurve) {
    const std::string path = ::testing::TempDir() + "kurvix_render_parabola.png";
    const Outcome outcome = Render({"--figure", "parabola", "--field", "1", "--field", "-3",
                                    "--field", "2", "--repaint", "--png", path});
    ASSERT_EQ(outcome.status, 0);
    const kurvix::test::PngPixels picture = kurvix::test::ReadPngPixels(path);
    // Drops the opaque alpha byte, so the expected colours can be written as plain RGB.
    const auto rgb = [&](int x, int y) { return picture.At(x, y) & 0xFFFFFFu; };
    // The pixels are in memory by now; removing the file before the asserts keeps a failing one
    // from leaving it behind.
    std::remove(path.c_str());
    // At() does not check its range, so the size must be asserted, and the test left, before any
    // pixel is looked up.
    ASSERT_EQ(picture.width, 393u);
    ASSERT_EQ(picture.height, 353u);

    // The middle of 393x353, halves rounded down. One unit is 40 pixels and y grows downwards: x^2
    // - 3x + 2 has its vertex at (1.5, -0.25), which is 60 right and 10 below, and its value 2 at
    // x = 0 lies 80 above.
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
    // The process id and the test's name keep parallel runs apart. Whatever an aborted run left
    // under the same name is cleared first, since several tests compare the complete list of
    // entries.
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("kurvix_render_files_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // Returns the file byte for byte. A file that cannot be opened gives an empty string, just as
    // an empty one does, so a check that two results are equal does not prove that the files
    // exist.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces what the file held. The temporary stream is closed at the end of the statement, so
    // the text is written out before a following Render starts the program.
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Names in the test's folder, without going into subfolders. Folders and hidden files are
    // listed too, which lets a forgotten temporary file show up. Sorted, because the iterator
    // promises no order.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

// The large size makes either format outgrow a limit of a few blocks. An ignored signal is
// inherited by the program, so the first limit covers a caller that ignores SIGXFSZ and the second
// one that leaves it at its default.
TEST_F(RenderFiles, AFailedWriteIsReportedAndTheOldPictureStays) {
    // The file size limit stops the write part-way: the write fails with EFBIG rather than
    // SIGXFSZ ending the process, whether or not the caller ignores that signal.
    for (const char* limit : {"trap '' XFSZ; ulimit -f 4;", "ulimit -f 1;"}) {
        for (const char* option : {"--png", "--svg"}) {
            const std::string target = Path("picture");
            Put(target, "the old picture");
            const Outcome outcome =
                Render({"--figure", "parabola", "--size", "4000x3000", option, target}, limit);
            EXPECT_EQ(outcome.status, 1) << limit << option;
            ASSERT_EQ(outcome.errors.size(), 1u) << limit << option;
            EXPECT_EQ(outcome.errors[0],
                      "kurvix-render: cannot write '" + target + "': " + std::strerror(EFBIG));
            // Together the two checks demand that a write that breaks off leaves no trace: the old
            // bytes are still under the old name, and no half-written file lies beside them.
            EXPECT_EQ(Contents(target), "the old picture") << option;
            EXPECT_EQ(Entries(), std::vector<std::string>{"picture"}) << "no temporary file left";
        }
    }
}

// Each way of losing output has to end with 1, not the 2 of bad usage. Writes to /dev/full fail
// for want of space; the last row sends standard output itself there, so it is the printed lines
// that cannot be written.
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
        // The reasons differ from row to row, so just the part they share is looked for.
        EXPECT_NE(outcome.errors[0].find("cannot write"), std::string::npos) << c.name;
    }
    // None of the failed targets may leave a file in the folder, not even the row that names the
    // folder itself as the picture.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(RenderFiles, StandardOutputIsWrittenInPlace) {
    // Into a pipe: the picture is all that standard output carries, the lines go to standard
    // error.
    const Outcome piped =
        Render({"--figure", "ellipse", "--field", "3", "--field", "2", "--svg", "/dev/stdout"});
    EXPECT_EQ(piped.status, 0);
    ASSERT_FALSE(piped.lines.empty());
    // rfind with position 0 can match at the very start and nowhere else, so this is a test for a
    // prefix.
    EXPECT_EQ(piped.lines.front().rfind("<?xml", 0), 0u);
    EXPECT_EQ(piped.lines.back(), "</svg>");

    // Into a file the shell has opened, written through that very descriptor: after what the
    // file held when appending, nothing truncated, the lines not written over it.
    const struct {
        const char* name;
        const char* redirection;
        const char* before;
    } cases[] = {{"-", ">", ""},
                 {"/dev/stdout", ">", ""},
                 {"-", ">>", "earlier log\n"},
                 {"/dev/stdout", ">>", "earlier log\n"},
                 {"/dev/fd/1", ">>", "earlier log\n"}};
    const std::string target = Path("out.png");
    for (const auto& c : cases) {
        // With ">" the shell empties the file before the program starts; with ">>" the earlier
        // text must survive. The file is written anew for each row, so no row sees the picture of
        // the one before.
        Put(target, c.before);
        const Outcome outcome = Render({"--figure", "parabola", "--png", c.name}, "",
                                       std::string(c.redirection) + target);
        EXPECT_EQ(outcome.status, 0) << c.name << c.redirection;
        EXPECT_EQ(outcome.errors, (std::vector<std::string>{"INFO:", "INFO:root: 0.00000000"}));
        const std::string written = Contents(target);
        const std::size_t before = std::strlen(c.before);
        // Compares the earlier text and the first four bytes of the picture in one go: "earlier
        // log\n" has 12 bytes, so 16 are taken, and with ">" just the 4 of the signature.
        EXPECT_EQ(written.substr(0, before + 4), c.before + std::string("\x89PNG"))
            << c.name << c.redirection;
        // A PNG closes with the IEND chunk, whose four type bytes are followed by a checksum of
        // four, so the name starts 8 bytes before the end. Printed lines behind the picture would
        // move it.
        EXPECT_EQ(written.substr(written.size() - 8, 4), "IEND") << "the picture ends the file";
        EXPECT_EQ(Entries(), std::vector<std::string>{"out.png"});
    }
}

// Names are compared by the file they lead to and not by their spelling: the same text twice, a
// detour through "/./", and "-" against /dev/stdout. The message quotes the name given to --svg.
// The target does not exist beforehand, so the empty folder shows that neither picture was begun.
TEST_F(RenderFiles, OneFileForBothPicturesIsBadUsage) {
    const std::string target = Path("p");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {target, target}, {target, dir_.string() + "/./p"}, {"-", "/dev/stdout"}};
    for (const auto& [png, svg] : cases) {
        const Outcome outcome = Render({"--figure", "line", "--png", png, "--svg", svg});
        EXPECT_EQ(outcome.status, 2) << png << " " << svg;
        EXPECT_TRUE(outcome.lines.empty());
        ASSERT_FALSE(outcome.errors.empty());  // the fault, then the usage lines
        EXPECT_EQ(outcome.errors[0],
                  "kurvix-render: --png and --svg name the same file '" + svg + "'");
    }
    EXPECT_TRUE(Entries().empty());
}

// Names and texts that hold newlines or NUL bytes are shown escaped, each message one line.
TEST_F(RenderFiles, MessagesStayOneLineWhateverTheNames) {
    // The newline gets to the program inside the quoted argument. The message has to show it as a
    // backslash and an n; printed raw, it would split the error into two entries of the list.
    const std::string missing = dir_.string() + "/no\nsuch/p.png";
    const Outcome named = Render({"--figure", "line", "--png", missing});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.errors,
              std::vector<std::string>{"kurvix-render: cannot write '" + dir_.string() +
                                       "/no\\nsuch/p.png': " + std::strerror(ENOENT)});

    const std::string batch = Path("scenes.txt");
    // A command line argument cannot hold a NUL, so a batch file carries them. The length must be
    // given, as the string would otherwise end at the first NUL: the first line has 17 bytes and
    // the second 26, 43 in all.
    Put(batch, std::string("--figure circ\0le\n--figure line --png 'a\0b'\n", 43));
    const Outcome batched = Render({"--batch", batch});
    EXPECT_EQ(batched.status, 2);
    EXPECT_EQ(batched.errors,
              (std::vector<std::string>{
                  "kurvix-render: line 1: unknown figure 'circ\\x00le'; choose parabola, "
                  "fracparabola, line, fracline or ellipse",
                  "kurvix-render: line 2: cannot write 'a\\x00b': a file name cannot hold a NUL "
                  "byte"}));
}

// Two limits are told apart. 1000001x134 at four bytes a pixel is 536000536 bytes, below 512 MiB,
// so the limit on the sides alone refuses it, while 1000000x135 keeps to that limit and takes too
// much memory. 11584x11584 has 536756224 bytes of pixels, just under 536870912, yet is refused as
// 513 MiB: the estimate counts more than the pixels.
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
        {"11584x11584", "it would take 513 MiB, the limit is 512 MiB"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Render({"--figure", "line", "--size", c.size, "--png", target});
        EXPECT_EQ(outcome.status, 2) << c.size;
        EXPECT_TRUE(outcome.lines.empty()) << c.size << ": nothing is drawn";
        ASSERT_FALSE(outcome.errors.empty()) << c.size;
        EXPECT_NE(outcome.errors[0].find(c.says), std::string::npos) << outcome.errors[0];
        // The check runs ahead of the output file too: the existing picture is not even emptied.
        EXPECT_EQ(Contents(target), "kept") << c.size;
    }
    // Without a picture nothing is kept per pixel, and any size may be drawn.
    EXPECT_EQ(Render({"--figure", "line", "--size", "134217728x1"}).status, 0);
    // The limits belong to --png: an SVG of a million pixels each way is accepted. This run writes
    // over the target, so it has to come after the loop that expects "kept".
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
    // The same text is given once as a named file and once on standard input; both ways must yield
    // the same lines, errors and pictures.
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
                      "kurvix-render: line 9: cannot write '/dev/full': No space left on device"}));
        EXPECT_EQ(Entries(), (std::vector<std::string>{"e.svg", "p1.png", "scenes.txt"}));
        // Without removing the pictures, the second pass would find those of the first and pass
        // even if it wrote none.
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
    // The batch file still holds the line with /dev/full, which alone would give 1. The 2
    // therefore comes from --ops, which is refused beside --batch.
    EXPECT_EQ(Render({"--batch", batch, "--ops"}).status, 2);
    // A batch that cannot be read is bad usage, as a missing one is.
    const Outcome folder = Render({"--batch", dir_.string()});
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.errors, std::vector<std::string>{"kurvix-render: cannot read '" +
                                                      dir_.string() + "': Is a directory"});
    // "<&-" starts the program with standard input closed, so "-" names a batch that cannot be
    // read.
    EXPECT_EQ(Render({"--batch", "-"}, "", "<&-").status, 2);
}

TEST_F(RenderFiles, AnOverlongBatchLineIsABadLineAndTheRunGoesOn) {
    const std::string batch = Path("scenes.txt");
    // The field alone is 1 MiB, and the words and quotes around it add 24 bytes. The rest of such
    // a line must be skipped up to its newline: were it taken for a line of its own, the parabola
    // would no longer be number 2.
    Put(batch, "--figure line --field '" + std::string(1 << 20, '1') +
                   "'\n--figure parabola --field 1 --field -3 --field 2\n");
    const Outcome outcome = Render({"--batch", batch});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors,
              std::vector<std::string>{
                  "kurvix-render: line 1: longer than 1 MiB, the most a batch line may be"});
    EXPECT_EQ(outcome.lines, (std::vector<std::string>{"2: INFO:", "2: INFO:root 1: 1.00000000",
                                                       "2: INFO:root 2: 2.00000000"}));
}

#if !KURVIX_UNDER_SANITIZER  // whose allocator takes more address space than the limit leaves
TEST_F(RenderFiles, RunningOutOfMemoryFailsTheSceneAndTheBatchGoesOn) {
    const std::string batch = Path("scenes.txt");
    // 11583x11583 is the largest square the size check lets through, as 11584 is refused. Its
    // pixels take about 524085 KiB at four bytes each, more than the 520000 KiB that ulimit
    // leaves, so the failure arises while the scene runs and not when its options are checked.
    Put(batch, "--figure line --size 11583x11583 --png " + Path("huge.png") +
                   "\n--figure parabola --field 1 --field -3 --field 2\n");
    const Outcome outcome = Render({"--batch", batch}, "ulimit -v 520000;");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"kurvix-render: line 1: out of memory"});
    EXPECT_EQ(outcome.lines, (std::vector<std::string>{"2: INFO:", "2: INFO:root 1: 1.00000000",
                                                       "2: INFO:root 2: 2.00000000"}));
    // The scene that ran out of memory must not leave an empty or partial picture behind.
    EXPECT_EQ(Entries(), std::vector<std::string>{"scenes.txt"});

    // Outside a batch the same failure carries no line number, and the status is again 1.
    const Outcome alone =
        Render({"--figure", "line", "--size", "11583x11583", "--png", Path("huge.png")},
               "ulimit -v 520000;");
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.errors, std::vector<std::string>{"kurvix-render: out of memory"});
}
#endif

// A program that sends one line and waits for its answer gets it: the batch does not wait for
// more input before its output is out.
TEST_F(RenderFiles, EachBatchAnswerIsOutBeforeTheNextLineIsRead) {
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        // One pipe for each direction, as popen offers just one. A batch that held its answer back
        // until more input came would leave both sides waiting, so that fault shows as a test that
        // hangs.
        int toRender[2], fromRender[2];
        ASSERT_EQ(pipe(toRender), 0);
        ASSERT_EQ(pipe(fromRender), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(toRender[0], 0);
            dup2(fromRender[1], 1);
            // The originals go once they are copied to 0 and 1. If the child kept the writing end
            // of its own input, it would never see the end of that input and would not finish.
            for (int fd : {toRender[0], toRender[1], fromRender[0], fromRender[1]}) close(fd);
            // Through the shell, as the other tests start it (a cross build's runs in its
            // emulator).
            const std::string command =
                std::string("exec " KURVIX_RENDER " --batch - --jobs ") + jobs;
            // "exec" replaces the shell by the program, so the status waitpid gets is the
            // program's own. _exit, reached if the shell cannot be started, leaves without running
            // the exit handlers or flushing the buffers copied from the test process.
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent gives up the child's ends. While it held the writing end of the answers, a
        // child that died early would leave fgets waiting instead of giving "(end)".
        close(toRender[0]);
        close(fromRender[1]);
        FILE* answers = fdopen(fromRender[0], "r");
        ASSERT_NE(answers, nullptr);
        const auto answerLine = [&] {
            char line[256] = {};
            return std::fgets(line, sizeof line, answers) ? std::string(line)
                                                          : std::string("(end)");
        };
        const std::string scene = "--figure parabola --field 1 --field -3 --field 2\n";
        // The second scene is sent after all three answers to the first have been read, so the
        // program has to answer while its input is still open and empty.
        for (const std::string number : {"1: ", "2: "}) {
            ASSERT_EQ(write(toRender[1], scene.data(), scene.size()), ssize_t(scene.size()));
            for (const char* line :
                 {"INFO:\n", "INFO:root 1: 1.00000000\n", "INFO:root 2: 2.00000000\n"})
                EXPECT_EQ(answerLine(), number + line);
        }
        // Ends the batch's input, which is what lets the program finish; waiting for it before
        // this would never return.
        close(toRender[1]);
        std::fclose(answers);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// Scenes drawn side by side are printed and written as one thread does: the same bytes on both
// streams and in the same order between them, the same files, and where lines name one file
// (in any spelling) the last of them wins.
TEST_F(RenderFiles, BatchOnManyThreadsPrintsAndWritesWhatOneThreadDoes) {
    // The folder must exist for the name "sub/../same.png" to be resolved at all.
    fs::create_directories(Path("sub"));
    const std::string block =
        "--figure parabola --field 1 --field -3 --field 2 --png same.png\n"
        "--figure ellipse --field 3 --field 2 --size 1500x1000 --png big.png --svg e.svg\n"
        "--figure circle\n"
        "--figure line --field 0.5 --field 1 --png ./same.png --ops\n"
        "--figure parabola --field 0 --field 1 --svg same.svg\n"
        "--figure line --png /dev/full\n"
        "--figure line --png p.png --svg ./p.png\n"
        "--figure fracparabola --field 1 --field 2 --png - --ops\n"
        "--figure parabola --field 2 --field 1 --field -3 --png sub/../same.png --svg same.svg\n";
    std::string text;
    // 25 rounds of ten lines. The extra line draws a new slope or offset each time but has four
    // file names to share, so line0.png is written by rounds 0, 4 and so on up to 24, and the last
    // must win.
    for (int i = 0; i < 25; ++i)
        text += block + "--figure line --field " + std::to_string(i) + " --field 1 --png line" +
                std::to_string(i % 4) + ".png\n";
    Put(Path("scenes.txt"), text);

    struct Run {
        Outcome apart, together;  // standard error in a file of its own, and into the pipe
        std::vector<std::pair<std::string, std::string>> files;
    };
    const auto run = [&](const char* jobs) {
        Run result;
        // The scenes name their files relative to the test's folder, so the shell changes to it
        // first.
        const std::string in = "cd " + Quoted(dir_.string()) + ";";
        result.apart = Render({"--batch", "scenes.txt", "--jobs", jobs}, in);
        for (const std::string& name : Entries())
            if (name != "sub") result.files.emplace_back(name, Contents(Path(name.c_str())));
        // Clears the pictures but keeps the scenes, so the second run starts from the same folder
        // contents as the first.
        for (const std::string& name : Entries())
            if (name != "sub" && name != "scenes.txt") fs::remove(Path(name.c_str()));
        // With both streams in one pipe the order between printed lines and errors can be
        // compared, which the separate file of the first run cannot show.
        result.together = Render({"--batch", "scenes.txt", "--jobs", jobs}, in, "2>&1");
        return result;
    };
    const Run one = run("1");
    EXPECT_EQ(one.apart.status, 2);
    // big.png, e.svg, line0.png to line3.png, same.png, same.svg and scenes.txt. There is no
    // p.png, because the line that names it for both pictures is refused. In this sorted list
    // same.png has index 6, which the check below relies on.
    ASSERT_EQ(one.files.size(), 9u);
    // The last picture named same.png, however spelled, is the one left there.
    const Outcome last = Render({"--figure", "parabola", "--field", "2", "--field", "1", "--field",
                                 "-3", "--png", Path("sub/alone.png")});
    // The last line of each block draws the parabola 2, 1, -3 under the name sub/../same.png.
    // Drawn alone, it must give the same bytes as the file the batch left.
    EXPECT_EQ(Contents(Path("sub/alone.png")), one.files[6].second) << one.files[6].first;
    for (const char* jobs : {"2", "3", "16"}) {
        const Run many = run(jobs);
        EXPECT_EQ(many.apart.status, one.apart.status) << jobs;
        // Compared with == inside EXPECT_TRUE, so a mismatch does not print hundreds of lines or
        // whole pictures.
        EXPECT_TRUE(many.apart.lines == one.apart.lines) << jobs;
        EXPECT_TRUE(many.apart.errors == one.apart.errors) << jobs;
        EXPECT_TRUE(many.together.lines == one.together.lines) << jobs;
        EXPECT_TRUE(many.files == one.files) << jobs;
    }
    fs::remove(Path("sub/alone.png"));
}

// Lines that name one file through other folders (a link to the folder, sub/..) are written in
// line order on any number of threads: the later one wins, though the one before it takes far
// longer to draw.
TEST_F(RenderFiles, BatchLinesNamingOneFileThroughOtherFoldersWinInLineOrder) {
    // "link" leads to "a", and "b" exists so that "a/b/.." can be followed; all four spellings
    // below end in the same folder.
    fs::create_directories(Path("a/b"));
    fs::create_directory_symlink("a", Path("link"));
    const char* const folders[] = {"a/", "link/", "a/b/../", "./link/./"};
    std::string text;
    // Each round writes one file twice, first a large ellipse and then a quick line under the next
    // spelling. Round 0 uses a/0.png and then link/0.png. Eight names come round five times, so
    // 0.png has to end as the line of round 32.
    for (int i = 0; i < 40; ++i) {
        const std::string name = std::to_string(i % 8) + ".png\n";
        text += "--figure ellipse --field 3 --field 2 --size 1600x1200 --png " +
                std::string(folders[i % 4]) + name;
        text += "--figure line --field " + std::to_string(i) + " --field 1 --png " +
                folders[(i + 1) % 4] + name;
    }
    Put(Path("scenes.txt"), text);
    const std::string in = "cd " + Quoted(dir_.string()) + ";";
    const auto pictures = [&] {
        std::vector<std::string> contents;
        for (int n = 0; n < 8; ++n)
            contents.push_back(Contents(Path(("a/" + std::to_string(n) + ".png").c_str())));
        return contents;
    };
    ASSERT_EQ(Render({"--batch", "scenes.txt", "--jobs", "1"}, in).status, 0);
    const std::vector<std::string> serial = pictures();
    for (int n = 0; n < 8; ++n) {
        const auto picture =
            kurvix::test::ReadPngPixels(Path(("a/" + std::to_string(n) + ".png").c_str()));
        // The line has no --size and gets the default width, while an ellipse that finished late
        // would leave 1600.
        EXPECT_EQ(picture.width, 393u) << n;  // the line's, not the ellipse's
    }
    for (const char* jobs : {"8", "16"}) {
        // Removes the earlier pictures, so the comparison cannot be met by files left from the run
        // before.
        for (int n = 0; n < 8; ++n) fs::remove(Path(("a/" + std::to_string(n) + ".png").c_str()));
        EXPECT_EQ(Render({"--batch", "scenes.txt", "--jobs", jobs}, in).status, 0) << jobs;
        EXPECT_TRUE(pictures() == serial) << jobs;
    }
}

// With failures and bad lines among the scenes, and pictures on descriptors between the lines
// printed, a batch on many threads prints byte for byte what one thread does, in the same order
// on one stream, and leaves the same files.
TEST_F(RenderFiles, BatchOnManyThreadsKeepsTheOrderOfFailuresAndDescriptors) {
    // Two obstacles for the scenes: a folder where a picture should go, and a link whose target
    // does not exist at the start.
    fs::create_directories(Path("folder"));
    fs::create_symlink("elsewhere.png", Path("link.png"));
    struct Case {
        const char* name;
        const char* block;
        int status;
    };
    // The first block ends with 2 because of the unknown figure and the file named twice. The
    // second has no bad line, just a write into a missing folder, so it ends with 1. Its pictures
    // go to descriptors 1, 2 and 3 in between the lines other scenes print.
    const Case cases[] = {
        {"failures",
         "--figure parabola --field 1 --field -3 --field 2 --png good.png\n"
         "--figure line --png missing/x.png\n"
         "--figure line --png link.png\n"
         "--figure line --svg folder\n"
         "--figure line --png /dev/full --svg full.svg\n"
         "--figure circle\n"
         "--figure line --png q.png --svg ./q.png\n"
         "--figure parabola --field 0 --field 1 --svg good.png\n",
         2},
        {"descriptors",
         "--figure line --field 1 --field 2 --svg -\n"
         "--figure parabola --field 1 --field 0 --field -1 --svg /dev/stderr\n"
         "--figure line --field 2 --field 1 --svg /dev/fd/3 --png fd.png\n"
         "--figure line --png missing/y.png\n"
         "--figure parabola --field 1 --field -3 --field 2\n"
         "--figure ellipse --field 2 --field 1 --svg /proc/self/fd/1 --png e.png\n",
         1},
    };
    // What the test itself puts into the folder. Everything else is output, which is collected and
    // removed so that each run starts from the same state.
    const std::vector<std::string> fixtures = {"folder", "link.png", "scenes.txt"};
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < 12; ++i) text += c.block;
        Put(Path("scenes.txt"), text);
        struct Run {
            Outcome apart, together;
            std::vector<std::pair<std::string, std::string>> files;
        };
        const auto run = [&](const char* jobs) {
            Run result;
            const std::string in = "cd " + Quoted(dir_.string()) + ";";
            const std::vector<std::string> args = {"--batch", "scenes.txt", "--jobs", jobs};
            // Opens descriptor 3 as a copy of standard output for the scene that writes to
            // /dev/fd/3; its picture thus appears among the lines read from the pipe.
            result.apart = Render(args, in, "3>&1");
            for (const std::string& name : Entries()) {
                if (std::find(fixtures.begin(), fixtures.end(), name) != fixtures.end()) continue;
                result.files.emplace_back(name, Contents(Path(name.c_str())));
                fs::remove(Path(name.c_str()));
            }
            // All three descriptors lead into one pipe here, so the order of pictures, lines and
            // errors is part of what is compared.
            result.together = Render(args, in, "3>&1 2>&1");
            for (const std::string& name : Entries())
                if (std::find(fixtures.begin(), fixtures.end(), name) == fixtures.end())
                    fs::remove(Path(name.c_str()));
            return result;
        };
        const Run one = run("1");
        EXPECT_EQ(one.apart.status, c.status) << c.name;
        // Two empty lists would be equal as well, so the comparisons below mean something only if
        // the single thread has left files.
        ASSERT_FALSE(one.files.empty()) << c.name;
        for (const char* jobs : {"3", "8"}) {
            const Run many = run(jobs);
            EXPECT_EQ(many.apart.status, one.apart.status) << c.name << jobs;
            EXPECT_TRUE(many.apart.lines == one.apart.lines) << c.name << jobs;
            EXPECT_TRUE(many.apart.errors == one.apart.errors) << c.name << jobs;
            EXPECT_TRUE(many.together.lines == one.together.lines) << c.name << jobs;
            EXPECT_TRUE(many.files == one.files) << c.name << jobs;
        }
    }
}

#if !KURVIX_UNDER_SANITIZER  // whose runtime alone takes more address space than these limits
// Under a limit of address space that leaves no room for some or all of the threads' stacks, the
// threads that can be started do the work (or the calling one alone), with the same output.
TEST_F(RenderFiles, ABatchWhoseThreadsCannotStartRunsAllTheSame) {
    std::string text;
    // All twelve parabolas go to p.png, so the one with -11 must remain. The unknown figure after
    // each of them makes 2 the expected status and mixes errors into the output.
    for (int i = 0; i < 12; ++i)
        text += "--figure parabola --field 1 --field -" + std::to_string(i) +
                " --field 2 --png p.png\n--figure circle\n";
    Put(Path("scenes.txt"), text);
    const std::string in = "cd " + Quoted(dir_.string()) + ";";
    const Outcome one = Render({"--batch", "scenes.txt", "--jobs", "1"}, in, "2>&1");
    const std::string serial = Contents(Path("p.png"));
    ASSERT_EQ(one.status, 2);
    // Limits in KiB, from too little for any extra thread upwards. Each one gets its own shell, so
    // it does not carry over to the next run.
    for (const char* limit : {"6000", "8000", "12000", "16000", "24000", "32000", "64000"}) {
        fs::remove(Path("p.png"));
        const Outcome many = Render({"--batch", "scenes.txt", "--jobs", "8"},
                                    in + "ulimit -v " + limit + ";", "2>&1");
        if (many.status != 2) continue;  // too little to start the program at all
        EXPECT_TRUE(many.lines == one.lines) << limit;
        EXPECT_EQ(Contents(Path("p.png")), serial) << limit;
    }
}
#endif

// Every scene of the table, with its canvas calls, gives in a batch exactly what it gives in a
// process of its own: each line starts from a fresh program state.
TEST_F(RenderFiles, BatchLinesPrintWhatSeparateRunsPrint) {
    std::ifstream table(KURVIX_SCENES);
    std::string batchText;
    std::vector<std::string> expected;
    int number = 0;
    for (std::string line; std::getline(table, line);) {
        ++number;
        // Comments and blank lines are copied as they are, which keeps the batch's line numbers
        // equal to those of the table.
        batchText += line + (line.empty() || line[0] == '#' ? "" : " --ops") + "\n";
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> args;
        std::istringstream words(line);
        // Splits at white space and knows no quotes, unlike a batch line. A scene in the table
        // must therefore do without quoted or empty field texts, or the two ways of running it
        // would get different arguments.
        for (std::string word; words >> word;) args.push_back(word);
        args.push_back("--ops");
        // The loop refers to a member of the temporary Outcome, which keeps the whole object alive
        // until the loop ends.
        for (const std::string& printed : Render(args).lines)
            expected.push_back(std::to_string(number) + ": " + printed);
    }
    // If the table could not be opened, both lists would be empty and equal; this makes that case
    // fail.
    ASSERT_GT(number, 10);
    const std::string batch = Path("scenes.txt");
    Put(batch, batchText);
    const Outcome outcome = Render({"--batch", batch});
    // Status 0 and no errors also demand that every scene in the table is valid, so a bad one
    // added there fails here.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_TRUE(outcome.lines == expected);
}

}  // namespace
