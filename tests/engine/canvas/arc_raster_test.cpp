#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

#include "engine/canvas/raster_canvas.h"
#include "tests/engine/canvas/pixel_set.h"
#include "tests/engine/canvas/reference_wide.h"

namespace kurvix {
namespace {

using namespace pixels;

struct Box {
    Coord x1, y1, x2, y2;
};

void PrintTo(const Box& b, std::ostream* os) {
    *os << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

// Distance, along the column or the row, from a pixel centre to the true curve: the smaller one.
double DistanceToCurve(const Box& b, Coord x, Coord y) {
    const long double cx = (b.x1 + b.x2) / 2.0L, cy = (b.y1 + b.y2) / 2.0L;
    const long double a = std::abs(b.x2 - b.x1) / 2.0L, h = std::abs(b.y2 - b.y1) / 2.0L;
    long double best = 1e30L;
    const long double u = (x - cx) / a, v = (y - cy) / h;
    if (std::abs(u) <= 1)
        best = std::min(best, std::abs(std::abs(y - cy) - h * std::sqrt(1 - u * u)));
    if (std::abs(v) <= 1)
        best = std::min(best, std::abs(std::abs(x - cx) - a * std::sqrt(1 - v * v)));
    return double(best);
}

// Does the set form one 8-connected piece?
bool EightConnected(const PixelSet& set) {
    if (set.empty()) return true;
    PixelSet seen{*set.begin()};
    std::vector<Pixel> todo{*set.begin()};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (Coord dy = -1; dy <= 1; ++dy)
            for (Coord dx = -1; dx <= 1; ++dx)
                if (set.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
                    todo.push_back({x + dx, y + dy});
    }
    return seen.size() == set.size();
}

// Unlit pixels 4-connected to the buffer's corner: if the outline is closed, none of them lies
// strictly inside the ellipse.
PixelSet ReachableFromCorner(const RasterCanvas& canvas) {
    PixelSet seen{{0, 0}};
    std::vector<Pixel> todo{{0, 0}};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (const auto& [dx, dy] : {Pixel{1, 0}, Pixel{-1, 0}, Pixel{0, 1}, Pixel{0, -1}}) {
            const Coord nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= canvas.Width() || ny >= canvas.Height()) continue;
            if (canvas.Pixel(int(nx), int(ny)) == kBlack) continue;
            if (seen.insert({nx, ny}).second) todo.push_back({nx, ny});
        }
    }
    return seen;
}

RasterCanvas DrawArc(int width, int height, const Box& b, Coord x3 = 400, Coord y3 = 400,
                     Coord x4 = 400, Coord y4 = 400, const Rect* clip = nullptr) {
    RasterCanvas canvas(width, height);
    if (clip) canvas.SetClip(*clip);
    canvas.Arc(b.x1, b.y1, b.x2, b.y2, x3, y3, x4, y4);
    return canvas;
}

TEST(RasterArc, CircleOfRadius40SpansItsBoxAndIsSymmetric) {
    const Box box{157, 136, 237, 216};
    const RasterCanvas canvas = DrawArc(393, 353, box);
    const PixelSet lit = PixelsOf(canvas);
    ASSERT_FALSE(lit.empty());
    Coord left = 1000, right = -1000, top = 1000, bottom = -1000;
    for (const auto& [x, y] : lit) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        EXPECT_TRUE(lit.count({2 * 197 - x, y}) && lit.count({x, 2 * 176 - y}) &&
                    lit.count({197 + (y - 176), 176 + (x - 197)}))
            << "mirror images of " << x << ", " << y;
        const double r = std::hypot(double(x - 197), double(y - 176));
        EXPECT_NEAR(r, 40.0, 0.75) << x << ", " << y;
    }
    EXPECT_EQ(left, 157);
    EXPECT_EQ(right, 237);
    EXPECT_EQ(top, 136);
    EXPECT_EQ(bottom, 216);
    EXPECT_TRUE(lit.count({157, 176}) && lit.count({237, 176}) && lit.count({197, 136}) &&
                lit.count({197, 216}));
    EXPECT_EQ(canvas.PixelCount(), lit.size());
}

// Closed, 8-connected, each pixel next to the curve and written once, for boxes of every shape:
// half-pixel centres, slivers, flat and tall ones.
class ArcOutlines : public ::testing::TestWithParam<Box> {};

