#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>

#include "engine/canvas/raster_canvas.h"
#include "tests/engine/canvas/pixel_set.h"
#include "tests/engine/canvas/reference_wide.h"

namespace kurvix {
namespace {

using namespace pixels;

// Step i of the line rule, straight from its definition.
Pixel RulePixel(Coord x0, Coord y0, Coord x1, Coord y1, Coord i) {
    const Coord dx = x1 - x0, dy = y1 - y0;
    const Coord n = std::max(std::abs(dx), std::abs(dy));
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const Coord dm = xMajor ? std::abs(dy) : std::abs(dx);
    const Coord minor = Coord((Wide(2) * i * dm + n) / (Wide(2) * n));
    const auto sign = [](Coord d) { return d > 0 ? 1 : d < 0 ? -1 : 0; };
    if (xMajor) return {x0 + sign(dx) * i, y0 + sign(dy) * minor};
    return {x0 + sign(dx) * minor, y0 + sign(dy) * i};
}

// Every step of the rule, kept where it falls inside `area`.
PixelSet ReferenceLine(Coord x0, Coord y0, Coord x1, Coord y1, const Rect& area) {
    PixelSet set;
    const Coord n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (Coord i = 0; i < n; ++i) {
        const Pixel p = RulePixel(x0, y0, x1, y1, i);
        if (Inside(area, p.first, p.second)) set.insert(p);
    }
    return set;
}

struct LineCase {
    const char* name;
    Coord x0, y0, x1, y1;
    PixelSet pixels;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ShortLines, LightTheRulesPixelsWithoutTheEndPixel) {
    const LineCase& c = GetParam();
    RasterCanvas canvas(20, 20);
    canvas.MoveTo(c.x0 + 10, c.y0 + 10);
    canvas.LineTo(c.x1 + 10, c.y1 + 10);
    PixelSet expected;
    for (const auto& [x, y] : c.pixels) expected.insert({x + 10, y + 10});
    EXPECT_EQ(PixelsOf(canvas), expected);
    EXPECT_EQ(canvas.PixelCount(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ShortLines,
    ::testing::Values(
        LineCase{"Right", 0, 0, 4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        LineCase{"Left", 4, 0, 0, 0, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        LineCase{"Down", 0, 0, 0, 3, {{0, 0}, {0, 1}, {0, 2}}},
        LineCase{"Up", 0, 0, 0, -3, {{0, 0}, {0, -1}, {0, -2}}},
        LineCase{"Diagonal", 0, 0, -3, 3, {{0, 0}, {-1, 1}, {-2, 2}}},
        LineCase{"Shallow", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        LineCase{"ShallowMirrored", 0, 0, -5, -2, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}}},
        LineCase{"Steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        LineCase{"SteepUpLeft", 0, 0, -2, -5, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}}},
        LineCase{"ZeroLength", 3, 3, 3, 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RasterLine, PolylineContinuesFromTheLastEndPoint) {
    RasterCanvas canvas(10, 10);
    canvas.MoveTo(1, 1);
    canvas.LineTo(4, 1);
    canvas.LineTo(4, 3);
    canvas.LineTo(4, 3);  // zero length: draws nothing, position unchanged
    canvas.MoveTo(8, 8);
    canvas.LineTo(8, 9);
    EXPECT_EQ(PixelsOf(canvas), (PixelSet{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {8, 8}}));
}

// Random lines through and around a clipped buffer: the clipped rasteriser must light exactly the
// steps of the rule that fall in the clip, and write nothing else.
TEST(RasterLine, ClippedLinesLightExactlyTheRulesPixelsInsideTheClip) {
    constexpr int kWidth = 96, kHeight = 72;
    std::mt19937_64 random(20240611);
    const auto uniform = [&](Coord lo, Coord hi) {
        return std::uniform_int_distribution<Coord>(lo, hi)(random);
    };
    // End points near the buffer, well outside it on every side, or far out.
    const auto coordinate = [&](Coord size) {
        switch (uniform(0, 3)) {
            case 0:
                return uniform(-3, size + 3);
            case 1:
                return uniform(-4 * size, 5 * size);
            case 2:
                return uniform(-20000, 20000);
            default:
                return uniform(0, 1) ? uniform(-3, 0) - size * 40 : size * 41 + uniform(0, 3);
        }
    };
    for (int trial = 0; trial < 4000; ++trial) {
        RasterCanvas canvas(kWidth, kHeight);
        Rect clip{0, 0, kWidth, kHeight};
        if (trial % 2) {
            clip = {uniform(-5, kWidth / 2), uniform(-5, kHeight / 2),
                    uniform(kWidth / 2, kWidth + 5), uniform(kHeight / 2, kHeight + 5)};
            canvas.SetClip(clip);
        }
        const Coord x0 = coordinate(kWidth), y0 = coordinate(kHeight);
        const Coord x1 = coordinate(kWidth), y1 = coordinate(kHeight);
        canvas.MoveTo(x0, y0);
        canvas.LineTo(x1, y1);
        const Rect visible{std::max<Coord>(clip.Left, 0), std::max<Coord>(clip.Top, 0),
                           std::min<Coord>(clip.Right, kWidth),
                           std::min<Coord>(clip.Bottom, kHeight)};
        const PixelSet expected = ReferenceLine(x0, y0, x1, y1, visible);
        ASSERT_EQ(PixelsOf(canvas), expected)
            << "line (" << x0 << ", " << y0 << ") - (" << x1 << ", " << y1 << ")";
        ASSERT_EQ(canvas.PixelCount(), expected.size());
    }
}

// Lines whose ends lie far off the buffer cost only the pixels they show, and those pixels are
// the rule's, evaluated at the steps that reach the buffer.
struct FarLineCase {
    const char* name;
    Coord x0, y0, x1, y1;
    bool steep;  // the visible steps are the rows (else the columns) of the buffer
};

void PrintTo(const FarLineCase& c, std::ostream* os) {
    *os << c.name;
}

class FarLines : public ::testing::TestWithParam<FarLineCase> {};

TEST_P(FarLines, CostOnlyWhatTheyShow) {
    const FarLineCase& c = GetParam();
    constexpr int kWidth = 200, kHeight = 100;
    RasterCanvas canvas(kWidth, kHeight);
    canvas.MoveTo(c.x0, c.y0);
    canvas.LineTo(c.x1, c.y1);
    PixelSet expected;
    const int visibleSteps = c.steep ? kHeight : kWidth;
    for (Coord k = 0; k < visibleSteps; ++k) {
        // Step at which the major coordinate reaches k.
        const Coord start = c.steep ? c.y0 : c.x0, end = c.steep ? c.y1 : c.x1;
        const Coord i = end > start ? k - start : start - k;
        const Pixel p = RulePixel(c.x0, c.y0, c.x1, c.y1, i);
        if (Inside({0, 0, kWidth, kHeight}, p.first, p.second)) expected.insert(p);
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(PixelsOf(canvas), expected);
    EXPECT_EQ(canvas.PixelCount(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FarLines,
    ::testing::Values(
        FarLineCase{"BillionEachWay", -1'000'000'000, 50, 1'000'000'000, 70, false},
        FarLineCase{"BillionEachWayBackwards", 1'000'000'000, 70, -1'000'000'000, 50, false},
        FarLineCase{"SlopeMillion", 100 - 500'000, -500'000'000'000, 100 + 500'000, 500'000'000'000,
                    true},
        FarLineCase{"SlopeMillionUpwards", 100 + 500'000, 500'000'000'000, 100 - 500'000,
                    -500'000'000'000, true},
        FarLineCase{"AcrossTheCornerFromAfar", -(Coord{1} << 40), -(Coord{1} << 40) + 30,
                    Coord{1} << 40, (Coord{1} << 40) + 30, false},
        FarLineCase{"CurveVertexFarBelow", 90, 16000, 91, -2'000'000'000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines of 2^30 - 1 steps, the longest solved in 64 bits, and of 2^30, the shortest solved in
// 128, each reaching the buffer near its far end: there the start lies hundreds of millions of
// pixels away along both axes, and the clip's offsets are as large as such a line can have.
constexpr Coord kSteps128 = Coord{1} << 30;
constexpr Coord kGentle = 663'608'941;  // about 0.618 * 2^30: a new fraction at every step

INSTANTIATE_TEST_SUITE_P(
    AtTheSwitchTo128Bits, FarLines,
    ::testing::Values(
        FarLineCase{"NearDiagonalIn64Bits", 205 - (kSteps128 - 1), 150 - (kSteps128 - 2), 205, 150,
                    false},
        FarLineCase{"NearDiagonalIn128Bits", 205 - kSteps128, 150 - (kSteps128 - 1), 205, 150,
                    false},
        FarLineCase{"SteepIn64Bits", 250 - kGentle, 105 - (kSteps128 - 1), 250, 105, true},
        FarLineCase{"SteepIn128Bits", 250 - kGentle, 105 - kSteps128, 250, 105, true},
        FarLineCase{"UpLeftIn64Bits", -5 + (kSteps128 - 1), 30 + kGentle, -5, 30, false},
        FarLineCase{"UpLeftIn128Bits", -5 + kSteps128, 30 + kGentle, -5, 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RasterLine, LinesMissingTheClipWriteNothingEvenAtTheCoordinateLimits) {
    RasterCanvas canvas(50, 50);
    canvas.SetClip({10, 10, 20, 20});
    constexpr Coord kMax = INT64_MAX, kMin = INT64_MIN;
    const std::vector<std::vector<Coord>> lines = {
        {0, 0, 49, 9},
        {0, 25, 49, 25},
        {21, 0, 49, 30},
        {kMin, kMin, kMax, kMin},
        {kMin, 15, kMin + 5, kMax},
        {40, 0, 0, 40},
    };
    for (const auto& l : lines) {
        canvas.MoveTo(l[0], l[1]);
        canvas.LineTo(l[2], l[3]);
    }
    EXPECT_EQ(canvas.PixelCount(), 0u);
    EXPECT_TRUE(PixelsOf(canvas).empty());
    // The whole int64 range is accepted without overflow; this one crosses the clip.
    canvas.MoveTo(kMin, 15);
    canvas.LineTo(kMax, 15);
    EXPECT_EQ(PixelsOf(canvas).size(), 10u);
}

}  // namespace
}  // namespace kurvix
