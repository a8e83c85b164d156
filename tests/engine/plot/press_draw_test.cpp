/*
 * Drives presses of "Draw" through the plot: texts pass a zero check, a refused field stops the
 * press, and accepted texts become a grid and a figure. Most tests go through the fixture's
 * `Draw`, which types the texts into the fake windows before pressing. Outcomes are read from the
 * refused names, the info events, the recorded canvas calls and the figure kind.
 */
#include <gtest/gtest.h>

#include "tests/engine/plot/plot_fixture.h"

namespace kurvix::testing {
namespace {

TEST(ZeroCheck, AcceptsALeadingNonZeroIntegerWhateverFollows) {
    // Only the leading integer counts, so "1.5" passes as 1 while "0.5" fails as 0. Leading spaces
    // are skipped, a leading tab is not.
    for (const char* text : {"1", "1.5", "3x", "-2", "$10", "  7"})
        EXPECT_TRUE(PassesZeroCheck(text)) << text;
    for (const char* text : {"", "0", "-", "0.5", "abc", "-0", "\t1"})
        EXPECT_FALSE(PassesZeroCheck(text)) << text;
}

struct RefusalCase {
    const char* name;
    EntryWindow window;
    std::vector<std::string> texts;
    std::vector<std::string> refused;

    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class Refusal : public PlotTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, FirstRefusedFieldEndsTheHandlerWithNothingDrawn) {
    // The accepted line gives a known kind that a refused press must leave in place; clearing then
    // leaves only that press's calls to check.
    Draw(EntryWindow::Line, {"1", "0"});
    canvas.Clear();
    Draw(GetParam().window, GetParam().texts);
    EXPECT_EQ(windows.refused, GetParam().refused);
    EXPECT_TRUE(canvas.Calls().empty());
    EXPECT_TRUE(windows.events.empty()) << "the info window stays as it was";
    EXPECT_EQ(plot.Figure(), fkLine);
}

// In the first case rows 3 and 5 both hold "0", yet only row 3, Edit4, is reported.
INSTANTIATE_TEST_SUITE_P(
    Windows, Refusal,
    ::testing::Values(
        RefusalCase{"FirstOfTwoZeroDenominators",
                    EntryWindow::FracParabel,
                    {"1", "0", "0", "0", "1", "0"},
                    {"Edit4"}},
        RefusalCase{
            "HalfIsRefused", EntryWindow::FracParabel, {"1", "0", "0", "1", "0.5", "1"}, {"Edit5"}},
        RefusalCase{
            "LineSecondDenominator", EntryWindow::FracLine, {"1", "1", "2", "-"}, {"Edit4"}},
        RefusalCase{"EllipseEmptySemiAxis", EntryWindow::Ellipse, {"", "0"}, {"Edit1"}},
        RefusalCase{"EllipseSecondSemiAxis", EntryWindow::Ellipse, {"-2", "abc"}, {"Edit2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotTest, ParabolaDrawsBringUpTheInfoWindowBeforeDrawing) {
    Draw(EntryWindow::Parabel, {"1", "0", "0"});
    Draw(EntryWindow::FracParabel, {"1", "0", "0", "1", "1", "1"});
    ASSERT_EQ(windows.events.size(), 2u);
    EXPECT_EQ(windows.events[0], "info@0");
    // Both draws give the same curve on an uncleared canvas, so half of all calls is the count
    // when the second began.
    EXPECT_EQ(windows.events[1], "info@" + std::to_string(canvas.Calls().size() / 2));
    Draw(EntryWindow::Line, {"1", "0"});
    Draw(EntryWindow::Ellipse, {"1", "1"});
    EXPECT_EQ(windows.events.size(), 2u) << "lines and ellipses leave the info window alone";
}

TEST_F(PlotTest, AcceptedTextsAreDrawnWithWhatTheRealConversionReads) {
    // 1.5 passes the check as 1 and is drawn as 1.5: y = x / 1.5 + 0.
    Draw(EntryWindow::FracLine, {"3", "0", "1.5", "1"});
    EXPECT_TRUE(windows.refused.empty());
    // Slope 3 / 1.5 = 2, so 800 pixels right goes with 1600 up; a divisor of 1 would give 2400.
    EXPECT_EQ(CurveVertices(canvas.Calls()).back(), (Point{196 + 800, 176 - 1600}));
}

TEST_F(PlotTest, FigureKindIsSetBeforeACurveFailsButAfterAnEllipse) {
    EXPECT_THROW(Draw(EntryWindow::Parabel, {"1e39", "0", "0"}), EOverflow);
    EXPECT_EQ(plot.Figure(), fkParabola);
    // "1e-99" gets past the zero check on its leading 1, so the failure comes later, with the kind
    // already changed.
    EXPECT_THROW(Draw(EntryWindow::FracParabel, {"1", "0", "0", "1", "1e-99", "1"}), EInvalidOp);
    EXPECT_EQ(plot.Figure(), fkFracParabola);
}

// "Draw" is handed its window's texts: a fresh draw of any figure reads none through the port,
// and what it draws comes from the texts handed, whatever the port would say.
TEST_F(PlotTest, FreshDrawUsesTheTextsItIsHandedAndReadsNoField) {
    for (const FigureRow& figure : kFigures) {
        windows.reads.clear();
        canvas.Clear();
        std::vector<std::string> handed;
        for (const EntryField& field : figure.fields) {
            handed.push_back("2");
            windows.texts[{figure.window, std::string(field.name)}] = "0";
        }
        windows.pressed = figure.window;
        // Called directly because the fixture's `Draw` would type the handed texts into the map,
        // and both sources would agree.
        plot.PressDraw(figure.window, handed, windows);
        EXPECT_TRUE(windows.reads.empty()) << figure.name;
        EXPECT_TRUE(windows.refused.empty()) << figure.name;
        EXPECT_EQ(plot.Figure(), figure.kind) << figure.name;
        EXPECT_GT(canvas.Calls().size(), 40u) << figure.name << ": the figure after the grid";
    }
    // The repaint of the ellipse reads its fields afresh, which now say 0.
    Repaint();
    EXPECT_EQ(windows.reads, (std::vector<std::string>{"Edit1", "Edit2"}));
}

TEST_F(PlotTest, RepaintBeforeAnyFigureShowsOnlyTheGrid) {
    Repaint();
    EXPECT_EQ(canvas.Calls().size(), 40u);
    EXPECT_EQ(canvas.Calls().front(), "Brush clBtnFace");
    EXPECT_EQ(canvas.Calls().back(), "Pen clBlack");
}

}  // namespace
}  // namespace kurvix::testing
