// Design values scaled to the screen's density: in proportion, rounded half away from zero,
// each of a rectangle's four values on its own.

#include <gtest/gtest.h>

#include "windows/form/design_scale.h"

namespace {

struct ScaleCase {
    int designPpi;
    int screenPpi;
    int design;
    int scaled;
};

TEST(DesignScaleTest, ScalesInProportionRoundingHalfAwayFromZero) {
    const ScaleCase cases[] = {
        {120, 120, 278, 278},
        {96, 96, -7, -7},
        {120, 96, 13, 10},    // 10.4
        {120, 96, 25, 20},    // 20.0
        {120, 144, 13, 16},   // 15.6
        {120, 60, 1, 1},      // 0.5
        {120, 60, -1, -1},    // -0.5
        {120, 100, 3, 3},     // 2.5
        {120, 100, -3, -3},   // -2.5
        {120, 100, 9, 8},     // 7.5
        {96, 120, 163, 204},  // 203.75
        {120, 144, 1'000'000'000, 1'200'000'000},
        {0, 96, 13, 13},  // a density of 0 counts as 96
        {120, 0, 120, 96},
        {-5, -5, 42, 42},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(DesignScale(c.designPpi, c.screenPpi)(c.design), c.scaled)
            << c.design << " designed at " << c.designPpi << " on " << c.screenPpi;
    }
}

TEST(DesignScaleTest, ScalesEachValueOfASizeAndARectangleOnItsOwn) {
    const DesignScale scale(2, 3);
    EXPECT_EQ(scale(QSize(1, 3)), QSize(2, 5));
    // Width and height scale as lengths, not as differences of scaled edges.
    EXPECT_EQ(scale(QRect(1, 1, 1, 1)), QRect(2, 2, 2, 2));
    EXPECT_EQ(scale(QRect(-1, 0, 3, 0)), QRect(-2, 0, 5, 0));
}

TEST(DesignScaleTest, TheScreenDensityIsTheLogicalOne) {
    // The test screen is 1920 x 1080 at 120 pixels per inch.
    EXPECT_EQ(DesignScale::ScreenPpi(), 120);
    EXPECT_EQ(DesignScale::ForScreen(96)(10), 13);  // 12.5
}

}  // namespace
