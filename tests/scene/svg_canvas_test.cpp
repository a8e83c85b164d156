// The SVG picture is the PNG picture as vector graphics: rasterised at 1:1 it matches the raster
// canvas pixel for pixel, except for the anti-aliasing along the traced curve.

#include "scene/svg_canvas.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "scene/render_scene.h"
#include "tests/support/png_pixels.h"

namespace kurvix {
namespace {

// Asks the shell, whose `command -v` exits with 0 when the name can be run. The name goes into the
// command unquoted, so it has to be a single plain word.
bool HaveTool(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// The SVG checks need rsvg-convert and python3; the test command's check script installs them
// and sets KURVIX_SVG_TOOLS_REQUIRED, so that there a missing tool fails instead of skipping.
#define REQUIRE_TOOL(name)                                                \
    do {                                                                  \
        if (!HaveTool(name)) {                                            \
            if (std::getenv("KURVIX_SVG_TOOLS_REQUIRED")) FAIL() << name; \
            GTEST_SKIP() << name << " is not installed";                  \
        }                                                                 \
    } while (0)

// One scene to draw on both canvases. Where hasCurve is false, a single differing pixel fails the
// test.
struct SvgCase {
    const char* name;
    EntryWindow window;
    std::vector<std::string> fields;
    int width, height;
    bool repaint;
    bool hasCurve;  // where anti-aliasing may differ

    friend void PrintTo(const SvgCase& c, std::ostream* os) { *os << c.name; }
};

class SvgPicture : public ::testing::TestWithParam<SvgCase> {
  protected:
    // The process id and the case name keep test processes running side by side from overwriting
    // each other's files. The path is put into shell commands unquoted, so a case name must not
    // contain blanks.
    std::string Temp(const char* suffix) const {
        return ::testing::TempDir() + "svg_canvas_test_" + std::to_string(getpid()) + "_" +
               GetParam().name + suffix;
    }
};

TEST_P(SvgPicture, RasterisedMatchesTheRasterCanvas) {
    // The macro has to stand in the test body itself, because FAIL and GTEST_SKIP return only from
    // the function they are written in.
    REQUIRE_TOOL("rsvg-convert");
    REQUIRE_TOOL("python3");
    const SvgCase& c = GetParam();
    RenderOptions options;
    options.window = c.window;
    options.fields = c.fields;
    options.width = c.width;
    options.height = c.height;
    options.repaint = c.repaint;
    // Both pictures are asked for, so that one run of the scene feeds the raster and the vector
    // canvas with the same drawing. Both pointers are checked before use.
    options.pngPath = "unused";
    options.svgPath = "unused";
    RenderScene scene(options, [](std::string_view) {});
    scene.Run();
    ASSERT_NE(scene.Vector(), nullptr);
    const std::string document = scene.Vector()->Document();

    const std::string svg = Temp(".svg"), png = Temp(".png");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tools below open it.
    std::ofstream(svg) << document;
    // Well-formed XML whose root is an svg element with the frame as its viewBox.
    const std::string check =
        "python3 -c \"import sys, xml.dom.minidom as m; r = m.parse(sys.argv[1]).documentElement;"
        " sys.exit(0 if r.tagName == 'svg' and r.getAttribute('viewBox') == sys.argv[2] else "
        "1)\" " +
        svg + " '0 0 " + std::to_string(c.width) + " " + std::to_string(c.height) + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << document.substr(0, 300);
    // An ASSERT, unlike the XML check before it, because without the converted picture there are
    // no pixels to compare.
    ASSERT_EQ(std::system(("rsvg-convert -o " + png + " " + svg).c_str()), 0);
    const test::PngPixels picture = test::ReadPngPixels(png);
    const std::vector<std::uint32_t>& vector = picture.pixels;
    std::remove(svg.c_str());
    std::remove(png.c_str());
    // The sizes have to match before the loops, which index the decoded pixels by the width and
    // height of the case.
    ASSERT_EQ(picture.width, std::uint32_t(c.width));
    ASSERT_EQ(picture.height, std::uint32_t(c.height));

    ASSERT_NE(scene.Raster(), nullptr);
    const RasterCanvas& raster = *scene.Raster();
    // Looks for the colour in the 3 by 3 block around a pixel. The bounds test keeps the lookup
    // inside the frame for pixels on its edge.
    const auto near = [&](int x, int y, std::uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px >= 0 && py >= 0 && px < c.width && py < c.height &&
                    raster.Pixel(px, py) == colour)
                    return true;
            }
        return false;
    };
    std::size_t differing = 0;
    int largest = 0;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const std::uint32_t a = raster.Pixel(x, y), b = vector[std::size_t(y) * c.width + x];
            if (a == b) continue;
            ++differing;
            // Compares the three low bytes one at a time and leaves out the top one. The casts to
            // int come before the subtraction, since unsigned values would wrap whenever b is the
            // larger.
            for (int shift : {0, 8, 16})
                largest =
                    std::max(largest, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
            // Anti-aliasing only ever shades pixels next to the curve's own.
            ASSERT_TRUE(c.hasCurve && near(x, y, 0xFF000000u))
                << "pixel " << x << "," << y << " is " << std::hex << b << " instead of " << a;
        }
    }
    const double share = double(differing) / (double(c.width) * c.height);
    // Both figures go into the test report, but only the share has a limit. How far a single
    // pixel's colour may be off is left open.
    RecordProperty("differing_share", std::to_string(share));
    RecordProperty("largest_difference", largest);
    std::printf("%s: %zu differing pixels (%.3f%%), largest colour difference %d\n", c.name,
                differing, share * 100, largest);
    // At 393 by 353 there are 138729 pixels, so up to 2774 may differ. In the 3 by 2 frame one
    // pixel is already a sixth of the picture, so that case has to match exactly.
    EXPECT_LE(share, 0.02);
}

