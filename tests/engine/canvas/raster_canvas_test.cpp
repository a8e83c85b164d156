#include "engine/canvas/raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace kurvix {
namespace {

__extension__ typedef __int128 Wide;

using Pixel = std::pair<Coord, Coord>;  // (x, y)
using PixelSet = std::set<Pixel>;

constexpr std::uint32_t kBlack = 0xFF000000, kFace = 0xFFF0F0F0, kRed = 0xFFFF0000,
                        kShadow = 0xFFA0A0A0, kHighlight = 0xFFFFFFFF;

// The pixels of `canvas` that hold `value`.
PixelSet PixelsOf(const RasterCanvas& canvas, std::uint32_t value = kBlack) {
    PixelSet set;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) == value) set.insert({x, y});
    return set;
}

bool Inside(const Rect& r, Coord x, Coord y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

PixelSet Within(const PixelSet& set, const Rect& r) {
    PixelSet in;
    for (const auto& [x, y] : set)
        if (Inside(r, x, y)) in.insert({x, y});
    return in;
}

// ---------------------------------------------------------------------------------------------
// Lines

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

// ---------------------------------------------------------------------------------------------
// Fills, bevel, resize, colours

struct FillCase {
    const char* name;
    Rect rect;
    Rect clip;
    Rect filled;  // what must change
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillRects : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRects, SpareTheRightColumnAndBottomRowAndStayInTheClip) {
    const FillCase& c = GetParam();
    RasterCanvas canvas(30, 20);
    canvas.SetClip(c.clip);
    canvas.SetBrushColor(clRed);
    canvas.FillRect(c.rect);
    PixelSet expected;
    for (Coord y = c.filled.Top; y < c.filled.Bottom; ++y)
        for (Coord x = c.filled.Left; x < c.filled.Right; ++x) expected.insert({x, y});
    EXPECT_EQ(PixelsOf(canvas, kRed), expected);
    EXPECT_EQ(canvas.PixelCount(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Rects, FillRects,
    ::testing::Values(FillCase{"Inner", {2, 3, 7, 5}, {0, 0, 30, 20}, {2, 3, 7, 5}},
                      FillCase{"Whole", {0, 0, 30, 20}, {0, 0, 30, 20}, {0, 0, 30, 20}},
                      FillCase{"PastTheBuffer", {-5, -5, 1000, 3}, {0, 0, 30, 20}, {0, 0, 30, 3}},
                      FillCase{"Inverted", {7, 5, 2, 3}, {0, 0, 30, 20}, {}},
                      FillCase{"EmptyWidth", {4, 2, 4, 9}, {0, 0, 30, 20}, {}},
                      FillCase{"Clipped", {0, 0, 30, 20}, {5, 6, 8, 9}, {5, 6, 8, 9}},
                      FillCase{"ClipBeyondBuffer", {0, 0, 30, 20}, {25, -4, 60, 2}, {25, 0, 30, 2}},
                      FillCase{"InvertedClip", {0, 0, 30, 20}, {9, 9, 3, 3}, {}},
                      FillCase{"Huge",
                               {INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX},
                               {0, 0, 30, 20},
                               {0, 0, 30, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RasterCanvas, StartsInButtonFaceWithBlackPenAndButtonFaceBrush) {
    RasterCanvas canvas(8, 6);
    EXPECT_EQ(PixelsOf(canvas, kFace).size(), 48u);
    canvas.Resize(8, 6, clRed);  // nothing new: the kept pixels stay button-face
    canvas.SetClip({0, 0, 4, 6});
    canvas.Resize(9, 6, clRed);
    EXPECT_EQ(canvas.Pixel(8, 0), kRed);
    canvas.FillRect({0, 0, 9, 6});  // the resize also reset the clip
    EXPECT_EQ(PixelsOf(canvas, kFace).size(), 54u);
    canvas.MoveTo(0, 0);
    canvas.LineTo(3, 0);
    EXPECT_EQ(canvas.Pixel(2, 0), kBlack);
}

TEST(RasterCanvas, ResizeKeepsTheOverlapAndFillsTheRest) {
    RasterCanvas canvas(4, 3);
    canvas.SetPenColor(clRed);
    canvas.MoveTo(0, 2);
    canvas.LineTo(4, 2);  // bottom row red
    canvas.MoveTo(3, 0);
    canvas.LineTo(3, 2);  // right column red above it
    canvas.Resize(3, 5, clGray);
    EXPECT_EQ(canvas.Width(), 3);
    EXPECT_EQ(canvas.Height(), 5);
    EXPECT_EQ(PixelsOf(canvas, kRed), (PixelSet{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(PixelsOf(canvas, 0xFF808080),
              (PixelSet{{0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}}));
    EXPECT_EQ(PixelsOf(canvas, kFace).size(), 6u);
    canvas.Resize(0, 0);
    EXPECT_EQ(canvas.PixelCount(), 6u);
    canvas.FillRect({0, 0, 10, 10});
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 5);
    canvas.Arc(0, 0, 10, 10, 0, 0, 0, 0);
    EXPECT_EQ(canvas.PixelCount(), 6u);  // an empty buffer takes nothing
}

TEST(RasterCanvas, LoweredBevelOutlinesTheRimOnceWithItsCorners) {
    RasterCanvas canvas(10, 8);
    const Rect frame{2, 1, 8, 6};  // columns 2..7, rows 1..5
    canvas.DrawLoweredBevel(frame);
    EXPECT_EQ(canvas.PixelCount(), 2u * (6 + 5) - 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            std::uint32_t expected = kFace;
            if (Inside(frame, x, y)) {
                if (x == 7 && y == 1)
                    expected = kHighlight;  // top-right corner
                else if (x == 2 && y == 5)
                    expected = kShadow;  // bottom-left corner
                else if (y == 1 || x == 2)
                    expected = kShadow;  // top row, left column
                else if (y == 5 || x == 7)
                    expected = kHighlight;  // bottom row, right column
            }
            EXPECT_EQ(canvas.Pixel(x, y), expected) << x << ", " << y;
        }
    }

    RasterCanvas clipped(10, 8);
    clipped.SetClip({0, 0, 5, 8});
    clipped.DrawLoweredBevel(frame);
    EXPECT_EQ(PixelsOf(clipped, kShadow).size(), 3u + 4u);  // top row 2..4, left column 2..5
    EXPECT_EQ(PixelsOf(clipped, kHighlight), (PixelSet{{3, 5}, {4, 5}}));
}

// A large fill waits for what is drawn over it, and vertical lines over its rows wait with it.
// Reading the pixels after every call forces each one out at once; the picture and the count
// must come out the same either way.
TEST(RasterCanvas, WaitingFillsAndColumnsGiveThePictureOfImmediateDrawing) {
    std::mt19937_64 random(99);
    const auto uniform = [&](Coord lo, Coord hi) {
        return std::uniform_int_distribution<Coord>(lo, hi)(random);
    };
    const Color colours[] = {clRed, clGray, clBlack, clBtnShadow, clWindow};
    for (int trial = 0; trial < 60; ++trial) {
        RasterCanvas immediate(200, 150), waiting(200, 150);
        const auto both = [&](auto&& call) {
            call(immediate);
            immediate.Pixels();
            call(waiting);
        };
        // Long runs of vertical lines overflow the room for waiting columns now and then.
        const int steps = trial % 3 ? 80 : 700;
        Rect big{0, 0, 200, 150};
        for (int step = 0; step < steps; ++step) {
            const Coord x = uniform(-5, 205), y = uniform(-5, 155);
            const Coord x2 = uniform(-5, 205), y2 = uniform(-20, 170);
            const Color colour = colours[uniform(0, 4)];
            switch (uniform(0, 19)) {
                case 0: {
                    big = {uniform(-10, 60), uniform(-10, 40), uniform(120, 210),
                           uniform(100, 160)};
                    both([&](RasterCanvas& c) { c.FillRect(big); });
                    break;
                }
                case 1:  // the same fill again, as a repaint does
                    both([&](RasterCanvas& c) { c.FillRect(big); });
                    break;
                case 2:
                    both([&](RasterCanvas& c) { c.FillRect({x, y, x2, y2}); });
                    break;
                case 3:
                    both([&](RasterCanvas& c) { c.SetPenColor(colour); });
                    break;
                case 4:
                    both([&](RasterCanvas& c) { c.SetBrushColor(colour); });
                    break;
                case 5:
                    both([&](RasterCanvas& c) { c.Arc(x, y, x2, y2, 400, 400, 400, 400); });
                    break;
                case 6:
                    both([&](RasterCanvas& c) { c.DrawLoweredBevel({x, y, x2, y2}); });
                    break;
                case 7: {
                    const Rect clip{uniform(-5, 100), uniform(-5, 80), uniform(50, 205),
                                    uniform(40, 155)};
                    const bool reset = uniform(0, 2) == 0;
                    both([&](RasterCanvas& c) { reset ? c.ResetClip() : c.SetClip(clip); });
                    break;
                }
                case 8:
                    both([&](RasterCanvas& c) {
                        c.MoveTo(x, y);
                        c.LineTo(x2, y2);
                    });
                    break;
                case 9:
                    if (step % 5 == 0) {
                        const int w = int(uniform(150, 220)), h = int(uniform(110, 170));
                        both([&](RasterCanvas& c) { c.Resize(w, h, clGray); });
                    }
                    break;
                default:  // vertical lines, from a fresh point or on from the last one
                    both([&](RasterCanvas& c) {
                        if (step % 2) c.MoveTo(x, y);
                        c.LineTo(x, y2);
                    });
            }
        }
        ASSERT_EQ(waiting.Width(), immediate.Width());
        ASSERT_EQ(waiting.PixelCount(), immediate.PixelCount()) << "trial " << trial;
        const std::vector<std::uint32_t> picture(
            immediate.Pixels(), immediate.Pixels() + immediate.Width() * immediate.Height());
        const std::vector<std::uint32_t> drawn(
            waiting.Pixels(), waiting.Pixels() + waiting.Width() * waiting.Height());
        ASSERT_EQ(drawn, picture) << "trial " << trial;
    }
}

// ---------------------------------------------------------------------------------------------
// Arcs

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
