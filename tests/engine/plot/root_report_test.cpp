/*
 * Draws figures through the plot fixture and checks the report that parabolas leave behind: the
 * lines added to the info list, the count of roots and the last root text in the plot state. A
 * report first appends an empty separator and then works out its roots, so a draw that fails in
 * the arithmetic leaves the separator alone. The curve is traced before that, and a repaint traces
 * it again without reporting. Some tests draw twice in one fixture, because lines and root text
 * outlast the draw that made them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/plot/plot_fixture.h"

namespace kurvix::testing {
namespace {

struct ReportCase {
    const char* name;
    EntryWindow window;
    // The lines are the whole expected info list, separator included; an empty list means that the
    // figure reports nothing at all.
    std::vector<std::string> texts;
    std::vector<std::string> lines;

    friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class RootReport : public PlotTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(RootReport, AppendsSeparatorThenRootsOrNoRoots) {
    Draw(GetParam().window, GetParam().texts);
    EXPECT_EQ(windows.info, GetParam().lines);
    // What the report says in its lines, it tells as a count as well.
    const auto roots =
        std::count_if(GetParam().lines.begin(), GetParam().lines.end(),
                      [](const std::string& line) { return line.starts_with("root"); });
    // A double root is written "root: " without a number and counts once; the separator and the "D
    // < 0" line count as none.
    EXPECT_EQ(plot.ReportedRoots(), roots);
}

// Root 1 is (-b - √D) / (2a), not the smaller root: for -1, 0, 4, D is 16 and (0 - 4) / -2 gives 2
// before -2.
const ReportCase kReports[] = {
    {"TwoRoots",
     EntryWindow::Parabel,
     {"1", "-3", "2"},
     {"", "root 1: 1.00000000", "root 2: 2.00000000"}},
    {"NegativeLeadingCoefficient",
     EntryWindow::Parabel,
     {"-1", "0", "4"},
     {"", "root 1: 2.00000000", "root 2: -2.00000000"}},
    {"Symmetric",
     EntryWindow::Parabel,
     {"1", "0", "-1"},
     {"", "root 1: -1.00000000", "root 2: 1.00000000"}},
    {"InitialTextsDoubleRootAtZero",
     EntryWindow::Parabel,
     {"1", "0", "0"},
     {"", "root: 0.00000000"}},
    {"ExactDoubleRoot", EntryWindow::Parabel, {"5", "-10", "5"}, {"", "root: 1.00000000"}},
    // 1/40 is stored a little too large, so D comes out just below zero.
    {"XMinusOneSquaredIsMissed",
     EntryWindow::Parabel,
     {"1", "-2", "1"},
     {"", "D < 0   => no roots"}},
    {"XPlusOneSquaredIsMissed", EntryWindow::Parabel, {"1", "2", "1"}, {"", "D < 0   => no roots"}},
    {"TwiceXMinusOneSquaredIsMissed",
     EntryWindow::Parabel,
     {"2", "-4", "2"},
     {"", "D < 0   => no roots"}},
    {"NoRealRoots", EntryWindow::Parabel, {"1", "0", "1"}, {"", "D < 0   => no roots"}},
    {"FractionRoots",
     EntryWindow::FracParabel,
     {"1", "0", "-1", "2", "1", "1"},
     {"", "root 1: -1.41421356", "root 2: 1.41421356"}},
    {"LinesNeverReport", EntryWindow::Line, {"1", "-3"}, {}},
    {"FractionLinesNeverReport", EntryWindow::FracLine, {"1", "1", "2", "3"}, {}},
    {"EllipsesNeverReport", EntryWindow::Ellipse, {"3", "2"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Parabolas, RootReport, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlotTest, ReportsAccumulateAndRepaintsAddNothing) {
    Draw(EntryWindow::Parabel, {"1", "-3", "2"});
    Draw(EntryWindow::Parabel, {"1", "0", "1"});
    Repaint();
    const std::vector<std::string> expected = {"", "root 1: 1.00000000", "root 2: 2.00000000", "",
                                               "D < 0   => no roots"};
    EXPECT_EQ(windows.info, expected);
    EXPECT_EQ(plot.ReportedRoots(), 0) << "the last report found none";
    // A report without roots leaves the text and Root1 of the earlier one in place, so only the
    // count tells that they are old.
    EXPECT_EQ(plot.State().RootText, "root 2: 2.00000000");
    EXPECT_EQ(LoadReal48(plot.State().Root1), 1);
}

struct FlatCase {
    std::string b;
    // With a = 0 and c = 0, √D is |b|. For b = 1 the first root is (-1 - 1) / 0, a division by
    // zero; for b = 0 and b = -1 the numerator is 0 too, and 0 / 0 is invalid.
    bool zeroDivide;  // otherwise an invalid operation

    friend void PrintTo(const FlatCase& c, std::ostream* os) { *os << "b = " << c.b; }
};

class FlatParabola : public PlotTest, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(FlatParabola, TracesTheLineThenFailsAfterTheSeparator) {
    Draw(EntryWindow::Parabel, {"1", "-3", "2"});
    windows.info.clear();
    const auto draw = [&] { Draw(EntryWindow::Parabel, {"0", GetParam().b, "0"}); };
    if (GetParam().zeroDivide)
        EXPECT_THROW(draw(), EZeroDivide);
    else
        EXPECT_THROW(draw(), EInvalidOp);
    EXPECT_EQ(CurveVertices(canvas.Calls()).size(), 1601u);
    EXPECT_EQ(windows.info, std::vector<std::string>{""});
    EXPECT_EQ(plot.State().RootText, "root 2: 2.00000000");  // the old report's
    EXPECT_EQ(plot.ReportedRoots(), 0) << "the failed report gave no roots";
    // The repaint must not run the report again, or it would throw as the draw did.
    EXPECT_NO_THROW(Repaint());
    EXPECT_EQ(CurveVertices(canvas.Calls()).size(), 1601u);
}

INSTANTIATE_TEST_SUITE_P(Slopes, FlatParabola,
                         ::testing::Values(FlatCase{"1", true}, FlatCase{"0", false},
                                           FlatCase{"-1", false}));

TEST_F(PlotTest, RootBeyondTheStoreRangeOverflows) {
    // a = 2e-37, b = 1: the pixel-space root is about -2e38, past the largest Real48.
    EXPECT_THROW(Draw(EntryWindow::Parabel, {"2e-37", "1", "0"}), EOverflow);
    EXPECT_EQ(windows.info, std::vector<std::string>{""});
}

TEST_F(PlotTest, FailureMessagesAreTheErrorBoxTexts) {
    try {
        Draw(EntryWindow::Parabel, {"0", "1", "0"});
        // Without this a draw that throws nothing would pass the test.
        FAIL();
    } catch (const Exception& e) {
        // The message has no full stop here, while the error text of a render scene ends in one.
        EXPECT_EQ(e.Message(), "Floating point division by zero");
    }
}

}  // namespace
}  // namespace kurvix::testing
