/*
 * Runs whole draws through the fakes of PlotTest and checks the recorded polyline and the
 * coefficients left in the plot's state. Draw types the texts and presses the button; the plot
 * then stores the coefficients, scales them to pixels and samples one vertex per column. Repaint
 * clears the recorded calls and traces again from the stored coefficients. The failure tests
 * therefore look at what a draw that throws leaves behind, and at what a repaint makes of it.
 */
#include <gtest/gtest.h>

#include "engine/arithmetic/real48.h"
#include "tests/engine/plot/plot_fixture.h"

namespace kurvix::testing {
namespace {

// The halves of 393 and 353, rounded down.
constexpr Coord kCX = 196, kCY = 176;  // the 393 x 353 frame

struct VertexCase {
    const char* name;
    EntryWindow window;
    std::vector<std::string> texts;
    std::vector<std::pair<Coord, Coord>> rows;  // SampleX -> SampleY (row offset from CY)

    friend void PrintTo(const VertexCase& c, std::ostream* os) { *os << c.name; }
};

class CurveVertexRows : public PlotTest, public ::testing::WithParamInterface<VertexCase> {};

TEST_P(CurveVertexRows, VertexRowsFollowTheStoredRounding) {
    const VertexCase& c = GetParam();
    Draw(c.window, c.texts);
    const auto vertices = CurveVertices(canvas.Calls());
    // SampleX runs from -800 to 800. The size must hold before the indexing below, where SampleX +
    // 800 is the position in the list.
    ASSERT_EQ(vertices.size(), 1601u);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        ASSERT_EQ(vertices[i].x, kCX - 800 + Coord(i)) << "one vertex per column";
    for (const auto& [sampleX, sampleY] : c.rows)
        EXPECT_EQ(vertices[std::size_t(sampleX + 800)].y, kCY + sampleY) << "SampleX " << sampleX;
}

// A unit is 40 pixels and rows grow downwards, so x squared gives -SampleX * SampleX / 40: -10 at
// 20, -16000 at 800. Slope 0.5 is stored exactly, so -1.5 and -2.5 are true ties and both go to
// -2. Fractions list the numerators first: "1", "1", "2", "3" is x/2 + 1/3, and 40/3 gives row
// -13.
INSTANTIATE_TEST_SUITE_P(
    Figures, CurveVertexRows,
    ::testing::Values(
        // CoefA is stored slightly below -0.025, so the tie -2.5 at +-10 goes to -3.
        VertexCase{"ParabolaXSquared",
                   EntryWindow::Parabel,
                   {"1", "0", "0"},
                   {{-800, -16000},
                    {-20, -10},
                    {20, -10},
                    {-10, -3},
                    {10, -3},
                    {-5, -1},
                    {5, -1},
                    {-3, 0},
                    {3, 0},
                    {-1, 0},
                    {1, 0},
                    {0, 0},
                    {800, -16000}}},
        VertexCase{"HalfSlopeTiesGoToEven",
                   EntryWindow::Line,
                   {"0.5", "0"},
                   {{1, 0}, {3, -2}, {5, -2}, {-1, 0}, {-3, 2}, {-5, 2}}},
        VertexCase{"InitialLine", EntryWindow::Line, {"1", "0"}, {{-800, 800}, {800, -800}}},
        VertexCase{"FractionLine", EntryWindow::FracLine, {"1", "1", "2", "3"}, {{0, -13}}},
        VertexCase{"FractionParabola",
                   EntryWindow::FracParabel,
                   {"1", "0", "-1", "2", "1", "1"},
                   {{0, 40}}},
        VertexCase{"EmptyLineIsTheXAxis", EntryWindow::Line, {"", ""}, {{-800, 0}, {800, 0}}},
        VertexCase{"DecimalCommaCountsAsSlope1", EntryWindow::Line, {"1,5", "0"}, {{100, -100}}},
        VertexCase{"TrailingJunkCountsAllDigits", EntryWindow::Line, {"2.5x", "0"}, {{10, -250}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotTest, ScaledStoreHoldsNegatedPixelSpaceCoefficients) {
    Draw(EntryWindow::Parabel, {"1", "-3", "2"});
    const PlotState& s = plot.State();
    // -1/40 rounds away from zero in Real48.
    const Extended fortieth = Div(-1, 40);
    EXPECT_LT(LoadReal48(s.CoefA), fortieth);
    // The quotient is negative, so a factor just above 1 gives a lower bound: the stored value is
    // off by less than one part in 2^36.
    EXPECT_GT(LoadReal48(s.CoefA), Mul(fortieth, Add(1, Ldexp(Extended(1), -36))));
    EXPECT_EQ(LoadReal48(s.CoefB), 3);
    // The constant 2 times 40 pixels, negated because rows grow downwards.
    EXPECT_EQ(LoadReal48(s.CoefC), -80);
    EXPECT_EQ(LoadReal48(s.DenA), 40);
    EXPECT_EQ(LoadReal48(s.DenB), 1);
    EXPECT_EQ(LoadReal48(s.DenC), 1);
    // One past the last sample, 800.
    EXPECT_EQ(s.SampleX, 801);
}

TEST_F(PlotTest, RepaintTracesTheStoreWithoutReadingFieldsOrReporting) {
    Draw(EntryWindow::Parabel, {"1", "-3", "2"});
    const auto drawn = CurveVertices(canvas.Calls());
    const PlotState before = plot.State();
    const auto infoBefore = windows.info;

    windows.Type(EntryWindow::Parabel, {"7", "7", "7"});
    // Forgets the reads made by the draw, so that one made by a repaint would show.
    windows.reads.clear();
    Repaint();
    EXPECT_EQ(CurveVertices(canvas.Calls()), drawn);
    // The second pass would differ if a repaint changed the stored coefficients, for instance by
    // scaling them again.
    Repaint();
    EXPECT_EQ(CurveVertices(canvas.Calls()), drawn);
    EXPECT_TRUE(windows.reads.empty());
    EXPECT_EQ(windows.info, infoBefore);
    EXPECT_EQ(plot.State().CoefA, before.CoefA);
    EXPECT_EQ(plot.State().DenC, before.DenC);
}

TEST_F(PlotTest, SampleOffTheIntegerRangeFailsAtOnceAndReportsNothing) {
    // At SampleX = -800 the row would be -200000 * 640000 / 40 = -3.2e9, below the 32-bit range,
    // so the very first sample throws.
    EXPECT_THROW(Draw(EntryWindow::Parabel, {"200000", "0", "0"}), EInvalidOp);
    EXPECT_TRUE(CurveVertices(canvas.Calls()).empty());
    EXPECT_TRUE(windows.info.empty());
    EXPECT_EQ(plot.Figure(), fkParabola);
}

TEST_F(PlotTest, CoefficientTooLargeForTheStoreFailsWhenStored) {
    Draw(EntryWindow::Parabel, {"1", "-3", "2"});
    // Real48 ends near 1.7e38, so 1e39 cannot be stored.
    EXPECT_THROW(Draw(EntryWindow::Parabel, {"2", "1e39", "5"}), EOverflow);
    // CoefA already holds the new 2; CoefB and CoefC keep the scaled old values.
    EXPECT_EQ(LoadReal48(plot.State().CoefA), 2);
    EXPECT_EQ(LoadReal48(plot.State().CoefB), 3);
    EXPECT_EQ(LoadReal48(plot.State().CoefC), -80);
}

TEST_F(PlotTest, ZeroDenominatorThatPassesTheCheckFailsInScaling) {
    // "1e-99" reads as 1 for the integer check but stores as 0.
    EXPECT_THROW(Draw(EntryWindow::FracLine, {"1", "1", "1e-99", "1"}), EZeroDivide);
    // The first numerator is 0 as well, and 0/0 raises a different exception from 1/0.
    EXPECT_THROW(Draw(EntryWindow::FracLine, {"0", "1", "1e-99", "1"}), EInvalidOp);
    EXPECT_EQ(plot.Figure(), fkFracLine);
}

TEST_F(PlotTest, RepaintAfterAHalfWrittenStoreShowsOnlyTheGrid) {
    Draw(EntryWindow::Parabel, {"1", "-3", "2"});
    EXPECT_THROW(Draw(EntryWindow::Line, {"1e39", "0"}), EOverflow);
    Repaint();
    EXPECT_TRUE(CurveVertices(canvas.Calls()).empty());
    // The grid ends with this pen change, so not even a MoveTo was added for the curve.
    EXPECT_EQ(canvas.Calls().back(), "Pen clBlack");
}

TEST_F(PlotTest, RepaintOfACurveLeavingTheIntegerRangeStopsQuietlyWhereDrawFailed) {
    // y = 2e6 x + 4e7: SampleY = -2e6 X - 1.6e9 fits from X = -800 up to X = 273.
    EXPECT_THROW(Draw(EntryWindow::Line, {"2000000", "40000000"}), EInvalidOp);
    const auto drawn = CurveVertices(canvas.Calls());
    // 800 columns left of the centre and 274 from 0 to 273. The next row would be -2.148e9, just
    // below the 32-bit minimum.
    ASSERT_EQ(drawn.size(), 800u + 274u);
    EXPECT_EQ(drawn.back().x, kCX + 273);

    EXPECT_NO_THROW(Repaint());
    EXPECT_EQ(CurveVertices(canvas.Calls()), drawn);
}

}  // namespace
}  // namespace kurvix::testing
