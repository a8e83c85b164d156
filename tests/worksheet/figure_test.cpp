// What a worksheet shows of a "Draw": the values the texts convert to, the equation as typed
// and the roots as reported.

#include "worksheet/figure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/real48.h"

namespace kurvix {
namespace {

// The caption with each fraction written [numerator/denominator].
std::string Written(const std::vector<FormulaPart>& parts) {
    std::string text;
    for (const FormulaPart& part : parts)
        text += part.IsFraction() ? "[" + part.numerator + "/" + part.denominator + "]" : part.text;
    std::string plain;  // without the italics of the variables
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "<i>") == 0)
            i += 2;
        else if (text.compare(i, 4, "</i>") == 0)
            i += 3;
        else
            plain += text[i];
    }
    return plain;
}

struct CaptionCase {
    EntryWindow window;
    std::vector<std::string> texts;
    const char* caption;
    double a, b, c;
};

class WorksheetCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(WorksheetCaption, ShowsTheEquationAsTypedAndDrawsItsValues) {
    const CaptionCase& k = GetParam();
    const WorksheetFigure figure = MakeWorksheetFigure(k.window, k.texts, PlotState{}, {});
    EXPECT_EQ(Written(figure.caption), k.caption);
    if (k.window == EntryWindow::Ellipse) {
        EXPECT_EQ(figure.drawing, FigureDrawing::Ellipse);
        EXPECT_EQ(figure.rx, k.a);
        EXPECT_EQ(figure.ry, k.b);
        return;
    }
    EXPECT_EQ(figure.a, k.a);
    EXPECT_EQ(figure.b, k.b);
    EXPECT_EQ(figure.c, k.c);
}

// The Real48 value a text converts to: for 0.1 not a tenth.
double Stored(const char* text) {
    Real48 stored;
    StoreReal48(ValReal(text).Value, stored);
    return Real48Value(stored);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WorksheetCaption,
    ::testing::Values(
        CaptionCase{EntryWindow::Parabel, {"1", "-3", "2"}, "y = x² − 3x + 2", 1, -3, 2},
        CaptionCase{EntryWindow::Parabel, {"-1", "0", "4"}, "y = −x² + 4", -1, 0, 4},
        CaptionCase{
            EntryWindow::Parabel, {"0.1", "", "-0.5"}, "y = 0.1x² − 0.5", Stored("0.1"), 0, -0.5},
        CaptionCase{EntryWindow::FracParabel,
                    {"1", "-3", "2", "2", "1", "3"},
                    "y = [1/2]x² − 3x + [2/3]",
                    0.5,
                    -3,
                    Stored("2") / Stored("3")},
        CaptionCase{EntryWindow::FracParabel,
                    {"1", "1", "-1", "-2", "2", "1"},
                    "y = −[1/2]x² + [1/2]x − 1",
                    -0.5,
                    0.5,
                    -1},
        CaptionCase{EntryWindow::Line, {"1", "0"}, "y = x", 0, 1, 0},
        CaptionCase{EntryWindow::Line, {"", ""}, "y = 0", 0, 0, 0},
        // A text the conversion does not read whole is shown as what it is drawn with.
        CaptionCase{EntryWindow::Line, {"1,5", "2.5x"}, "y = x + 25", 0, 1, 25},
        CaptionCase{EntryWindow::FracLine,
                    {"1", "1", "2", "3"},
                    "y = [1/2]x + [1/3]",
                    0,
                    0.5,
                    Stored("1") / Stored("3")},
        CaptionCase{EntryWindow::Ellipse, {"3", "2"}, "[x²/3²] + [y²/2²] = 1", 3, 2, 0},
        CaptionCase{EntryWindow::Ellipse, {"-3", "2"}, "[x²/(−3)²] + [y²/2²] = 1", 3, 2, 0}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(WorksheetFigure, TheRootsAreTheReportsOwn) {
    PlotState state;
    StoreReal48(1, state.Root1);
    StoreReal48(2, state.Root2);
    const std::vector<std::string> two{"", "root 1: 1.00000000", "root 2: 2.00000000"};
    const auto figure = MakeWorksheetFigure(EntryWindow::Parabel, {}, state, two);
    ASSERT_EQ(figure.roots.size(), 2u);
    EXPECT_EQ(figure.roots[0].x, 1);
    EXPECT_EQ(figure.roots[0].label, "1.00000000");
    EXPECT_EQ(figure.roots[1].x, 2);
    EXPECT_EQ(figure.roots[1].label, "2.00000000");

    const std::vector<std::string> one{"", "root: 0.00000000"};
    EXPECT_EQ(MakeWorksheetFigure(EntryWindow::Parabel, {}, state, one).roots.size(), 1u);
    const std::vector<std::string> none{"", "D < 0   => no roots"};
    EXPECT_TRUE(MakeWorksheetFigure(EntryWindow::Parabel, {}, state, none).roots.empty());
}

}  // namespace
}  // namespace kurvix
