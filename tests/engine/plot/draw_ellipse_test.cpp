/*
 * Checks the one Arc call an ellipse makes, whose box follows from the two half-axes typed in. An
 * ellipse keeps nothing in the curve's coefficients, so a repaint reads its fields again.
 */
#include <gtest/gtest.h>

#include "tests/engine/plot/plot_fixture.h"

namespace kurvix::testing {
namespace {

struct BoxCase {
    std::string a, b;
    std::string arc;

    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.a << "," << c.b; }
};

class EllipseBox : public PlotTest, public ::testing::WithParamInterface<BoxCase> {};

// With a = 1 the columns 157 and 237 lie 40 either side of 197, while the rows lie around 176
// itself. A negative half-axis swaps the two edges.
TEST_P(EllipseBox, ArcBoxIsCentredOneColumnRightOfTheCentre) {
    windows.Type(EntryWindow::Ellipse, {GetParam().a, GetParam().b});
    plot.DrawEllipse();
    // Comparing the whole list also shows that DrawEllipse by itself draws no grid.
    EXPECT_EQ(canvas.Calls(), std::vector<std::string>{GetParam().arc});
}

// "$10" is read as hexadecimal 16, so the rows are 176 - 640 and 176 + 640.
INSTANTIATE_TEST_SUITE_P(
    Frame393By353, EllipseBox,
    ::testing::Values(BoxCase{"1", "1", "Arc 157 136 237 216 400 400 400 400"},
                      BoxCase{"3", "2", "Arc 77 96 317 256 400 400 400 400"},
                      BoxCase{"-3", "2", "Arc 317 96 77 256 400 400 400 400"},
                      BoxCase{"5", "2", "Arc -3 96 397 256 400 400 400 400"},
                      BoxCase{"3", "", "Arc 77 176 317 176 400 400 400 400"},
                      BoxCase{"3x", "$10", "Arc 77 -464 317 816 400 400 400 400"},
                      // 40 x a leaves the 32-bit range: computed wide, nothing wraps.
                      BoxCase{"2147483647", "-2147483647",
                              "Arc -85899345683 85899346056 85899346077 -85899345704 400 400 "
                              "400 400"}));

TEST_F(PlotTest, EllipseDrawLeavesTheCurveStoreAndRepaintReadsTheFieldsAgain) {
    Draw(EntryWindow::Parabel, {"1", "-3", "2"});
    const PlotState curve = plot.State();
    Draw(EntryWindow::Ellipse, {"3", "2"});
    EXPECT_EQ(plot.Figure(), fkEllipse);
    EXPECT_EQ(plot.State().CoefA, curve.CoefA);
    EXPECT_EQ(plot.State().Root2, curve.Root2);

    // Replaces only the first half-axis; the second stays "2", hence rows 96 and 256 again.
    windows.Type(EntryWindow::Ellipse, {"5"});
    Repaint();
    EXPECT_EQ(canvas.Calls().back(), "Arc -3 96 397 256 400 400 400 400");
    EXPECT_TRUE(CurveVertices(canvas.Calls()).empty());
}

}  // namespace
}  // namespace kurvix::testing
