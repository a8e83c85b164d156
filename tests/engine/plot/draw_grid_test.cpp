#include <gtest/gtest.h>

#include <algorithm>

#include "engine/canvas/raster_canvas.h"
#include "tests/engine/plot/plot_fixture.h"

namespace kurvix::testing {
namespace {

using GridTest = PlotTest;

TEST_F(GridTest, Frame393By353DrawsFillAxesThenGridPairsOutwards) {
    plot.DrawGrid();
    const std::vector<std::string> expected = {
        "Brush clBtnFace", "FillRect 1 1 392 352", "MoveTo 196 0",   "LineTo 196 353",
        "MoveTo 0 176",    "LineTo 393 176",       "Pen clGray",     "MoveTo 156 1",
        "LineTo 156 353",  "MoveTo 236 1",         "LineTo 236 353", "MoveTo 116 1",
        "LineTo 116 353",  "MoveTo 276 1",         "LineTo 276 353", "MoveTo 76 1",
        "LineTo 76 353",   "MoveTo 316 1",         "LineTo 316 353", "MoveTo 36 1",
        "LineTo 36 353",   "MoveTo 356 1",         "LineTo 356 353", "MoveTo 0 136",
        "LineTo 392 136",  "MoveTo 0 216",         "LineTo 392 216", "MoveTo 0 96",
        "LineTo 392 96",   "MoveTo 0 256",         "LineTo 392 256", "MoveTo 0 56",
        "LineTo 392 56",   "MoveTo 0 296",         "LineTo 392 296", "MoveTo 0 16",
        "LineTo 392 16",   "MoveTo 0 336",         "LineTo 392 336", "Pen clBlack",
    };
    EXPECT_EQ(canvas.Calls(), expected);
}

// Pairs of vertical lines for a frame width: the first pair is drawn even when it falls outside.
struct PairCase {
    std::int32_t width;
    std::vector<Coord> columns;  // left line of each pair, outwards

    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << "width " << c.width; }
};

class GridPairs : public PlotTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(GridPairs, VerticalPairsFollowHalfWidth) {
    windows.frame = {0, 0, GetParam().width, 50};
    plot.DrawGrid();
    std::vector<Coord> lefts;
    bool gray = false;
    for (const std::string& call : canvas.Calls()) {
        if (call == "Pen clGray") gray = true;
        long long x = 0, y = 0;
        // Vertical grid lines start on row Top + 1; the left one of each pair comes first.
        if (gray && std::sscanf(call.c_str(), "MoveTo %lld %lld", &x, &y) == 2 && y == 1 &&
            x < GetParam().width / 2)
            lefts.push_back(x);
    }
    EXPECT_EQ(lefts, GetParam().columns);
}

INSTANTIATE_TEST_SUITE_P(Widths, GridPairs,
                         ::testing::Values(PairCase{50, {-15}}, PairCase{160, {40, 0}},
                                           PairCase{199, {59, 19}}, PairCase{200, {60, 20}},
                                           PairCase{240, {80, 40, 0}}, PairCase{1, {-40}}));

TEST_F(GridTest, SmallFrameDrawsOnePairEachWayOutsideIt) {
    windows.frame = {0, 0, 50, 50};
    plot.DrawGrid();
    const auto& calls = canvas.Calls();
    const auto has = [&](const char* call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(has("MoveTo -15 1") && has("MoveTo 65 1"));
    EXPECT_TRUE(has("MoveTo 0 -15") && has("MoveTo 0 65"));
    EXPECT_EQ(calls.back(), "Pen clBlack");
}

TEST_F(GridTest, PixelsShowGreyCrossingsBlackAxesAndRimMarks) {
    RasterCanvas raster(393, 353);
    Plot rasterPlot(raster, windows, windows, windows);
    raster.DrawLoweredBevel({0, 0, 393, 353});
    rasterPlot.DrawGrid();

    const std::uint32_t gray = 0xFF808080, black = 0xFF000000, face = 0xFFF0F0F0;
    EXPECT_EQ(raster.Pixel(156, 176), gray);  // grid over the horizontal axis
    EXPECT_EQ(raster.Pixel(196, 136), gray);  // grid over the vertical axis
    EXPECT_EQ(raster.Pixel(196, 100), black);
    EXPECT_EQ(raster.Pixel(100, 176), black);
    EXPECT_EQ(raster.Pixel(150, 150), face);
    // Axes reach the rim on all four sides; vertical grid lines mark the bottom rim row only,
    // horizontal ones the left rim column only.
    EXPECT_EQ(raster.Pixel(196, 0), black);
    EXPECT_EQ(raster.Pixel(196, 352), black);
    EXPECT_EQ(raster.Pixel(0, 176), black);
    EXPECT_EQ(raster.Pixel(392, 176), black);
    EXPECT_EQ(raster.Pixel(156, 352), gray);
    EXPECT_NE(raster.Pixel(156, 0), gray);
    EXPECT_EQ(raster.Pixel(0, 136), gray);
    EXPECT_NE(raster.Pixel(392, 136), gray);
}

}  // namespace
}  // namespace kurvix::testing
