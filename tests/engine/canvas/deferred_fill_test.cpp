#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/canvas/deferred_fill.h"
#include "engine/canvas/raster_canvas.h"
#include "tests/engine/canvas/pixel_set.h"

namespace kurvix {
namespace {

using namespace pixels;

// A large fill waits for what is drawn over it, and vertical and horizontal lines on its rows wait
// with it.
// Reading the pixels after every call forces each one out at once; the picture and the count
// must come out the same either way.
TEST(DeferredFill, WaitingFillsAndRunsGiveThePictureOfImmediateDrawing) {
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
            switch (uniform(0, 21)) {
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
                case 10:  // horizontal lines, as the grid draws them
                case 11:
                    both([&](RasterCanvas& c) {
                        if (step % 2) c.MoveTo(x, y);
                        c.LineTo(x2, y);
                    });
                    break;
                case 12:  // one pixel wide or tall, as the frame's outline is drawn
                    both([&](RasterCanvas& c) {
                        c.FillRect(step % 2 ? Rect{x, y, x + 1, y2} : Rect{x, y, x2, y + 1});
                    });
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

// The raster canvas's calls, on a canvas that waits as it likes or, `atOnce`, on one that is
// read after every call, which writes everything out before the next.
class Drawer {
  public:
    Drawer(RasterCanvas& canvas, bool atOnce) : c_(canvas), atOnce_(atOnce) {}
    void SetBrushColor(Color color) { c_.SetBrushColor(color); }
    void SetPenColor(Color color) { c_.SetPenColor(color); }
    void MoveTo(Coord x, Coord y) { c_.MoveTo(x, y); }
    void FillRect(const Rect& rect) {
        c_.FillRect(rect);
        Written();
    }
    void LineTo(Coord x, Coord y) {
        c_.LineTo(x, y);
        Written();
    }
    void Arc(Coord x1, Coord y1, Coord x2, Coord y2) {
        c_.Arc(x1, y1, x2, y2, 400, 400, 400, 400);
        Written();
    }
    void DrawLoweredBevel(const Rect& frame) {
        c_.DrawLoweredBevel(frame);
        Written();
    }
    void SetClip(const Rect& clip) { c_.SetClip(clip); }
    void ResetClip() { c_.ResetClip(); }
    void Resize(int w, int h, Color fill) {
        c_.Resize(w, h, fill);
        Written();
    }

  private:
    void Written() {
        if (atOnce_) c_.Pixels();
    }
    RasterCanvas& c_;
    bool atOnce_;
};

// What a repaint of the frame (0, 0, w, h) asks of the canvas, in the order the plot draws it:
// the fill inside the rim, the axes over the rim, the grid every 40 pixels (a pair may fall on
// the rim column), a parabola leaving the top, and the frame's outline.
void Repaint(Drawer& c, Coord w, Coord h) {
    const Coord cx = w / 2, cy = h / 2;
    c.SetBrushColor(clBtnFace);
    c.FillRect({1, 1, w - 1, h - 1});
    c.SetPenColor(clBlack);
    c.MoveTo(cx, 0);
    c.LineTo(cx, h);
    c.MoveTo(0, cy);
    c.LineTo(w, cy);
    c.SetPenColor(clGray);
    for (Coord d = 40; d == 40 || d <= w / 2; d += 40) {
        c.MoveTo(cx - d, 1);
        c.LineTo(cx - d, h);
        c.MoveTo(cx + d, 1);
        c.LineTo(cx + d, h);
    }
    for (Coord d = 40; d == 40 || d <= h / 2; d += 40) {
        c.MoveTo(0, cy - d);
        c.LineTo(w - 1, cy - d);
        c.MoveTo(0, cy + d);
        c.LineTo(w - 1, cy + d);
    }
    c.SetPenColor(clBlack);
    c.MoveTo(cx - 100, cy - 250);
    for (Coord x = -99; x <= 100; ++x) c.LineTo(cx + x, cy - x * x / 40 + 10);
    c.DrawLoweredBevel({0, 0, w, h});
}

// Sequences that compose a waiting fill with what is drawn on it, in the ways it can go wrong:
// each must give the picture, and the pixel count, of writing every call out at once.
struct Composition {
    const char* name;
    int width, height;
    std::function<void(Drawer&)> draw;
};

void PrintTo(const Composition& c, std::ostream* os) {
    *os << c.name;
}

class Compositions : public testing::TestWithParam<Composition> {};

TEST_P(Compositions, GiveThePictureOfDrawingAtOnce) {
    const Composition& c = GetParam();
    RasterCanvas waiting(c.width, c.height), immediate(c.width, c.height);
    Drawer waits(waiting, false), atOnce(immediate, true);
    immediate.Pixels();
    c.draw(waits);
    c.draw(atOnce);
    ASSERT_EQ(waiting.Width(), immediate.Width());
    ASSERT_EQ(waiting.Height(), immediate.Height());
    EXPECT_EQ(waiting.PixelCount(), immediate.PixelCount());
    const std::size_t n = std::size_t(waiting.Width()) * std::size_t(waiting.Height());
    EXPECT_EQ(std::vector<std::uint32_t>(waiting.Pixels(), waiting.Pixels() + n),
              std::vector<std::uint32_t>(immediate.Pixels(), immediate.Pixels() + n));
}

INSTANTIATE_TEST_SUITE_P(
    Repaints, Compositions,
    testing::Values(Composition{"Repaint", 203, 151, [](Drawer& c) { Repaint(c, 203, 151); }},
                    // Half the width a multiple of 40: the outermost grid columns fall on the rim.
                    Composition{"GridOnTheRim", 160, 120, [](Drawer& c) { Repaint(c, 160, 120); }},
                    Composition{"RepaintOverRepaint", 203, 151,
                                [](Drawer& c) {
                                    Repaint(c, 203, 151);
                                    Repaint(c, 203, 151);
                                }},
                    Composition{"RimRepaintOverRepaint", 160, 120,
                                [](Drawer& c) {
                                    Repaint(c, 160, 120);
                                    Repaint(c, 160, 120);
                                }},
                    Composition{"ClippedRepaints", 203, 151,
                                [](Drawer& c) {
                                    c.SetClip({37, 20, 150, 90});
                                    Repaint(c, 203, 151);
                                    c.ResetClip();
                                    Repaint(c, 203, 151);
                                    c.SetClip({0, 60, 203, 61});  // one row
                                    Repaint(c, 203, 151);
                                    c.SetClip({0, 0, 1, 151});  // the rim column
                                    Repaint(c, 203, 151);
                                }},
                    Composition{"FrameInAPart", 400, 151,
                                [](Drawer& c) {
                                    // A narrow fill in a wide buffer: its rows lie far apart.
                                    c.SetClip({100, 0, 303, 151});
                                    Repaint(c, 400, 151);
                                }},
                    Composition{"ResizeBetweenRepaints", 203, 151,
                                [](Drawer& c) {
                                    Repaint(c, 203, 151);
                                    c.Resize(120, 170, clRed);
                                    Repaint(c, 120, 170);
                                    c.Resize(203, 151, clGray);
                                    Repaint(c, 160, 120);
                                }},
                    Composition{"DrawsBetweenTheGridLines", 203, 151,
                                [](Drawer& c) {
                                    c.FillRect({1, 1, 202, 150});
                                    c.MoveTo(50, 1);
                                    c.LineTo(50, 151);
                                    c.MoveTo(0, 70);  // a row crossing the column drawn before it
                                    c.LineTo(203, 70);
                                    c.MoveTo(3, 3);  // a slanted line settles the rows it crosses
                                    c.LineTo(190, 140);
                                    c.SetPenColor(clRed);
                                    c.MoveTo(60, 0);  // a column crossing both
                                    c.LineTo(60, 151);
                                    c.MoveTo(202,
                                             70);  // back over the row, right to left, from the rim
                                    c.LineTo(120, 70);
                                    c.MoveTo(90, 20);  // short columns and rows
                                    c.LineTo(90, 40);
                                    c.MoveTo(10, 30);
                                    c.LineTo(100, 30);
                                    c.MoveTo(0, 35);  // a short column on the rim
                                    c.LineTo(0, 45);
                                    c.Arc(20, 20, 180, 130);
                                    c.SetBrushColor(clWindow);
                                    c.FillRect({0, 100, 203, 101});  // a one-row fill
                                    c.FillRect({150, 0, 151, 151});  // a one-column fill
                                    c.FillRect({30, 40, 60, 60});    // a small fill
                                    c.MoveTo(150, 120);
                                    c.LineTo(150, 10);
                                    c.DrawLoweredBevel({0, 0, 203, 151});
                                }},
                    Composition{"DroppedByTheNextFill", 203, 151,
                                [](Drawer& c) {
                                    c.FillRect({1, 1, 202, 150});
                                    c.MoveTo(0, 50);  // over the fill and beside it on both sides
                                    c.LineTo(203, 50);
                                    c.MoveTo(202, 60);
                                    c.LineTo(202, 140);
                                    c.MoveTo(100, 10);
                                    c.LineTo(100, 140);
                                    c.SetBrushColor(clWindow);
                                    c.FillRect({1, 1, 202, 150});  // drops the waiting fill
                                }},
                    Composition{"MoreRunsThanRoom", 203, 151,
                                [](Drawer& c) {
                                    c.FillRect({1, 1, 202, 150});
                                    for (int i = 0; i < 700; ++i) {
                                        c.SetPenColor(i % 3 ? clGray : clRed);
                                        c.MoveTo(i % 203, i % 7);
                                        c.LineTo(i % 203, 151 - i % 5);
                                        c.MoveTo(0, i % 151);
                                        c.LineTo(i % 211, i % 151);
                                    }
                                }},
                    Composition{"OverTheOutline", 203, 151,
                                [](Drawer& c) {
                                    // The outline's columns cover all that lies beside the fill;
                                    // then more is drawn on the rim over them.
                                    Repaint(c, 203, 151);
                                    c.SetPenColor(clRed);
                                    c.MoveTo(0, 35);  // a short column on the rim
                                    c.LineTo(0, 45);
                                    c.MoveTo(202, 0);  // a second rim column, over the first
                                    c.LineTo(202, 151);
                                    c.MoveTo(0, 90);  // a row across the rims
                                    c.LineTo(203, 90);
                                    c.MoveTo(150, 151);  // a column of the fill, upwards
                                    c.LineTo(150, 0);
                                }},
                    Composition{"TinyFrame", 3, 70, [](Drawer& c) { Repaint(c, 3, 70); }}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr int kWidth = 12, kHeight = 8;
constexpr std::uint32_t kFace = 0xF0, kGray = 0x80, kOld = 0x11;

struct Buffer {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, kOld);
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y * kWidth + x)]; }
};

// A repaint clears the inside of the frame (columns 1 .. width - 2) and draws its grid lines, one
// of which may fall on the rim column 0 or width - 1, beside the fill. Such a column waits with
// the fill on its rows, but must not keep the next repaint's fill from dropping the waiting one:
// the drop writes it.
struct RimCase {
    int x;
    bool drop;              // dropped by a covering fill instead of written
    std::uint32_t written;  // then on the rows under the fill
};

class RimColumns : public testing::TestWithParam<RimCase> {};

TEST_P(RimColumns, WaitWithTheFillAndLetTheNextFillDropIt) {
    const Rect inside{1, 1, kWidth - 1, kHeight - 1};
    const RimCase& c = GetParam();
    Buffer buffer;
    DeferredFill fill;
    fill.Reset(kWidth, kHeight);
    fill.Begin(inside, kFace);
    ASSERT_TRUE(fill.DeferColumn(buffer.pixels.data(), kWidth, c.x, 1, kHeight, kGray));

    // Rows 1 .. height - 2 lie under the fill; the last row lies below it and is written now.
    EXPECT_EQ(buffer.At(c.x, kHeight - 1), kGray);
    EXPECT_EQ(buffer.At(c.x, 3), kOld);
    EXPECT_TRUE(fill.CoveredBy(inside));

    if (c.drop) {
        fill.Drop(buffer.pixels.data(), kWidth);
    } else {
        fill.SettleAll(buffer.pixels.data(), kWidth);
    }
    EXPECT_FALSE(fill.Pending());
    for (int y = 1; y < kHeight - 1; ++y) EXPECT_EQ(buffer.At(c.x, y), c.written) << "row " << y;
    EXPECT_EQ(buffer.At(c.x, 0), kOld);
    EXPECT_EQ(buffer.At(c.x == 5 ? 6 : 5, 3), c.drop ? kOld : kFace);
}

INSTANTIATE_TEST_SUITE_P(Columns, RimColumns,
                         testing::Values(RimCase{0, false, kGray}, RimCase{0, true, kGray},
                                         RimCase{kWidth - 1, false, kGray},
                                         RimCase{kWidth - 1, true, kGray}, RimCase{1, false, kGray},
                                         RimCase{1, true, kOld}, RimCase{5, false, kGray},
                                         RimCase{kWidth - 2, true, kOld}));

}  // namespace
}  // namespace kurvix
