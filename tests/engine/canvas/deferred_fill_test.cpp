#include "engine/canvas/deferred_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kurvix {
namespace {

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
