// What a worksheet shows of a "Draw": the values the texts convert to, the equation as typed
// and the roots as reported, from the scene's result.

#include "worksheet/figure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/real48.h"
#include "scene/render_scene.h"

namespace kurvix {
namespace {

// The result of "Draw" in `window` with these texts.
SceneResult Drawn(EntryWindow window, const std::vector<std::string>& texts) {
    RenderOptions options;
    options.window = window;
    options.fields = texts;
    RenderScene scene(options, [](std::string_view) {});
    return scene.Run();
}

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
    const WorksheetFigure figure = MakeWorksheetFigure(k.window, Drawn(k.window, k.texts));
    EXPECT_EQ(Written(figure.caption), k.caption);
    if (k.window == EntryWindow::Ellipse) {
        EXPECT_TRUE(figure.ellipse);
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
    const auto roots = [](const std::vector<std::string>& texts) {
        return MakeWorksheetFigure(EntryWindow::Parabel, Drawn(EntryWindow::Parabel, texts)).roots;
    };
    EXPECT_EQ(roots({"1", "-3", "2"}), (std::vector<double>{1, 2}));
    EXPECT_EQ(roots({"1", "0", "0"}), (std::vector<double>{0})) << "a double root once";
    EXPECT_TRUE(roots({"1", "0", "1"}).empty());
    // The report misses the double root of (x − 1)²: so does the worksheet.
    EXPECT_TRUE(roots({"1", "-2", "1"}).empty());
}

TEST(WorksheetFigure, AFieldBeyondTheStoreIsReadWithoutFailing) {
    // 44 digits before the letter: read as a number too large for the store, which drawing it
    // reports as a failure; reading the field for its warning must not fail as well.
    const std::string text = std::string(44, '1') + "x";
    const SceneResult scene = Drawn(EntryWindow::Parabel, {text, "1", "1"});
    ASSERT_TRUE(scene.error);
    EXPECT_EQ(*scene.error, "Floating point overflow.");
    ASSERT_EQ(scene.fields.size(), 3u);
    EXPECT_FALSE(scene.fields[0].asWritten);
    EXPECT_TRUE(scene.fields[0].beyondStore);
    EXPECT_NEAR(ExtendedValue(scene.fields[0].value) / 1.1111111111e43, 1, 1e-9);
}

}  // namespace
}  // namespace kurvix
