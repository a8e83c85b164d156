#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/canvas/deferred_fill.h"
#include "engine/canvas/raster_canvas.h"
#include "tests/engine/canvas/pixel_set.h"

namespace kurvix {
namespace {

using namespace pixels;

// A large fill waits for what is drawn over it, and vertical lines over its rows wait with it.
// Reading the pixels after every call forces each one out at once; the picture and the count
// must come out the same either way.
TEST(DeferredFill, WaitingFillsAndColumnsGiveThePictureOfImmediateDrawing) {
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

constexpr int kWidth = 12, kHeight = 8;
constexpr std::uint32_t kFace = 0xF0, kGray = 0x80, kOld = 0x11;

struct Buffer {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, kOld);
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y * kWidth + x)]; }
};

// A repaint clears the inside of the frame (columns 1 .. width - 2) and draws its grid lines, one
// of which may fall on the rim column 0 or width - 1, beside the fill. Such a column must neither
// wait with the fill nor keep the next repaint's fill from dropping the waiting one.
struct RimCase {
    int x;
    bool waits;
};

class RimColumns : public testing::TestWithParam<RimCase> {};

TEST_P(RimColumns, BesideTheFillAreWrittenAtOnceAndLetTheNextFillDropIt) {
    const Rect inside{1, 1, kWidth - 1, kHeight - 1};
    Buffer buffer;
    DeferredFill fill;
    fill.Reset(kWidth, kHeight);
    fill.Begin(inside, kFace);
    ASSERT_TRUE(fill.DeferColumn(buffer.pixels.data(), kWidth, GetParam().x, 1, kHeight, kGray));

    // Rows 1 .. height - 2 lie under the fill; the last row lies below it in every case.
    EXPECT_EQ(buffer.At(GetParam().x, kHeight - 1), kGray);
    EXPECT_EQ(buffer.At(GetParam().x, 3), GetParam().waits ? kOld : kGray);
    EXPECT_TRUE(fill.CoveredBy(inside));

    fill.SettleAll(buffer.pixels.data(), kWidth);
    for (int y = 1; y < kHeight; ++y) EXPECT_EQ(buffer.At(GetParam().x, y), kGray) << "row " << y;
    EXPECT_EQ(buffer.At(GetParam().x, 0), kOld);
    EXPECT_EQ(buffer.At(GetParam().x == 5 ? 6 : 5, 3), kFace);
}

INSTANTIATE_TEST_SUITE_P(Columns, RimColumns,
                         testing::Values(RimCase{0, false}, RimCase{kWidth - 1, false},
                                         RimCase{1, true}, RimCase{5, true},
                                         RimCase{kWidth - 2, true}));

}  // namespace
}  // namespace kurvix
