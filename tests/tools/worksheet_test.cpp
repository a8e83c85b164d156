// Worksheets as a teacher makes them with kurvix-render --style worksheet, read back from the
// files: the PNG decoded, the SVG parsed, the PDF through poppler's pdftotext, pdfinfo and
// pdftoppm.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scene/render_options.h"
#include "tests/support/png_pixels.h"
#include "worksheet/page.h"

namespace kurvix {
namespace {

namespace fs = std::filesystem;

// A status of -1 stands for a command that could not be started or did not end by exiting, so a
// test expecting 0, 1, 2 or 3 fails on it. `out` holds standard output alone; standard error is
// seen here only where the command redirects it.
struct Outcome {
    int status = -1;
    std::string out;
};

// The command goes through popen and so through the shell, which is why callers can write pipes,
// `&&`, redirections and variable assignments in it. Blocks until the command has closed its
// output and ended.
Outcome Shell(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    // Reads to the end of the output before pclose, so a command that prints more than a pipe
    // holds is not left waiting on a full one. Appending by length keeps zero bytes that a C
    // string would end at.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.out.append(buffer, n);
    const int wait = pclose(pipe);
    // pclose gives a wait status, not an exit code: the code has to be taken out with WEXITSTATUS,
    // and that has a meaning only when WIFEXITED holds.
    outcome.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return outcome;
}

// Gives each test an empty directory and runs kurvix-render inside it. GoogleTest builds a new
// fixture for each test, so no file passes from one test to the next; within a test files do stay
// from run to run, and tests that check for a file after a second run remove it first.
class Worksheet : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's
        // directories.
        dir_ = fs::path(::testing::TempDir()) / ("kurvix_worksheet_" + std::to_string(getpid()));
        // An earlier process with the same id may have been stopped before TearDown and left its
        // files; they would make the existence checks pass or fail wrongly.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    // Runs kurvix-render in the test's directory, so plain file names in `args` land there, and
    // sends its standard error to the file that Errors() reads. That file is overwritten by each
    // run. `args` is shell text: quotes and `<batch.txt` in it work.
    Outcome Render(const std::string& args, const std::string& input = "") const {
        // The input is put between single quotes for the shell, so it must not contain one. printf
        // with '%s' passes backslashes and percent signs through as they are. Behind the pipe the
        // status is still that of kurvix-render, the last command in it.
        const std::string feed = input.empty() ? "" : "printf '%s' '" + input + "' | ";
        return Shell("cd " + dir_.string() + " && " + feed + KURVIX_RENDER + " " + args + " 2>" +
                     File("errors"));
    }

