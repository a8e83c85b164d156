// Worksheets as a teacher makes them with kurvix-render --style worksheet, read back from the
// files: the PNG decoded, the SVG parsed, the PDF through poppler's pdftotext, pdfinfo and
// pdftoppm.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scene/render_options.h"
#include "scene/worksheet_page.h"
#include "tests/support/png_pixels.h"

namespace kurvix {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome Shell(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.out.append(buffer, n);
    const int wait = pclose(pipe);
    outcome.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return outcome;
}

class Worksheet : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("kurvix_worksheet_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    Outcome Render(const std::string& args, const std::string& input = "") const {
        const std::string feed = input.empty() ? "" : "printf '%s' '" + input + "' | ";
        return Shell("cd " + dir_.string() + " && " + feed + KURVIX_RENDER + " " + args + " 2>" +
                     File("errors"));
    }

    std::string Errors() const {
        std::ifstream in(File("errors"));
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// The page of a worksheet of the default frame at `unit`, as the layout places it.
WorksheetPage DefaultPage(const char* unit, bool png, int dpi = 300) {
    return LayOutPage(FramePlane(393, 353), UnitPoints(*ParsePaperLength(unit), dpi, png), 0);
}

constexpr const char* kExample =
    "--figure parabola --field 1 --field -3 --field 2 --style worksheet";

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
    ASSERT_EQ(png.width, std::uint32_t(std::ceil(page.width * px - 1e-9)));
    ASSERT_EQ(png.height, std::uint32_t(std::ceil(page.height * px - 1e-9)));
    const auto column = [&](double x) { return page.X(x) * px; };
    const auto row = [&](double y) { return page.Y(y) * px; };

    // A grey grid line at every unit and white between them, on a row the curve never reaches.
    const int r = int(row(-3.5));
    for (int x = -4; x <= 4; ++x) {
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
        const double x = page.plane.left + (c + 0.5 - page.plotLeft * px) / (page.unit * px);
        const double slope = std::fabs(2 * x - 3);
        if (slope > 2 || std::fabs(x - 1) < 0.1 || std::fabs(x - 2) < 0.1) continue;
        const double trueRow = row(x * x - 3 * x + 2);
        double weight = 0, sum = 0;
        for (int y = int(trueRow) - 12; y <= int(trueRow) + 12; ++y) {
            const std::uint32_t p = png.At(c, y);
            const double w = std::max(0, Blue(p) - Red(p));
            weight += w;
            sum += w * (y + 0.5);
        }
        ASSERT_GT(weight, 0) << "no curve in column " << c;
        EXPECT_NEAR(sum / weight, trueRow, 0.5) << "column " << c << ", x = " << x;
        ++measured;
    }
    EXPECT_GT(measured, 100);

    for (double root : {1.0, 2.0}) {
        const std::uint32_t dot = png.At(int(column(root)), int(row(0)));
        EXPECT_GT(Red(dot), 150) << root;
        EXPECT_LT(Green(dot), 80) << root;
    }
}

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
    std::snprintf(size, sizeof size, "width=\"%fpt\"", page.width);
    EXPECT_NE(svg.find(size), std::string::npos) << "the page is " << page.width << " points wide";

    // The figure is the one path drawn with the curve's pen: a move and Bézier segments only,
    // starting and ending on the curve.
    std::vector<std::string> paths;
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
    while (d >> command) {
        if (command == "M" || command == "C")
            commands += command;
        else
            numbers.push_back(std::stod(command));
    }
    EXPECT_EQ(commands, "MC");
    ASSERT_EQ(numbers.size(), 8u);
    for (std::size_t i : {0u, 6u}) {
        const double x = page.plane.left + (numbers[i] - page.plotLeft) / page.unit;
        const double y = page.plane.top - (numbers[i + 1] - page.plotTop) / page.unit;
        EXPECT_NEAR(y, x * x - 3 * x + 2, 0.01) << "the path leaves the curve at x = " << x;
    }

    for (const char* number : {"−4", "−1", "1", "4", "−4", "3", "1.00000000", "2.00000000"})
        EXPECT_NE(svg.find(std::string(">") + number + "</text>"), std::string::npos) << number;
}

TEST_F(Worksheet, PdfCarriesTheCaptionTheNumbersAndThePaperSize) {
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
        EXPECT_NE(text.find("−2"), std::string::npos) << c.unit;
        const std::string info = Shell("pdfinfo " + File("sheet.pdf")).out;
        double width = 0, height = 0;
        const std::size_t at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf pts", &width, &height), 2);
        const WorksheetPage page = DefaultPage(c.unit, false);
        EXPECT_NEAR(width, page.width, 0.01) << c.unit;
        EXPECT_NEAR(height, page.height, 0.01) << c.unit;
    }
    // With 1 cm a unit the plane's box is 9.8 by 8.8 cm.
    const WorksheetPage cm = DefaultPage("1cm", false);
    EXPECT_NEAR(cm.PlotWidth(), 9.8 / 2.54 * 72, 1e-9);
    EXPECT_NEAR(cm.PlotHeight(), 8.8 / 2.54 * 72, 1e-9);
}

