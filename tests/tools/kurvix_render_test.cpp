// kurvix-render as a process: its command line, what it prints and the picture it writes.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;
};

std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Outcome Render(const std::vector<std::string>& args) {
    std::string command = KURVIX_RENDER;
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " 2>/dev/null";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            outcome.lines.push_back(line);
            line.clear();
        } else {
            line += char(c);
        }
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// The RGB pixels of a PNG file.
struct Picture {
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> rgb;
    std::uint32_t At(int x, int y) const {
        const png_byte* p = &rgb[(std::size_t(y) * width + x) * 3];
        return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
};

Picture ReadPng(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
        picture.width = image.width;
        picture.height = image.height;
    }
    png_image_free(&image);
    return picture;
}

TEST(Picture, ExampleParabolaShowsGreyGridBlackAxesAndBlackCurve) {
    const std::string path = ::testing::TempDir() + "kurvix_render_parabola.png";
    const Outcome outcome = Render({"--figure", "parabola", "--field", "1", "--field", "-3",
                                    "--field", "2", "--repaint", "--png", path});
    ASSERT_EQ(outcome.status, 0);
    const Picture picture = ReadPng(path);
    std::remove(path.c_str());
    ASSERT_EQ(picture.width, 393u);
    ASSERT_EQ(picture.height, 353u);

    const int cx = 196, cy = 176;
    EXPECT_EQ(picture.At(cx + 40, 20), 0x808080u) << "grid column";
    EXPECT_EQ(picture.At(20, cy + 40), 0x808080u) << "grid row";
    EXPECT_EQ(picture.At(cx, 300), 0x000000u) << "vertical axis";
    EXPECT_EQ(picture.At(300, cy), 0x000000u) << "horizontal axis";
    EXPECT_EQ(picture.At(cx + 60, cy + 10), 0x000000u) << "vertex of the parabola";
    EXPECT_EQ(picture.At(cx, cy - 80), 0x000000u) << "the curve crosses x = 0 at y = 2";
    EXPECT_EQ(picture.At(cx + 20, cy + 20), 0xF0F0F0u) << "background";
    EXPECT_EQ(picture.At(0, 0), 0xA0A0A0u) << "outline after the repaint";
}

}  // namespace