    // What the latest run wrote to standard error, whole, so tests can compare it exactly, line
    // ends included. Empty also when the file is not there.
    std::string Errors() const {
        std::ifstream in(File("errors"));
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// The page of a worksheet of the default frame at `unit`, as the layout places it.
WorksheetPage DefaultPage(const char* unit, bool png, int dpi = 300) {
    // The expected sizes and positions come from the layout code itself, so these tests check that
    // the files agree with the layout; the centimetre check in the PDF test ties the layout to
    // real lengths. `unit` must be a length ParsePaperLength accepts, as its result is
    // dereferenced without a test.
    return LayOutPage(FramePlane(393, 353), UnitPoints(*ParsePaperLength(unit), dpi, png), 0);
}

// The parabola y = x² − 3x + 2 = (x − 1)(x − 2): roots 1 and 2, lowest point (1.5 | −0.25). The
// tests below rely on these numbers. It names no output file, so each test adds its own.
constexpr const char* kExample =
    "--figure parabola --field 1 --field -3 --field 2 --style worksheet";

// Pixels are packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte
// is masked away. An opaque white pixel is 0xFFFFFFFF.
int Red(std::uint32_t p) {
    return (p >> 16) & 0xFF;
}
int Green(std::uint32_t p) {
    return (p >> 8) & 0xFF;
}
int Blue(std::uint32_t p) {
    return p & 0xFF;
}

TEST_F(Worksheet, PngHasTheGridTheTrueCurveAndTheReportedRoots) {
    const Outcome run = Render(std::string(kExample) + " --png sheet.png");
    ASSERT_EQ(run.status, 0) << Errors();
    EXPECT_EQ(run.out, "INFO:\nINFO:root 1: 1.00000000\nINFO:root 2: 2.00000000\n");
    const test::PngPixels png = test::ReadPngPixels(File("sheet.png"));
    const WorksheetPage page = DefaultPage("1cm", true);
    const double px = 300 / 72.0;  // pixels a point
    // The page is rounded up to whole pixels. The 1e-9 is taken off first because a size that
    // should be whole may come out as 500.0000000001, which ceil alone would turn into 501.
    ASSERT_EQ(png.width, std::uint32_t(std::ceil(page.width * px - 1e-9)));
    ASSERT_EQ(png.height, std::uint32_t(std::ceil(page.height * px - 1e-9)));
    // From plane coordinates through the layout's points to pixels. The results are fractions;
    // int() then picks the pixel that contains the position.
    const auto column = [&](double x) { return page.X(x) * px; };
    const auto row = [&](double y) { return page.Y(y) * px; };

    // A grey grid line at every unit and white between them, on a row the curve never reaches.
    const int r = int(row(-3.5));
    for (int x = -4; x <= 4; ++x) {
        // At x = 0 stands the y axis, not a grid line.
        if (x == 0) continue;
        const std::uint32_t on = png.At(int(column(x)), r);
        EXPECT_LT(Red(on), 235) << "no grid line at x = " << x;
        EXPECT_EQ(Red(on), Blue(on)) << "the grid is grey";
        EXPECT_EQ(png.At(int(column(x + 0.5)), r), 0xFFFFFFFFu)
            << "between " << x << " and " << x + 1;
    }

    // The curve's centre in each pixel column, weighted by how blue its pixels are, within half a
    // pixel of the true curve where it is not steep (and away from the root dots).
    int measured = 0;
    for (int c = int(column(-0.5)); c <= int(column(3.5)); ++c) {
        // The inverse of `column`, taken at the middle of the pixel: (c + 0.5) less the plot's
        // left edge, divided by the pixels in one unit, counted from the plane's left bound.
        const double x = page.plane.left + (c + 0.5 - page.plotLeft * px) / (page.unit * px);
        const double slope = std::fabs(2 * x - 3);
        // The slope is 2x − 3, so |slope| ≤ 2 leaves x from 0.5 to 2.5. On steeper parts a pixel
        // column cuts the stroke at a slant and its rows spread out; near the roots the red dots
        // cover the blue.
        if (slope > 2 || std::fabs(x - 1) < 0.1 || std::fabs(x - 2) < 0.1) continue;
        const double trueRow = row(x * x - 3 * x + 2);
        double weight = 0, sum = 0;
        // Twelve rows to each side hold the stroke: 1.5 points are 6.25 pixels at 300 dpi, and at
        // slope 2 a column cuts about 14 rows of it, 7 to each side.
        for (int y = int(trueRow) - 12; y <= int(trueRow) + 12; ++y) {
            const std::uint32_t p = png.At(c, y);
            // Grey and white have equal red and blue and weigh nothing, so grid and axis lines do
            // not pull the centre away from the curve. The max keeps reddish pixels from weighing
            // less than nothing.
            const double w = std::max(0, Blue(p) - Red(p));
            weight += w;
            sum += w * (y + 0.5);
        }
        ASSERT_GT(weight, 0) << "no curve in column " << c;
        EXPECT_NEAR(sum / weight, trueRow, 0.5) << "column " << c << ", x = " << x;
        ++measured;
    }
    // Keeps the loop from passing by skipping its columns. About 1.6 units of x remain after the
    // skips, and at 118 pixels a unit that is some 189 columns.
    EXPECT_GT(measured, 100);

    // The middle of each dot is on the x axis at the root. High red with low green rules out white
    // and grey, where the two are equal, as well as the blue of the curve.
    for (double root : {1.0, 2.0}) {
        const std::uint32_t dot = png.At(int(column(root)), int(row(0)));
        EXPECT_GT(Red(dot), 150) << root;
        EXPECT_LT(Green(dot), 80) << root;
    }
}

// The dots on the sheet have to match the roots in the printed report, not the roots that algebra
// would give: x² − 2x + 1 touches the axis at 1, yet it is reported without roots and so gets no
// dot.
TEST_F(Worksheet, NoRootsNoDots) {
    struct Case {
        const char* fields;
        const char* report;
        int dots;
    } cases[] = {
        {"--field 1 --field 0 --field 1", "INFO:D < 0   => no roots", 0},
        {"--field 1 --field -2 --field 1", "INFO:D < 0   => no roots", 0},  // as the report has it
        {"--field 1", "INFO:root: 0.00000000", 1},
        {"--field 1 --field 0 --field -1", "INFO:root 2: 1.00000000", 2},
    };
    for (const Case& c : cases) {
        const Outcome run = Render(std::string("--figure parabola ") + c.fields +
                                   " --style worksheet --dpi 100 --png dots.png");
        // The cases write to one file name, so a failed run must stop the test here; otherwise the
        // picture of the case before would be counted.
        ASSERT_EQ(run.status, 0) << Errors();
        EXPECT_NE(run.out.find(c.report), std::string::npos) << run.out;
        const test::PngPixels png = test::ReadPngPixels(File("dots.png"));
        // Red pixels in runs along the x axis row: one run a dot.
        const WorksheetPage page = DefaultPage("1cm", true, 100);
        const int row = int(page.Y(0) * 100 / 72.0);
        int runs = 0;
        bool inRun = false;
        for (std::uint32_t x = 0; x < png.width; ++x) {
            const std::uint32_t p = png.At(int(x), row);
            const bool red = Red(p) > 150 && Green(p) < 80;
            // Counts the places where red begins after a pixel that is not red. A row of red, red,
            // white, red therefore gives 2, however wide the dots are.
            runs += red && !inRun;
            inRun = red;
        }
        EXPECT_EQ(runs, c.dots) << c.fields;
    }
}

TEST_F(Worksheet, SvgIsOneBezierPathWithTheNumbersAsText) {
    ASSERT_EQ(Render(std::string(kExample) + " --svg sheet.svg").status, 0) << Errors();
    std::ifstream in(File("sheet.svg"));
    const std::string svg{std::istreambuf_iterator<char>(in), {}};
    const WorksheetPage page = DefaultPage("1cm", false);
    char size[64];
    // %f writes six decimals, so the width in the file has to agree with the layout's to a
    // millionth of a point and be given in points.
    std::snprintf(size, sizeof size, "width=\"%fpt\"", page.width);
    EXPECT_NE(svg.find(size), std::string::npos) << "the page is " << page.width << " points wide";

    // The figure is the one path drawn with the curve's pen: a move and Bézier segments only,
    // starting and ending on the curve.
    std::vector<std::string> paths;
    // The curve is found by its pen width of 1.5, which the path's style names ahead of its `d`
    // attribute; the search for `d="` therefore starts at the style. The semicolon keeps a width
    // such as 1.55 from matching.
    for (std::size_t at = svg.find("stroke-width:1.5;"); at != std::string::npos;
         at = svg.find("stroke-width:1.5;", at + 1)) {
        const std::size_t d = svg.find("d=\"", at) + 3, end = svg.find('"', d);
        paths.push_back(svg.substr(d, end - d));
    }
    ASSERT_EQ(paths.size(), 1u);
    std::istringstream d(paths[0]);
    std::string command;
    std::vector<double> numbers;
    std::string commands;
    // The path data is split at spaces into command letters and numbers. Another letter, such as L
    // for a straight line, goes to std::stod, which throws, and the test fails.
    while (d >> command) {
        if (command == "M" || command == "C")
            commands += command;
        else
            numbers.push_back(std::stod(command));
    }
    // A parabola's arc is exactly one cubic Bézier segment, so one move and one C are enough. That
    // makes 8 numbers: the start, two control points and the end, two each.
    EXPECT_EQ(commands, "MC");
    ASSERT_EQ(numbers.size(), 8u);
    // Index 0 is the start point and 6 the end point. The pairs at 2 and 4 are control points,
    // which do not lie on the curve.
    for (std::size_t i : {0u, 6u}) {
        const double x = page.plane.left + (numbers[i] - page.plotLeft) / page.unit;
        // The sign turns because page coordinates grow downwards from the plot's top edge while y
        // grows upwards.
        const double y = page.plane.top - (numbers[i + 1] - page.plotTop) / page.unit;
        EXPECT_NEAR(y, x * x - 3 * x + 2, 0.01) << "the path leaves the curve at x = " << x;
    }

    // The axis numbers with a real minus, y = 4 as well as −4, and the roots in school form.
    for (const char* number : {"−4", "−1", "1", "4", "3", "x₁ = 1", "x₂ = 2"})
        EXPECT_NE(svg.find(std::string(">") + number + "</text>"), std::string::npos) << number;
    // The report's eight decimals belong to the printed lines and must not get into the drawing.
    EXPECT_EQ(svg.find("1.00000000"), std::string::npos);
    int fours = 0;
    // Stepping `at` past each match keeps find from returning the same one again. The closing tag
    // and the `>` before the 4 leave out −4 and longer numbers.
    for (std::size_t at = 0; (at = svg.find(">4</text>", at)) != std::string::npos; ++at) ++fours;
    EXPECT_EQ(fours, 2) << "4 on both axes";
}

TEST_F(Worksheet, PdfCarriesTheCaptionTheNumbersAndThePaperSize) {
    // Four figures, each with another unit of length: centimetres, millimetres, inches and pixels.
    // For the fraction and the ellipse just a piece of the caption is looked for; for the others
    // it is the whole equation.
    struct Case {
        const char* unit;
        const char* args;
        const char* caption;
    } cases[] = {
        {"1cm", kExample, "y = x² − 3x + 2"},
        {"5mm",
         "--figure fracparabola --field 1 --field -3 --field 2 --field 2 --field 1 --field 3 "
         "--style worksheet",
         "x² − 3x +"},
        {"0.5in", "--figure ellipse --field 3 --field 2 --style worksheet", "y²"},
        {"40px", "--figure line --field 0.5 --style worksheet", "y = 0.5x"},
    };
    for (const Case& c : cases) {
        const Outcome run = Render(std::string(c.args) + " --unit " + c.unit + " --pdf sheet.pdf");
        ASSERT_EQ(run.status, 0) << c.unit << Errors();
        const std::string text = Shell("pdftotext -enc UTF-8 " + File("sheet.pdf") + " -").out;
        EXPECT_NE(text.find(c.caption), std::string::npos) << c.unit << ": " << text;
        // This is the typographic minus, U+2212, not a hyphen.
        EXPECT_NE(text.find("−2"), std::string::npos) << c.unit;
        const std::string info = Shell("pdfinfo " + File("sheet.pdf")).out;
        double width = 0, height = 0;
        const std::size_t at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info;
        // The blank in the format matches any run of spaces, so the padding pdfinfo puts after its
        // label does not matter.
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf pts", &width, &height), 2);
        const WorksheetPage page = DefaultPage(c.unit, false);
        EXPECT_NEAR(width, page.width, 0.01) << c.unit;
        EXPECT_NEAR(height, page.height, 0.01) << c.unit;
    }
    // With 1 cm a unit the plane's box is 9.8 by 8.8 cm.
    const WorksheetPage cm = DefaultPage("1cm", false);
    // The one check against plain numbers instead of the layout's own: 9.8 cm / 2.54 × 72 is about
    // 277.8 points, and 8.8 cm about 249.4.
    EXPECT_NEAR(cm.PlotWidth(), 9.8 / 2.54 * 72, 1e-9);
    EXPECT_NEAR(cm.PlotHeight(), 8.8 / 2.54 * 72, 1e-9);
}

// The sheet's text is set in DejaVu Serif alone, its italics slanted from the upright face,
// whatever other serifs the machine has (a generic "serif" is Noto Serif where that is installed,
// and an italic came from another family where DejaVu's italic file was missing).
TEST_F(Worksheet, PdfTextIsSetInDejaVuSerifOnly) {
    ASSERT_EQ(Render(std::string(kExample) + " --pdf sheet.pdf").status, 0) << Errors();
    const std::string fonts = Shell("pdffonts " + File("sheet.pdf")).out;
    std::istringstream lines(fonts);
    std::set<std::string> faces;
    std::string line;
    // pdffonts prints two lines of heading and then one line a font, with the name in the first
    // column.
    for (int row = 0; std::getline(lines, line); ++row) {
        if (row < 2 || line.empty()) continue;  // the heading and its rule
        std::string name = line.substr(0, line.find(' '));
        // An embedded subset is named like ABCDEF+DejaVuSerif; the letters before the plus vary
        // with the subset and are cut off before comparing.
        if (const std::size_t plus = name.find('+'); plus != std::string::npos)
            name = name.substr(plus + 1);  // the subset's tag
        faces.insert(name);
    }
    // Comparing the whole set catches a second face as well as a missing one: an italic file would
    // be listed under a name of its own, such as DejaVuSerif-Italic.
    EXPECT_EQ(faces, std::set<std::string>{"DejaVuSerif"}) << fonts;
}

TEST_F(Worksheet, PdfPageRendersTheRootDots) {
    ASSERT_EQ(Render(std::string(kExample) + " --pdf sheet.pdf").status, 0) << Errors();
    // With -singlefile pdftoppm writes page.png from the prefix "page", without a page number in
    // the name.
    ASSERT_EQ(
        Shell("pdftoppm -r 150 -png -singlefile " + File("sheet.pdf") + " " + File("page")).status,
        0);
    const test::PngPixels png = test::ReadPngPixels(File("page.png"));
    const WorksheetPage page = DefaultPage("1cm", false);
    // Has to agree with the 150 dpi given to pdftoppm: 150 / 72 pixels a point.
    const double px = 150 / 72.0;
    for (double root : {1.0, 2.0}) {
        const std::uint32_t dot = png.At(int(page.X(root) * px), int(page.Y(0) * px));
        EXPECT_GT(Red(dot), 150) << root;
        EXPECT_LT(Green(dot), 80) << root;
    }
}

// A figure that is refused or fails to compute ends with status 3, prints its line and leaves no
// file in any of the three formats. The printed text is compared whole, so an additional line
// would fail too.
TEST_F(Worksheet, NoFigureNoFileAndItsOwnExitStatus) {
    struct Case {
        const char* args;
        const char* line;
    } cases[] = {
        {"--figure fracparabola --field 1 --field 0 --field 0 --field 0", "REFUSED Edit4\n"},
        {"--figure ellipse --field 0", "REFUSED Edit1\n"},
        {"--figure parabola --field 0 --field 1",
         "INFO:\nERROR Floating point division by zero.\n"},
        {"--figure parabola --field 200000", "ERROR Invalid floating point operation.\n"},
        // Read leniently as a number past the store's range: "Draw" fails, and the warning that
        // the text is not a number as written is not another failure.
        {"--figure parabola --field 11111111111111111111111111111111111111111111x",
         "ERROR Floating point overflow.\n"},
    };
    for (const Case& c : cases) {
        const Outcome run =
            Render(std::string(c.args) + " --style worksheet --png s.png --svg s.svg --pdf s.pdf");
        EXPECT_EQ(run.status, 3) << c.args;
        EXPECT_EQ(run.out, c.line) << c.args;
        EXPECT_FALSE(fs::exists(dir_ / "s.png") || fs::exists(dir_ / "s.svg") ||
                     fs::exists(dir_ / "s.pdf"))
            << c.args;
        // The exact frame of the same scene prints the same and exits as before.
        EXPECT_EQ(Render(c.args).out, c.line) << c.args;
    }
}

// Wrong use of the options ends with status 2, apart from the 3 of a refused figure, with a
// message and no file. The cases are options without the style, a unit without a length or below
// zero, no resolution, an unknown style and sizes too large. At 5 cm a unit and 1200 dpi the plane
// alone would be 9.8 × 5 / 2.54 × 1200, some 23150 pixels wide.
TEST_F(Worksheet, WorksheetOptionsNeedTheStyleAndAPrintableSize) {
    for (const char* args : {"--figure line --pdf s.pdf", "--figure line --unit 1cm --png s.png",
                             "--figure line --style worksheet --unit 1 --png s.png",
                             "--figure line --style worksheet --unit -1cm --png s.png",
                             "--figure line --style worksheet --dpi 0 --png s.png",
                             "--figure line --style sketch --png s.png",
                             "--figure line --style worksheet --unit 1m --png s.png",
                             "--figure line --style worksheet --unit 60cm --pdf s.pdf",
                             "--figure line --style worksheet --unit 5cm --dpi 1200 --png s.png"}) {
        EXPECT_EQ(Render(args).status, 2) << args;
        EXPECT_FALSE(Errors().empty()) << args;
        EXPECT_FALSE(fs::exists(dir_ / "s.png") || fs::exists(dir_ / "s.pdf")) << args;
    }
}

TEST_F(Worksheet, BatchLinesNamingOnePdfMakeItsPages) {
    // An exact frame first, kept by kurvix-render itself; the worksheets after it; a refused
    // line adds no page.
    std::string batch = "--figure line --field 2 --png frame.png\n";
    for (int i = 1; i <= 20; ++i) {
        batch += "--figure parabola --field 1 --field 0 --field -" + std::to_string(i) +
                 " --style worksheet --pdf book.pdf\n";
        if (i == 10)
            batch +=
                "--figure fracline --field 1 --field 1 --field 0 --style worksheet --pdf "
                "book.pdf\n";
    }
    batch += "--figure line --field 3 --png last.png\n";
    std::ofstream(File("batch.txt")) << batch;
    // The same batch is read once by file name and once from standard input, where "-" stands for
    // it and the shell does the redirecting.
    for (const char* input : {"batch.txt", "- <batch.txt"}) {
        // Removed so that the page count after the second run comes from that run.
        fs::remove(dir_ / "book.pdf");
        const Outcome run = Render(std::string("--batch ") + input);
        // One refused line gives the whole batch its status 3, although the lines after it are
        // still drawn.
        EXPECT_EQ(run.status, 3) << input << Errors();
        EXPECT_NE(run.out.find("12: REFUSED Edit3\n"), std::string::npos) << run.out;
        // The second root of x² − 20 is √20 = 4.47213595…, from the last worksheet of the batch.
        EXPECT_NE(run.out.find("22: INFO:root 2: 4.47213595\n"), std::string::npos) << run.out;
        const std::string info = Shell("pdfinfo " + File("book.pdf")).out;
        EXPECT_NE(info.find("Pages:           20\n"), std::string::npos) << info;
        // Page 20 has to be the last worksheet, so the pages stand in the order of the lines and
        // the refused line has left no gap.
        const std::string text =
            Shell("pdftotext -enc UTF-8 -f 20 -l 20 " + File("book.pdf") + " -").out;
        EXPECT_NE(text.find("y = x² − 20"), std::string::npos) << text;
        EXPECT_TRUE(fs::exists(dir_ / "frame.png") && fs::exists(dir_ / "last.png"));
    }
}

TEST_F(Worksheet, WithoutTheWorksheetProgramTheBatchGoesOn) {
    // kurvix-render copied alone: it finds no worksheet program beside it nor installed.
    fs::copy_file(KURVIX_RENDER, dir_ / "kurvix-render");
    std::ofstream(File("batch.txt")) << "--figure line --png a.png\n"
                                        "--figure parabola --style worksheet --png w.png\n"
                                        "--figure line --field 2 --png b.png\n";
    // Render() would start the program at KURVIX_RENDER, so the copy in the test's directory is
    // called through Shell directly.
    const Outcome run =
        Shell("cd " + dir_.string() + " && ./kurvix-render --batch batch.txt 2>" + File("errors"));
    // Status 1 tells a worksheet program that cannot be run from wrong options (2) and a refused
    // figure (3).
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(Errors().find("line 2: cannot run"), std::string::npos) << Errors();
    EXPECT_TRUE(fs::exists(dir_ / "a.png") && fs::exists(dir_ / "b.png"));
    EXPECT_FALSE(fs::exists(dir_ / "w.png"));
    // A single drawing without the batch ends with the same status.
    EXPECT_EQ(Shell("cd " + dir_.string() +
                    " && ./kurvix-render --figure parabola --style "
                    "worksheet --png w.png 2>/dev/null")
                  .status,
              1);
}

// The words of a PDF page as poppler reads them back, with their boxes in points.
struct Word {
    std::string text;
    // In points, with y counted from the top of the page, so yMin is a word's upper edge.
    double xMin, yMin, xMax, yMax;
};

// `pdf` is a full path and `page` counts from 1; -f and -l with the same number select that page
// alone. The boxes come from the HTML that pdftotext writes with -bbox, read here by plain text
// search. If pdftotext gives nothing, the list is empty, which the caller has to check.
std::vector<Word> Words(const std::string& pdf, int page) {
    const std::string html = Shell("pdftotext -enc UTF-8 -bbox -f " + std::to_string(page) +
                                   " -l " + std::to_string(page) + " " + pdf + " -")
                                 .out;
    std::vector<Word> words;
    for (std::size_t at = 0; (at = html.find("<word ", at)) != std::string::npos; ++at) {
        Word w;
        if (std::sscanf(html.c_str() + at,
                        "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.xMin,
                        &w.yMin, &w.xMax, &w.yMax) != 4)
            continue;
        // The first `>` after the tag's start closes it, so the text begins just behind. It is
        // kept as the HTML has it, with characters such as & still written as entities.
        const std::size_t start = html.find('>', at) + 1, end = html.find("</word>", start);
        w.text = html.substr(start, end - start);
        words.push_back(w);
    }
    return words;
}

// One exercise a line, and lines that other batches add after it are counted on from 6. The first
// is x² − 2x − 3, with roots −1 and 3, vertex (1 | −4) and y intercept −3. The third cuts that
// parabola with 2x − 1: x² − 4x − 2 = 0 gives x = 2 ± √6, so the left point is about (−0.45 |
// −1.9). The tests look for these labels.
constexpr const char* kLesson =
    "--figure parabola --field 1 --field -2 --field -3 --range -2:4,-5:2 "
    "--mark roots,vertex,intercept --title 'Quadratic functions' --name-line $S\n"
    "--figure fracparabola --field 1 --field -1 --field -3 --field 2 --field 1 --field 2 "
    "--range -2:4,-3:3 --mark roots,vertex $S\n"
    "--figure parabola --field 1 --field -2 --field -3 --figure line --field 2 --field -1 "
    "--range -2:5,-5:3 --mark intersections $S\n"
    "--figure ellipse --field 3 --field 2 --figure line --field 0.5 --field 1 --range -4:4,-3:3 "
    "--mark intersections $S\n"
    "--figure line --field 2 --field -1 --figure fracline --field -1 --field 3 --field 2 "
    "--field 1 --range -2:4,-3:3 --mark intersections,intercept $S\n"
    "--figure parabola --field -1 --field 0 --field 4 --figure parabola --field 1 --field 0 "
    "--field -2 --range -3:3,-3:4 --mark intersections $S\n";

// The lesson's six exercises on A4 in both copies, $S standing for the sheet's options.
std::string Lesson(const std::string& sheet) {
    std::string batch = kLesson;
    // Each round searches from the start again, so the loop ends only if `sheet` does not itself
    // contain "$S".
    for (std::size_t at; (at = batch.find("$S")) != std::string::npos;) batch.replace(at, 2, sheet);
    return batch;
}

TEST_F(Worksheet, SixExercisesOnA4InAStudentAndASolutionCopy) {
    std::ofstream(File("lesson.txt"))
        << Lesson("--style worksheet --sheet a4 --copy both --pdf lesson.pdf --png lesson.png");
    const Outcome run = Render("--batch lesson.txt");
    ASSERT_EQ(run.status, 0) << Errors();
    EXPECT_EQ(Errors(), "");
    // A PDF holds the pages of one copy. A PNG holds one page, so its name gets the page number,
    // after "-solution" where that applies; the name as given is not written, which the next check
    // covers.
    for (const char* file : {"lesson.pdf", "lesson-solution.pdf", "lesson-1.png", "lesson-2.png",
                             "lesson-solution-1.png", "lesson-solution-2.png"})
        EXPECT_TRUE(fs::exists(dir_ / file)) << file;
    EXPECT_FALSE(fs::exists(dir_ / "lesson.png"));
    const std::string info = Shell("pdfinfo " + File("lesson-solution.pdf")).out;
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("595.276 x 841.89 pts (A4)"), std::string::npos) << info;

    // The print margin is 15 mm, about 42.5 points, and a centimetre is about 28.35. Both are
    // worked out here and not taken from the layout.
    const double margin = 15 / 25.4 * 72, cm = 72 / 2.54;
    for (int page : {1, 2}) {
        const std::vector<Word> solution = Words(File("lesson-solution.pdf"), page);
        const std::vector<Word> student = Words(File("lesson.pdf"), page);
        ASSERT_FALSE(solution.empty());
        // Everything inside the print margins.
        for (const Word& w : solution) {
            EXPECT_GE(w.xMin, margin - 0.5) << w.text;
            EXPECT_LE(w.xMax, 595.276 - margin + 0.5) << w.text;
            EXPECT_GE(w.yMin, margin - 0.5) << w.text;
            EXPECT_LE(w.yMax, 841.89 - margin + 0.5) << w.text;
        }
        // The student copy is the solution without its labels: every word of it stands in the
        // solution at the same place, and what the solution has more are the labels.
        std::multiset<std::string> extra;
        for (const Word& w : solution) extra.insert(w.text);
        for (const Word& w : student) {
            const bool same = std::any_of(solution.begin(), solution.end(), [&](const Word& o) {
                return o.text == w.text && std::fabs(o.xMin - w.xMin) < 0.01 &&
                       std::fabs(o.yMin - w.yMin) < 0.01;
            });
            EXPECT_TRUE(same) << "page " << page << ": " << w.text;
            const auto found = extra.find(w.text);
            // Erases the one entry found; erasing by value would take away all equal words and
            // hide labels that the solution has in addition.
            if (found != extra.end()) extra.erase(found);
        }
        EXPECT_FALSE(extra.empty());
        // What is left may only be pieces of labels, which pdftotext splits at the blanks: "x₁ =
        // −1" comes as "x₁", "=" and "−1", and "S(1 | −4)" as "S(1", "|" and "−4)".
        for (const std::string& word : extra)
            EXPECT_TRUE(
                word.find("₁") != std::string::npos || word.find("₂") != std::string::npos ||
                word.find("₃") != std::string::npos || word.find("₄") != std::string::npos ||
                word.find('(') != std::string::npos || word.find(')') != std::string::npos ||
                word == "≈" || word == "=" || word == "|" || word.find("−") != std::string::npos ||
                std::isdigit(static_cast<unsigned char>(word[0])))
                << "page " << page << ": '" << word << "' is not a label's";
        // One unit is 1 cm: the axis numbers 1 and 2 of a panel stand 28.35 points apart.
        int pairs = 0;
        // Pairs are taken from one line of text with the 2 to the right of the 1 and less than 2
        // cm away, so the numbers of neighbouring panels are not set against each other.
        for (const Word& one : solution)
            for (const Word& two : solution)
                if (one.text == "1" && two.text == "2" && std::fabs(one.yMin - two.yMin) < 0.01 &&
                    two.xMin > one.xMin && two.xMin - one.xMin < 2 * cm) {
                    // The middles of the words are compared, since the digits 1 and 2 need not
                    // have boxes of equal width.
                    EXPECT_NEAR((two.xMin + two.xMax - one.xMin - one.xMax) / 2, cm, 0.01);
                    ++pairs;
                }
        // Without this a page where no pair is found would pass.
        EXPECT_GE(pairs, 2) << "page " << page;
    }
    const std::string first =
        Shell("pdftotext -enc UTF-8 -f 1 -l 1 " + File("lesson-solution.pdf") + " -").out;
    for (const char* text : {"Quadratic functions", "Name:", "Date:", "x₁ = −1", "x₂ = 3",
                             "S(1 | −4)", "(0 | −3)", "P₁ ≈ (−0.45 | −1.9)"})
        EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
    const std::string pupils = Shell("pdftotext -enc UTF-8 " + File("lesson.pdf") + " -").out;
    // Subscripts, point names and the sign for rounded values occur in the answers, so none of
    // them may be in the student copy.
    for (const char* text : {"x₁", "S(1", "P₁", "≈"})
        EXPECT_EQ(pupils.find(text), std::string::npos) << text;
    // The PNG pages are the same pages at 300 dpi and say so.
    const test::PngPixels png = test::ReadPngPixels(File("lesson-solution-1.png"));
    // A4 is 210 × 297 mm; at 300 dpi that is 2480.3 × 3507.9 pixels, rounded up to whole ones.
    EXPECT_EQ(png.width, 2481u);
    EXPECT_EQ(png.height, 3508u);
}

TEST_F(Worksheet, ABatchOnFourThreadsWritesWhatOneThreadWrites) {
    // A sheet of several pages in two copies as PDF, PNG and SVG; worksheets of their own, one
    // to standard output; a refused line, a warning, a failure and a frame between them.
    const std::string sheet =
        "--style worksheet --sheet a5 --copy both --dpi 40 --pdf s.pdf --png s.png --svg s.svg";
    std::string batch = Lesson(sheet);
    batch +=
        "--figure parabola --field 1 --field -2 --field -3 --figure line --field 2 --field -1 "
        "--range -2:4,-5:3 --style worksheet --copy both --dpi 60 --png w1.png --svg w1.svg\n"
        "--figure parabola --field 1/2 --field 1 --style worksheet --png w2.png --dpi 40\n"
        "--figure fracparabola --field 1 --field 1 --field 1 --field 0 --style worksheet "
        "--png w3.png\n"
        "--figure ellipse --field 3 --field 2 --style worksheet --svg - --background none\n"
        "--figure parabola --field 1 --field -3 --field 2 --png frame.png\n"
        "--figure line --field 1 --field 2 --style worksheet --pdf book.pdf\n"
        "--figure parabola --field 1 --field 0 --field -4x --style worksheet --strict "
        "--pdf book.pdf --png w4.png\n"
        "--figure line --field 0.5 --field 1 --style worksheet --pdf book.pdf --png w5.png "
        "--dpi 40\n";
    // Runs the batch in a folder of its own and returns the outcome with the bytes of each file
    // there, by name. The file "errors" lies in the same folder, so the messages and their order
    // are compared along with the drawings.
    const auto run = [&](int jobs) {
        const fs::path folder = dir_ / ("jobs" + std::to_string(jobs));
        fs::create_directories(folder);
        std::ofstream(folder / "batch.txt") << batch;
        const Outcome outcome =
            Shell("cd " + folder.string() + " && " KURVIX_RENDER " --batch batch.txt --jobs " +
                  std::to_string(jobs) + " 2>errors");
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes{std::istreambuf_iterator<char>(in), {}};
            // Cairo dates a PDF to the second it was made.
            const std::size_t date = bytes.find("/CreationDate (D:");
            // Cuts from the key up to the closing bracket. Left in, two runs in different seconds
            // would differ although the drawings are the same.
            if (date != std::string::npos) bytes.erase(date, bytes.find(')', date) - date);
            files[entry.path().filename().string()] = std::move(bytes);
        }
        return std::make_pair(outcome, files);
    };
    const auto [one, oneFiles] = run(1);
    const auto [four, fourFiles] = run(4);
    // A --strict failure alone ends with 2, as a later test shows; together with the refused
    // figure the batch ends with 3.
    EXPECT_EQ(one.status, 3) << "the refused field";
    EXPECT_EQ(four.status, one.status);
    EXPECT_EQ(four.out, one.out);
    EXPECT_NE(one.out.find("<svg"), std::string::npos) << "the SVG in its turn";
    EXPECT_NE(oneFiles.at("errors").find("line 8: warning"), std::string::npos)
        << oneFiles.at("errors");
    EXPECT_NE(oneFiles.at("errors").find("line 13: --strict"), std::string::npos)
        << oneFiles.at("errors");
    // These names are checked to make sure the comparison below has sheets, copies and single
    // worksheets to compare and does not pass on an almost empty folder.
    for (const char* file : {"s.pdf", "s-solution.pdf", "s-1.png", "s-solution-2.svg", "w1.png",
                             "w1-solution.svg", "w2.png", "frame.png", "book.pdf", "w5.png"})
        EXPECT_EQ(oneFiles.count(file), 1u) << file;
    // Equal counts, together with each name of the first run being found in the second, mean that
    // both runs wrote the same set of files.
    ASSERT_EQ(fourFiles.size(), oneFiles.size());
    for (const auto& [name, bytes] : oneFiles) {
        ASSERT_EQ(fourFiles.count(name), 1u) << name;
        // The bytes are compared inside EXPECT_TRUE, so a difference prints the file's name and
        // not two binary files.
        EXPECT_TRUE(fourFiles.at(name) == bytes) << name << " differs with --jobs 4";
    }
}

TEST_F(Worksheet, AnExerciseLargerThanThePageIsRefusedWithTheUnitThatFits) {
    // 20 units across at 10 mm are 200 mm, and 214.8 mm with what stands beside the plane. A5 less
    // 15 mm on each side leaves 118 × 180 mm. If the other 14.8 mm stay the same, 5.1 mm a unit
    // needs 116.8 mm and fits, while 5.2 mm would need 118.8.
    const std::string large =
        "--figure parabola --field 1 --style worksheet --sheet a5 --range -10:10,-2:12 "
        "--pdf big.pdf";
    EXPECT_EQ(Render(large).status, 2);
    EXPECT_EQ(
        Errors(),
        "kurvix-render: --sheet: the exercise is 214.8 x 168.9 mm at 10 mm a unit, more than a "
        "page of a5 holds (118 x 180 mm); the largest unit that fits is 5.1mm (--unit 5.1mm, "
        "or --fit)\n");
    EXPECT_FALSE(fs::exists(dir_ / "big.pdf"));
    EXPECT_EQ(Render(large + " --unit 5.1mm").status, 0) << Errors();
    // Removed so that the file found after the next run was made with --fit.
    fs::remove(dir_ / "big.pdf");
    EXPECT_EQ(Render(large + " --fit").status, 0);
    EXPECT_NE(Errors().find("note: --fit: the exercise is drawn at 5.1mm a unit, not 10mm"),
              std::string::npos)
        << Errors();
    EXPECT_TRUE(fs::exists(dir_ / "big.pdf"));
    // In a batch the other lines go on.
    std::ofstream(File("batch.txt")) << large << "\n"
                                     << "--figure line --style worksheet --sheet a5 --range "
                                        "-3:3,-3:3 --pdf big.pdf\n";
    fs::remove(dir_ / "big.pdf");
    // The line that is too large sets the status, while the sheet of the second line is still
    // written, with one page.
    EXPECT_EQ(Render("--batch batch.txt").status, 2);
    EXPECT_NE(Errors().find("line 1: --sheet: the exercise is"), std::string::npos) << Errors();
    const std::string info = Shell("pdfinfo " + File("big.pdf")).out;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
}

TEST_F(Worksheet, NumbersCoarserThanEveryUnitAreSaid) {
    // At 5 mm a unit numbering every 2 units, and at 2 mm every 5, both put the numbers 10 mm
    // apart, the distance they have at 1 cm a unit. There nothing is said, so the expected text is
    // empty.
    for (const auto& [unit, note] :
         {std::pair{"1cm", ""},
          std::pair{"5mm",
                    "kurvix-render: note: at this --unit the axes are numbered every 2 units, the "
                    "numbers of every unit would crowd\n"},
          std::pair{"2mm",
                    "kurvix-render: note: at this --unit the axes are numbered every 5 units, the "
                    "numbers of every unit would crowd\n"}}) {
        EXPECT_EQ(Render(std::string(kExample) + " --unit " + unit + " --pdf u.pdf").status, 0);
        EXPECT_EQ(Errors(), note) << unit;
    }
}

TEST_F(Worksheet, OnePdfIsASheetOrWorksheetsOfTheirOwnNeverBoth) {
    // The first line that names a PDF settles what the file is. Both orders are tried: m.pdf
    // begins as a sheet, n.pdf as worksheets of their own.
    std::ofstream(File("batch.txt"))
        << "--figure line --style worksheet --sheet a4 --range -3:3,-3:3 --pdf m.pdf\n"
           "--figure line --style worksheet --pdf m.pdf\n"
           "--figure line --style worksheet --pdf n.pdf\n"
           "--figure line --style worksheet --sheet a4 --range -3:3,-3:3 --pdf n.pdf\n";
    EXPECT_EQ(Render("--batch batch.txt").status, 2);
    EXPECT_EQ(Errors(),
              "kurvix-render: line 2: m.pdf is a sheet's from an earlier line; give this line "
              "--sheet too, or another file\n"
              "kurvix-render: line 4: n.pdf holds worksheets of their own from an earlier line; "
              "a sheet needs a file of its own\n");
    // The page sizes show that each file kept what its first line put there: m.pdf is A4, n.pdf is
    // not.
    EXPECT_NE(Shell("pdfinfo " + File("m.pdf")).out.find("(A4)"), std::string::npos);
    EXPECT_EQ(Shell("pdfinfo " + File("n.pdf")).out.find("(A4)"), std::string::npos);
}

TEST_F(Worksheet, PngCarriesItsResolutionAndMayBeTransparent) {
    // PNG stores the resolution in pixels a metre as a whole number: 300 / 0.0254 = 11811.02 gives
    // 11811, and 96 / 0.0254 = 3779.5 gives 3780.
    for (const auto& [dpi, perMetre] : {std::pair{300, 11811u}, std::pair{96, 3780u}}) {
        ASSERT_EQ(Render(std::string(kExample) + " --dpi " + std::to_string(dpi) +
                         " --png sheet.png --background none --svg sheet.svg")
                      .status,
                  0)
            << Errors();
        std::ifstream in(File("sheet.png"), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const std::size_t at = bytes.find("pHYs");
        ASSERT_NE(at, std::string::npos);
        // PNG numbers are big-endian. Each char goes through uint8_t first, since a negative char
        // would otherwise fill the upper bits with ones.
        const auto big = [&](std::size_t i) {
            return std::uint32_t(std::uint8_t(bytes[i])) << 24 |
                   std::uint32_t(std::uint8_t(bytes[i + 1])) << 16 |
                   std::uint32_t(std::uint8_t(bytes[i + 2])) << 8 | std::uint8_t(bytes[i + 3]);
        };
        // `at` points to the four letters of the chunk's type. Behind them come the horizontal
        // resolution at +4, the vertical one at +8 and one byte for the unit at +12.
        EXPECT_EQ(big(at + 4), perMetre);
        EXPECT_EQ(big(at + 8), perMetre);
        EXPECT_EQ(bytes[at + 12], 1) << "the unit is the metre";
        EXPECT_EQ(test::ReadPngPixels(File("sheet.png")).colourType, 6) << "RGBA";
    }
    std::ifstream in(File("sheet.svg"));
    const std::string svg{std::istreambuf_iterator<char>(in), {}};
    // Cairo paints a page's background as a rectangle of the page's size; none is there.
    EXPECT_EQ(svg.find("fill:rgb(100%,100%,100%);fill-opacity:1;\" d=\"M 0 0 "), std::string::npos);
    ASSERT_EQ(Render(std::string(kExample) + " --png white.png").status, 0);
    EXPECT_EQ(test::ReadPngPixels(File("white.png")).colourType, 2) << "RGB, as before";
}

TEST_F(Worksheet, AFieldNotWrittenAsANumberIsSaidOrWithStrictRefused) {
    const std::string args =
        "--figure parabola --field 1/2 --field -1 --field -3/2 --style worksheet --pdf w.pdf";
    EXPECT_EQ(Render(args).status, 0);
    // The whole text is compared, so the middle field, −1, which is written as a number, must
    // bring no warning. Without --strict the warnings leave the status at 0.
    EXPECT_EQ(Errors(),
              "kurvix-render: warning: field Edit1 '1/2' is not a number as written; it was read "
              "as 1\n"
              "kurvix-render: warning: field edit3 '-3/2' is not a number as written; it was read "
              "as 3\n");
    // Removed so that its absence after the next run shows that --strict wrote nothing.
    fs::remove(dir_ / "w.pdf");
    EXPECT_EQ(Render(args + " --strict").status, 2);
    EXPECT_NE(Errors().find("--strict: field Edit1 '1/2'"), std::string::npos) << Errors();
    EXPECT_FALSE(fs::exists(dir_ / "w.pdf"));
}

TEST_F(Worksheet, TheSameBytesWhateverFontsTheMachineHasConfigured) {
    // A font configuration that is not even one: the worksheet reads none, it is set in the
    // same fonts, and nothing complains about the configuration.
    std::ofstream(File("fonts.conf")) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>\n";
    const std::string args = std::string(kExample) + " --svg s.svg --png s.png";
    ASSERT_EQ(Render(args).status, 0) << Errors();
    const auto read = [&](const char* name) {
        std::ifstream in(File(name), std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    // Read now, because the next run writes to the same names.
    const std::string svg = read("s.svg"), png = read("s.png");
    // Written out instead of using Render, because the variable has to stand directly before the
    // program for the shell to set it for that command. The PDF is added in this run alone and
    // checked by its fonts and text, not by its bytes.
    ASSERT_EQ(Shell("cd " + dir_.string() + " && FONTCONFIG_FILE=" + File("fonts.conf") +
                    " " KURVIX_RENDER " " + args + " --pdf s.pdf 2>" + File("errors"))
                  .status,
              0)
        << Errors();
    EXPECT_TRUE(read("s.svg") == svg);
    EXPECT_TRUE(read("s.png") == png);
    EXPECT_EQ(Errors(), "");
    const std::string fonts = Shell("pdffonts " + File("s.pdf")).out;
    EXPECT_NE(fonts.find("DejaVuSerif"), std::string::npos) << fonts;
    const std::string text = Shell("pdftotext -enc UTF-8 " + File("s.pdf") + " -").out;
    EXPECT_NE(text.find("y = x² − 3x + 2"), std::string::npos) << text;
}

TEST_F(Worksheet, OnlyWorksheetsLoadTheTextLibrariesAndNeverPango) {
    // What the dynamic loader opens, as it tells it; a statically linked kurvix-render opens
    // nothing, the worksheet program it hands over to opens HarfBuzz (shared however it is
    // linked), Cairo and FreeType where they are shared (and with a shared Cairo the fontconfig
    // it links, which no worksheet calls: no configuration is read, see above), never Pango.
    const auto loaded = [&](const std::string& args) {
        // With LD_DEBUG=files the glibc loader reports the libraries it handles on standard error.
        // The variable is inherited, so programs that kurvix-render starts report into the same
        // file. The status is not looked at here.
        Shell("cd " + dir_.string() + " && LD_DEBUG=files " KURVIX_RENDER " " + args +
              " >/dev/null 2>" + File("loader"));
        std::ifstream in(File("loader"));
        const std::string log{std::istreambuf_iterator<char>(in), {}};
        std::set<std::string> found;
        // Names are looked for as parts of the log, so "libpango" also finds relatives such as
        // libpangocairo.
        for (const char* library :
             {"libcairo", "libharfbuzz", "libfreetype", "libpango", "libfontconfig"})
            if (log.find(library) != std::string::npos) found.insert(library);
        return found;
    };
    // Exact frames, drawn singly or in a batch, must do without all five libraries, so the sets
    // have to be empty.
    EXPECT_EQ(loaded("--figure line --png frame.png --svg frame.svg"), std::set<std::string>{});
    std::ofstream(File("batch.txt")) << "--figure line --png frame.png\n";
    EXPECT_EQ(loaded("--batch - <batch.txt"), std::set<std::string>{});
    const std::set<std::string> worksheet =
        loaded("--figure line --style worksheet --png sheet.png");
    // Of the worksheet's libraries only these two are fixed; whether the others show up depends on
    // how the program was linked. Finding HarfBuzz also shows that the log does reach the
    // worksheet program, which gives the empty sets above their meaning.
    EXPECT_TRUE(worksheet.contains("libharfbuzz"));
    EXPECT_FALSE(worksheet.contains("libpango"));
}

}  // namespace
}  // namespace kurvix