// FailedDrawAsItStands has a = 0, for which the curve is traced before the root calculation
// throws, so it counts as having a curve. RefusedThenRepainted has a zero denominator in its third
// field and draws none.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SvgPicture,
    ::testing::Values(
        SvgCase{"ExampleParabola", EntryWindow::Parabel, {"1", "-3", "2"}, 393, 353, false, true},
        SvgCase{"ExampleParabolaRepainted",
                EntryWindow::Parabel,
                {"1", "-3", "2"},
                393,
                353,
                true,
                true},
        SvgCase{
            "SteepParabolaFullHd", EntryWindow::Parabel, {"100", "0", "0"}, 1920, 1080, true, true},
        SvgCase{"SteepLine", EntryWindow::Line, {"1000000", "0"}, 640, 480, true, true},
        SvgCase{"FarAwayLine", EntryWindow::Line, {"-1e30", "1"}, 200, 150, false, true},
        SvgCase{"Ellipse", EntryWindow::Ellipse, {"3", "2"}, 393, 353, true, false},
        SvgCase{"HugeEllipse", EntryWindow::Ellipse, {"1000000", "7"}, 393, 353, false, false},
        SvgCase{"FailedDrawAsItStands", EntryWindow::Parabel, {"0", "1"}, 393, 353, false, true},
        SvgCase{
            "RefusedThenRepainted", EntryWindow::FracLine, {"1", "1", "0"}, 160, 120, true, false},
        SvgCase{"TinyFrame", EntryWindow::Parabel, {"1", "-3", "2"}, 3, 2, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Small: one path for each colour and kind in drawing order, however large the frame.
TEST(SvgDocument, OnePathPerColourAndKind) {
    RenderOptions options;
    options.fields = {"1", "-3", "2"};
    // A frame of 12 million pixels makes the size limit below meaningful: output that grew with
    // the number of pixels would be far beyond 20000 bytes.
    options.width = 4000;
    options.height = 3000;
    options.repaint = true;
    options.svgPath = "unused";
    RenderScene scene(options, [](std::string_view) {});
    scene.Run();
    ASSERT_NE(scene.Vector(), nullptr);
    const std::string document = scene.Vector()->Document();
    std::vector<std::string> paths;
    // Cuts each path off before its " d=" attribute, which leaves the colour and kind without the
    // geometry.
    for (std::size_t at = document.find("<path"); at != std::string::npos;
         at = document.find("<path", at + 1))
        paths.push_back(document.substr(at, document.find(" d=", at) - at));
    // Shadow and highlight of the outline, the fill, the axes, the grid, the curve.
    EXPECT_EQ(paths.size(), 6u) << document.substr(0, 2000);
    // Neighbours with equal attributes would mean that a run of one colour and kind was split in
    // two. The same attributes may still return later in the drawing order.
    for (std::size_t i = 1; i < paths.size(); ++i) EXPECT_NE(paths[i], paths[i - 1]);
    EXPECT_LT(document.size(), 20000u);
    // crispEdges asks the renderer to favour sharp edges over smoothing, which the pixel
    // comparison above depends on for the straight lines.
    EXPECT_NE(document.find("shape-rendering=\"crispEdges\""), std::string::npos);
}

}  // namespace
}  // namespace kurvix
