/*
 * Fills the runs of a bevel outline into a map of pixels, then checks which colour holds each
 * corner, how the two styles relate, and that frames without area paint nothing.
 */
#include "engine/canvas/bevel_outline.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace kurvix {
namespace {

// Each pixel's colour after the runs are filled in their order.
std::map<std::pair<Coord, Coord>, Color> Paint(const Rect& frame, BevelStyle style) {
    std::map<std::pair<Coord, Coord>, Color> pixels;
    // A later run overwrites an earlier one where they overlap, so the map keeps only the final
    // colour.
    for (const BevelRun& run : BevelOutline(frame, style))
        for (Coord y = run.rect.Top; y < run.rect.Bottom; ++y)
            for (Coord x = run.rect.Left; x < run.rect.Right; ++x) pixels[{x, y}] = run.color;
    return pixels;
}

TEST(BevelOutline, RaisedIsTheLoweredLookWithItsTwoColoursSwapped) {
    const Rect frame{3, 2, 9, 7};  // columns 3..8, rows 2..6
    const auto lowered = Paint(frame, BevelStyle::Lowered);
    const auto raised = Paint(frame, BevelStyle::Raised);
    // The frame is 6 wide and 5 high; 2 * (6 + 5) counts each corner twice, so taking off 4 leaves
    // 18 pixels.
    ASSERT_EQ(lowered.size(), 2u * (6 + 5) - 4) << "the rim, each pixel once";
    ASSERT_EQ(raised.size(), lowered.size());
    EXPECT_EQ(lowered.at({8, 2}), clBtnHighlight) << "top-right goes with the right column";
    EXPECT_EQ(lowered.at({3, 6}), clBtnShadow) << "bottom-left goes with the left column";
    EXPECT_EQ(lowered.at({3, 2}), clBtnShadow);
    EXPECT_EQ(lowered.at({8, 6}), clBtnHighlight);
    // at() throws for a missing pixel, so with equal sizes this also shows that both styles cover
    // the same pixels.
    for (const auto& [pixel, colour] : lowered) {
        EXPECT_EQ(raised.at(pixel), colour == clBtnShadow ? clBtnHighlight : clBtnShadow)
            << pixel.first << ", " << pixel.second;
    }
}

TEST(BevelOutline, AnEmptyFrameHasNoOutline) {
    // Zero width, zero height, then both pairs of edges reversed.
    for (const Rect& frame : {Rect{4, 4, 4, 9}, Rect{4, 4, 9, 4}, Rect{9, 9, 4, 4}})
        EXPECT_TRUE(Paint(frame, BevelStyle::Lowered).empty());
}

}  // namespace
}  // namespace kurvix