TEST_P(ArcOutlines, AreClosedConnectedAndHugTheCurve) {
    const Box& box = GetParam();
    const RasterCanvas canvas = DrawArc(260, 200, box);
    const PixelSet lit = PixelsOf(canvas);
    EXPECT_EQ(canvas.PixelCount(), lit.size());
    EXPECT_TRUE(EightConnected(lit));
    for (const auto& [x, y] : lit) {
        EXPECT_LE(DistanceToCurve(box, x, y), 0.5 + 1e-9) << x << ", " << y;
        EXPECT_TRUE(lit.count({box.x1 + box.x2 - x, y}) && lit.count({x, box.y1 + box.y2 - y}))
            << "mirror images of " << x << ", " << y;
    }
    // No unlit pixel strictly inside the ellipse can be reached from outside.
    const Box b = box;
    for (const auto& [x, y] : ReachableFromCorner(canvas)) {
        const double u = (x - (b.x1 + b.x2) / 2.0) / (std::abs(b.x2 - b.x1) / 2.0);
        const double v = (y - (b.y1 + b.y2) / 2.0) / (std::abs(b.y2 - b.y1) / 2.0);
        ASSERT_GE(u * u + v * v, 1.0 - 1e-12) << "leak at " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, ArcOutlines,
                         ::testing::Values(Box{20, 20, 120, 120}, Box{20, 20, 121, 120},
                                           Box{20, 20, 121, 121}, Box{10, 90, 250, 93},
                                           Box{10, 90, 250, 91}, Box{100, 5, 102, 195},
                                           Box{100, 5, 101, 195}, Box{30, 40, 230, 160},
                                           Box{120, 90, 123, 94}, Box{237, 180, 17, 10}));

TEST(RasterArc, CornerOrderDoesNotMatterAndAFlatBoxDrawsNothing) {
    const PixelSet reference = PixelsOf(DrawArc(120, 100, {10, 20, 90, 75}));
    for (const Box& b : {Box{90, 20, 10, 75}, Box{10, 75, 90, 20}, Box{90, 75, 10, 20}})
        EXPECT_EQ(PixelsOf(DrawArc(120, 100, b)), reference);
    for (const Box& b : {Box{10, 20, 10, 75}, Box{10, 40, 90, 40}, Box{5, 5, 5, 5}}) {
        const RasterCanvas canvas = DrawArc(120, 100, b);
        EXPECT_EQ(canvas.PixelCount(), 0u);
    }
}

TEST(RasterArc, ClippingKeepsExactlyThePixelsInsideTheClip) {
    const Box box{-40, 15, 170, 140};
    const PixelSet whole = PixelsOf(DrawArc(160, 120, box));
    for (const Rect& clip :
         {Rect{0, 0, 60, 50}, Rect{100, 30, 160, 120}, Rect{-10, 60, 500, 61}, Rect{3, 3, 3, 90}}) {
        const RasterCanvas canvas = DrawArc(160, 120, box, 400, 400, 400, 400, &clip);
        const PixelSet expected = Within(whole, clip);
        EXPECT_EQ(PixelsOf(canvas), expected);
        EXPECT_EQ(canvas.PixelCount(), expected.size());
    }
}

// Boxes of odd and even sizes, partly off the buffer, under clips that cut between a column or
// a row and its mirror image: each pixel of the outline is drawn once where the clip lets it.
TEST(RasterArc, RandomClipsKeepExactlyTheirPartOfTheOutline) {
    std::mt19937 random(40);
    const auto uniform = [&](Coord lo, Coord hi) {
        return std::uniform_int_distribution<Coord>(lo, hi)(random);
    };
    for (int trial = 0; trial < 60; ++trial) {
        const Box box{uniform(-60, 90), uniform(-40, 60), uniform(100, 230), uniform(70, 170)};
        const PixelSet whole = PixelsOf(DrawArc(160, 120, box));
        const Rect clip{uniform(-5, 120), uniform(-5, 90), uniform(20, 165), uniform(10, 125)};
        const RasterCanvas canvas = DrawArc(160, 120, box, 400, 400, 400, 400, &clip);
        const PixelSet expected = Within(whole, clip);
        ASSERT_EQ(PixelsOf(canvas), expected) << trial;
        ASSERT_EQ(canvas.PixelCount(), expected.size()) << trial;
    }
}

// A circle 10^11 pixels across whose rim runs down column 100: only the rim is visited.
TEST(RasterArc, HugeCircleCostsOnlyItsVisibleRim) {
    constexpr Coord kRadius = 50'000'000'000;
    const Box box{100 - 2 * kRadius, 60 - kRadius, 100, 60 + kRadius};
    const RasterCanvas canvas = DrawArc(200, 120, box);
    PixelSet column;
    for (Coord y = 0; y < 120; ++y) column.insert({100, y});
    EXPECT_EQ(PixelsOf(canvas), column);
    EXPECT_EQ(canvas.PixelCount(), 120u);
}

// A rim crossing the buffer at a slant, centre far off its corner.
TEST(RasterArc, HugeSlantedRimIsConnectedAndOnTheCurve) {
    constexpr Coord kA = 60'000'000'000, kB = 40'000'000'000;
    // Centre placed so that the rim passes near (100, 60), where u = v = 1/sqrt(2).
    const Coord cx = 100 - Coord(kA / std::sqrt(2.0L)), cy = 60 + Coord(kB / std::sqrt(2.0L));
    const Box box{cx - kA, cy - kB, cx + kA, cy + kB};
    const RasterCanvas canvas = DrawArc(200, 120, box);
    const PixelSet lit = PixelsOf(canvas);
    EXPECT_GT(lit.size(), 100u);
    EXPECT_LT(lit.size(), 320u);
    EXPECT_EQ(canvas.PixelCount(), lit.size());
    EXPECT_TRUE(EightConnected(lit));
    for (const auto& [x, y] : lit) EXPECT_LE(DistanceToCurve(box, x, y), 0.5 + 1e-6);
}

TEST(RasterArc, PartialArcsRunCounterClockwiseBetweenTheRadials) {
    // Circle centred on (100, 80); up on the screen is the positive direction.
    const Box box{60, 40, 140, 120};
    const PixelSet whole = PixelsOf(DrawArc(200, 160, box));
    // From the radial to the right round to the radial upwards: the upper right quarter.
    const PixelSet quarter = PixelsOf(DrawArc(200, 160, box, 190, 80, 100, 0));
    // The rest of the turn, from up round to the right.
    const PixelSet rest = PixelsOf(DrawArc(200, 160, box, 100, 30, 1000, 80));
    ASSERT_FALSE(quarter.empty());
    // Both radials belong to both arcs.
    for (const Pixel& end : {Pixel{140, 80}, Pixel{100, 40}}) {
        EXPECT_TRUE(whole.count(end) && quarter.count(end) && rest.count(end))
            << end.first << ", " << end.second;
    }
    for (const auto& [x, y] : quarter) EXPECT_TRUE(x >= 100 && y <= 80) << x << ", " << y;
    for (const auto& [x, y] : whole) {
        if (x > 100 && y < 80) {
            EXPECT_TRUE(quarter.count({x, y})) << x << ", " << y;
        }
        EXPECT_TRUE(quarter.count({x, y}) || rest.count({x, y})) << x << ", " << y;
        // Only the pixels on the two radials belong to both.
        if (quarter.count({x, y}) && rest.count({x, y})) {
            EXPECT_TRUE(x == 100 || y == 80) << x << ", " << y;
        }
    }
    // Two points on the same radial mean the whole turn, like two equal points.
    EXPECT_EQ(PixelsOf(DrawArc(200, 160, box, 110, 90, 120, 100)), whole);
}

TEST(RasterArc, HalfPixelCentresAndRandomSweepsSplitTheOutlineExactly) {
    std::mt19937 random(7);
    std::uniform_int_distribution<Coord> coordinate(-50, 250);
    const Box box{31, 22, 170, 127};  // centre (100.5, 74.5)
    const PixelSet whole = PixelsOf(DrawArc(200, 150, box));
    for (int trial = 0; trial < 40; ++trial) {
        const Coord x3 = coordinate(random), y3 = coordinate(random);
        const Coord x4 = coordinate(random), y4 = coordinate(random);
        const PixelSet forward = PixelsOf(DrawArc(200, 150, box, x3, y3, x4, y4));
        const PixelSet backward = PixelsOf(DrawArc(200, 150, box, x4, y4, x3, y3));
        PixelSet both = forward;
        both.insert(backward.begin(), backward.end());
        EXPECT_EQ(both, whole) << x3 << " " << y3 << " " << x4 << " " << y4;
        // Apart from pixels on the two radials, the two arcs are disjoint.
        const auto collinear = [](Coord ax, Coord ay, Coord bx, Coord by) {
            return Wide(2 * ax - 201) * (149 - 2 * by) == Wide(149 - 2 * ay) * (2 * bx - 201);
        };
        if (collinear(x3, y3, x4, y4)) continue;  // possibly one radial: the whole turn
        for (const Pixel& p : forward) {
            if (!backward.count(p)) continue;
            EXPECT_TRUE(collinear(p.first, p.second, x3, y3) ||
                        collinear(p.first, p.second, x4, y4))
                << p.first << ", " << p.second;
        }
    }
}

}  // namespace
}  // namespace kurvix
