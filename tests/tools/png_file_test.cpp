// The PNG file holds exactly the canvas's pixels, whatever the number of colours.

#include "tools/png_file.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "scene/render_scene.h"
#include "tests/support/png_pixels.h"
#include "tools/output_file.h"

namespace kurvix {
namespace {

using Decoded = test::PngPixels;

// The canvas keeps its rows one after another without gaps, so width times height words from
// Pixels() are the whole picture, top to bottom.
std::vector<std::uint32_t> CanvasPixels(const RasterCanvas& canvas) {
    const std::uint32_t* p = canvas.Pixels();
    return {p, p + std::size_t(canvas.Width()) * canvas.Height()};
}

// The checks here are EXPECTs, so a failed step is recorded and the caller still gets whatever was
// decoded.
Decoded WriteAndRead(const RasterCanvas& canvas, const PngEncoding& encoding = {}) {
    // Tests run in parallel processes: each writes a file of its own.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test holds a slash, as in "DecodesToTheCanvasPixels/Ellipse",
    // which would name a folder in the path.
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path =
        ::testing::TempDir() + "png_file_test_" + std::to_string(getpid()) + "_" + name + ".png";
    OutputFile file;
    std::string error;
    EXPECT_TRUE(file.Open(path, error)) << error;
    std::string bytes;
    // A nonzero result is an error number; given to Fail, it makes Commit return false with the
    // reason instead of putting a broken picture in place.
    if (const int failure = EncodePng(canvas, bytes, encoding))
        file.Fail(failure);
    else
        file.Write(bytes);
    EXPECT_TRUE(file.Commit(error)) << error;
    Decoded decoded = test::ReadPngPixels(path);
    std::remove(path.c_str());
    return decoded;
}

struct SceneCase {
    const char* name;
    EntryWindow window;
    std::vector<std::string> fields;
    int width, height;
    bool repaint;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }
};

class PngOfScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(PngOfScene, DecodesToTheCanvasPixels) {
    const SceneCase& c = GetParam();
    RenderOptions options;
    options.window = c.window;
    options.fields = c.fields;
    options.width = c.width;
    options.height = c.height;
    options.repaint = c.repaint;
    // The pixels are taken from Raster() below; the test itself reads no file of this name.
    options.pngPath = "unused";
    RenderScene scene(options, [](std::string_view) {});
    scene.Run();
    ASSERT_NE(scene.Raster(), nullptr);
    // Both settings encode the same raster and must give a palette picture with the same pixels.
    for (const bool pack : {true, false}) {
        const Decoded decoded = WriteAndRead(*scene.Raster(), PngEncoding{.pack = pack});
        ASSERT_EQ(decoded.width, png_uint_32(c.width));
        ASSERT_EQ(decoded.height, png_uint_32(c.height));
        EXPECT_EQ(decoded.colourType, PNG_COLOR_TYPE_PALETTE);
        EXPECT_TRUE(decoded.pixels == CanvasPixels(*scene.Raster())) << "pack " << pack;
    }
}

// At 13 pixels a row, no depth below 8 bits ends on a byte boundary: 1 bit each leaves 3 bits of
// the second byte unused.
INSTANTIATE_TEST_SUITE_P(
    Scenes, PngOfScene,
    ::testing::Values(
        SceneCase{"ExampleParabola", EntryWindow::Parabel, {"1", "-3", "2"}, 393, 353, false},
        SceneCase{
            "ExampleParabolaRepainted", EntryWindow::Parabel, {"1", "-3", "2"}, 393, 353, true},
        SceneCase{"SteepParabolaFullHd", EntryWindow::Parabel, {"100", "0", "0"}, 1920, 1080, true},
        SceneCase{"Ellipse", EntryWindow::Ellipse, {"3", "2"}, 301, 257, false},
        SceneCase{"FailedDraw", EntryWindow::Parabel, {"0", "1"}, 200, 100, false},
        SceneCase{"OnePixel", EntryWindow::Line, {"1", "1"}, 1, 1, true},
        SceneCase{"OddWidthsPackAcrossBytes", EntryWindow::Line, {"0.5", "-1"}, 13, 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The canvas's own drawing has at most seven colours; a picture may hold any, and each number
// of colours has its own bit depth.
TEST(PngColours, AnyNumberOfColoursKeepsEveryPixel) {
    // The counts sit around the limits of 2, 4, 16 and 256 colours for 1, 2, 4 and 8 bits; 257 no
    // longer fits a palette.
    const struct {
        int colours;
        int colourType;
        int bitDepth;
    } cases[] = {{1, PNG_COLOR_TYPE_PALETTE, 1},  {2, PNG_COLOR_TYPE_PALETTE, 1},
                 {3, PNG_COLOR_TYPE_PALETTE, 2},  {5, PNG_COLOR_TYPE_PALETTE, 4},
                 {17, PNG_COLOR_TYPE_PALETTE, 8}, {256, PNG_COLOR_TYPE_PALETTE, 8},
                 {257, PNG_COLOR_TYPE_RGB, 8},    {1000, PNG_COLOR_TYPE_RGB, 8}};
    for (const auto& c : cases) {
        // 37 * 29 is 1073 pixels, enough for even the 1000 colours to all appear.
        RasterCanvas canvas(37, 29);
        std::uint32_t* p = canvas.Pixels();
        // 7919 is prime and larger than each count, so the remainders run through every value
        // before repeating. The multiplier is odd, so different remainders stay different in the
        // low 24 bits even where the product runs past them, and the OR keeps alpha at FF. With 5
        // colours, pixel 1 has remainder 4 and becomes 0xFF04080C.
        for (int i = 0; i < 37 * 29; ++i)
            p[i] = 0xFF000000u | std::uint32_t((i * 7919) % c.colours) * 0x010203u;
        const Decoded decoded = WriteAndRead(canvas);
        EXPECT_EQ(decoded.colourType, c.colourType) << c.colours << " colours";
        EXPECT_EQ(decoded.bitDepth, c.bitDepth) << c.colours << " colours";
        EXPECT_TRUE(decoded.pixels == CanvasPixels(canvas)) << c.colours << " colours";
    }
}

}  // namespace
}  // namespace kurvix
