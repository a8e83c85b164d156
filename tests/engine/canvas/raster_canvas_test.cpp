/*
 * Draws on small canvases and reads the pixels back, as the set of coordinates holding a colour or
 * one at a time, to check fills, clipping, resizing and the bevel. PixelCount is compared as well,
 * since it also shows pixels written twice or written where they should not be. The FirstDrawing
 * cases run one drawing on two canvases, one of which had its buffer read beforehand, and require
 * equal results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/canvas/raster_canvas.h"
#include "tests/engine/canvas/pixel_set.h"

namespace kurvix {
namespace {

using namespace pixels;

struct FillCase {
    const char* name;
    Rect rect;
    Rect clip;
    // Half-open: Right and Bottom name the first column and row left alone. An empty value means
    // that nothing may be painted.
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
    // For {2, 3, 7, 5} this collects columns 2 to 6 of rows 3 and 4, ten pixels.
    PixelSet expected;
    for (Coord y = c.filled.Top; y < c.filled.Bottom; ++y)
        for (Coord x = c.filled.Left; x < c.filled.Right; ++x) expected.insert({x, y});
    EXPECT_EQ(PixelsOf(canvas, kRed), expected);
    // Equal to the filled pixels alone, so neither the canvas's starting fill nor what the clip
    // cuts off is counted.
    EXPECT_EQ(canvas.PixelCount(), expected.size());
}

// The clip {25, -4, 60, 2} meets the 30 x 20 buffer in columns 25 to 29 of rows 0 and 1. In the
// "Huge" case Right - Left does not fit 64 signed bits, so a fill has to limit the edges before it
// works out a size.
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
    // One column wider: only column 8 is new, so only it takes the red.
    canvas.Resize(9, 6, clRed);
    EXPECT_EQ(canvas.Pixel(8, 0), kRed);
    canvas.FillRect({0, 0, 9, 6});  // the resize also reset the clip
    // All 9 x 6 pixels, the red column among them. Had the clip to columns 0 to 3 survived the
    // resize, column 8 would still be red.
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
    // Columns 0 to 2 of rows 0 to 2 survive, so the red right column is cut off and the red bottom
    // row keeps three pixels. Rows 3 and 4 are new and turn grey.
    canvas.Resize(3, 5, clGray);
    EXPECT_EQ(canvas.Width(), 3);
    EXPECT_EQ(canvas.Height(), 5);
    EXPECT_EQ(PixelsOf(canvas, kRed), (PixelSet{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(PixelsOf(canvas, 0xFF808080),
              (PixelSet{{0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}}));
    EXPECT_EQ(PixelsOf(canvas, kFace).size(), 6u);
    canvas.Resize(0, 0);
    // The two lines wrote 4 + 2 pixels, as a line leaves out its end point. Resizing neither adds
    // to the count nor resets it.
    EXPECT_EQ(canvas.PixelCount(), 6u);
    canvas.FillRect({0, 0, 10, 10});
    canvas.MoveTo(0, 0);
    canvas.LineTo(5, 5);
    canvas.Arc(0, 0, 10, 10, 0, 0, 0, 0);
    EXPECT_EQ(canvas.PixelCount(), 6u);  // an empty buffer takes nothing
}

// A new canvas's button-face fill waits like any large fill. Whatever is drawn first, the
// pixels must be those of a canvas whose fill was written at once.
struct FirstDrawingCase {
    const char* name;
    // Called once for each of the two canvases, so it must depend on nothing but the canvas it is
    // given.
    std::function<void(RasterCanvas&)> draw;
};

void PrintTo(const FirstDrawingCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstDrawing : public ::testing::TestWithParam<FirstDrawingCase> {};

TEST_P(FirstDrawing, LooksAsOnAFilledCanvas) {
    constexpr int kWidth = 200, kHeight = 120;  // large enough for the fill to wait
    RasterCanvas waiting(kWidth, kHeight);
    RasterCanvas written(kWidth, kHeight);
    // Asking for the buffer before any drawing forces the waiting fill out, which makes this
    // canvas the reference. Without this call both would wait alike and the comparison would show
    // nothing.
    written.Pixels();
    GetParam().draw(waiting);
    GetParam().draw(written);
    // Taken only after drawing, because a drawing may resize its canvas. It must end at 200 x 120
    // again, since that many pixels are read from each buffer.
    const std::uint32_t* a = waiting.Pixels();
    const std::uint32_t* b = written.Pixels();
    EXPECT_EQ(std::vector<std::uint32_t>(a, a + kWidth * kHeight),
              std::vector<std::uint32_t>(b, b + kWidth * kHeight));
}

// Lines at x = 5, 45, 85, 125 and 165 touch each row but cover few of its pixels, so the
// background between them has to be right too.
void GridColumns(RasterCanvas& canvas) {
    canvas.SetPenColor(clGray);
    for (Coord x = 5; x < 200; x += 40) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, 120);
    }
}

INSTANTIATE_TEST_SUITE_P(NewCanvas, FirstDrawing,
                         ::testing::Values(FirstDrawingCase{"Nothing", [](RasterCanvas&) {}},
                                           FirstDrawingCase{"WholeFillThenGrid",
                                                            [](RasterCanvas& c) {
                                                                c.SetBrushColor(clWindow);
                                                                c.FillRect({0, 0, 200, 120});
                                                                GridColumns(c);
                                                            }},
                                           FirstDrawingCase{"LargeFillOfAPart",
                                                            [](RasterCanvas& c) {
                                                                c.SetBrushColor(clWindow);
                                                                // Leaves a rim 10 pixels wide in which the starting
                                                                // fill must still show.
                                                                c.FillRect({10, 10, 190, 110});
                                                            }},
                                           FirstDrawingCase{"GridColumnsOnly", GridColumns},
                                           FirstDrawingCase{"ClippedRepaint",
                                                            [](RasterCanvas& c) {
                                                                // The rectangle filled next covers the canvas, but
                                                                // the clip keeps it to the left half. The right half
                                                                // must still get its button-face.
                                                                c.SetClip({0, 0, 100, 120});
                                                                c.SetBrushColor(clWindow);
                                                                c.FillRect({0, 0, 200, 120});
                                                                GridColumns(c);
                                                            }},
                                           FirstDrawingCase{
                                               "Resize",
                                               [](RasterCanvas& c) {
                                                   c.MoveTo(0, 0);
                                                   c.LineTo(20, 0);  // rows below still waiting
                                                   // Drops columns 150 to 199 and adds ten red rows.
                                                   // The next call cuts those rows off and brings the
                                                   // columns back in grey, so only the left 150 columns
                                                   // keep the first fill.
                                                   c.Resize(150, 130, clRed);
                                                   c.Resize(200, 120, clGray);
                                               }},
                                           FirstDrawingCase{"ResizeBeforeAnyDrawing",
                                                            [](RasterCanvas& c) {
                                                                c.Resize(260, 100);
                                                                // Rows 100 to 119 were lost in the step before and
                                                                // come back red; the 100 rows above must still be
                                                                // button-face.
                                                                c.Resize(200, 120, clRed);
                                                                GridColumns(c);
                                                            }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RasterCanvas, LoweredBevelOutlinesTheRimOnceWithItsCorners) {
    RasterCanvas canvas(10, 8);
    const Rect frame{2, 1, 8, 6};  // columns 2..7, rows 1..5
    canvas.DrawLoweredBevel(frame);
    // The frame is 6 columns by 5 rows. The four corners belong to two edges each, so 4 is taken
    // off: 18 pixels, each written once.
    EXPECT_EQ(canvas.PixelCount(), 2u * (6 + 5) - 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            std::uint32_t expected = kFace;
            if (Inside(frame, x, y)) {
                // The top-right corner has to be tested before the edges, or y == 1 would claim it
                // as shadow.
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
    // The right column, 7, lies outside the clip. The bottom row starts at 3 because its corner at
    // column 2 is shadow.
    EXPECT_EQ(PixelsOf(clipped, kHighlight), (PixelSet{{3, 5}, {4, 5}}));
}

}  // namespace
}  // namespace kurvix