// The sheet's text is set in DejaVu Serif by name, its upright and italic faces, whatever other
// serifs the machine has (a generic "serif" is Noto Serif where that is installed, and the italic
// came from another family where DejaVu's italic was missing): the same sheet on every machine.
TEST_F(Worksheet, PdfTextIsSetInDejaVuSerifOnly) {
    ASSERT_EQ(Render(std::string(kExample) + " --pdf sheet.pdf").status, 0) << Errors();
    const std::string fonts = Shell("pdffonts " + File("sheet.pdf")).out;
    std::istringstream lines(fonts);
    std::set<std::string> faces;
    std::string line;
    for (int row = 0; std::getline(lines, line); ++row) {
        if (row < 2 || line.empty()) continue;  // the heading and its rule
        std::string name = line.substr(0, line.find(' '));
        if (const std::size_t plus = name.find('+'); plus != std::string::npos)
            name = name.substr(plus + 1);  // the subset's tag
        faces.insert(name);
    }
    EXPECT_EQ(faces, (std::set<std::string>{"DejaVuSerif", "DejaVuSerif-Italic"})) << fonts;
}

TEST_F(Worksheet, PdfPageRendersTheRootDots) {
    ASSERT_EQ(Render(std::string(kExample) + " --pdf sheet.pdf").status, 0) << Errors();
    ASSERT_EQ(
        Shell("pdftoppm -r 150 -png -singlefile " + File("sheet.pdf") + " " + File("page")).status,
        0);
    const test::PngPixels png = test::ReadPngPixels(File("page.png"));
    const WorksheetPage page = DefaultPage("1cm", false);
    const double px = 150 / 72.0;
    for (double root : {1.0, 2.0}) {
        const std::uint32_t dot = png.At(int(page.X(root) * px), int(page.Y(0) * px));
        EXPECT_GT(Red(dot), 150) << root;
        EXPECT_LT(Green(dot), 80) << root;
    }
}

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
    for (const char* input : {"batch.txt", "- <batch.txt"}) {
        fs::remove(dir_ / "book.pdf");
        const Outcome run = Render(std::string("--batch ") + input);
        EXPECT_EQ(run.status, 3) << input << Errors();
        EXPECT_NE(run.out.find("12: REFUSED Edit3\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("22: INFO:root 2: 4.47213595\n"), std::string::npos) << run.out;
        const std::string info = Shell("pdfinfo " + File("book.pdf")).out;
        EXPECT_NE(info.find("Pages:           20\n"), std::string::npos) << info;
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
    const Outcome run =
        Shell("cd " + dir_.string() + " && ./kurvix-render --batch batch.txt 2>" + File("errors"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(Errors().find("line 2: cannot run"), std::string::npos) << Errors();
    EXPECT_TRUE(fs::exists(dir_ / "a.png") && fs::exists(dir_ / "b.png"));
    EXPECT_FALSE(fs::exists(dir_ / "w.png"));
    EXPECT_EQ(Shell("cd " + dir_.string() +
                    " && ./kurvix-render --figure parabola --style "
                    "worksheet --png w.png 2>/dev/null")
                  .status,
              1);
}

TEST_F(Worksheet, OnlyWorksheetsLoadCairoPangoAndFontconfig) {
    // What the dynamic loader opens, as it tells it; a statically linked kurvix-render opens
    // nothing, the worksheet program it hands over to opens the libraries.
    const auto loaded = [&](const std::string& args) {
        Shell("cd " + dir_.string() + " && LD_DEBUG=files " KURVIX_RENDER " " + args +
              " >/dev/null 2>" + File("loader"));
        std::ifstream in(File("loader"));
        const std::string log{std::istreambuf_iterator<char>(in), {}};
        return log.find("libcairo") != std::string::npos ||
               log.find("libpango") != std::string::npos ||
               log.find("libfontconfig") != std::string::npos;
    };
    EXPECT_FALSE(loaded("--figure line --png frame.png --svg frame.svg"));
    std::ofstream(File("batch.txt")) << "--figure line --png frame.png\n";
    EXPECT_FALSE(loaded("--batch - <batch.txt"));
    EXPECT_TRUE(loaded("--figure line --style worksheet --png sheet.png"));
}

}  // namespace
}  // namespace kurvix
