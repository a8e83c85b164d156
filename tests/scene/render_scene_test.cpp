// What a scene returns besides its printed lines: the field "Draw" refused, the failure's
// message, how it read each field and the roots it reported, agreeing with what it printed.

#include "scene/render_scene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/real48.h"

namespace kurvix {
namespace {

struct ResultCase {
    const char* name;
    EntryWindow window;
    std::vector<std::string> fields;
    // Index of the refused field, counted from 0: for the zero denominator it is 4, the fifth
    // text. Refusal and error are separate outcomes, and no case has both.
    std::optional<std::size_t> refused;
    const char* error;  // nullptr: none
    std::vector<int> roots;
    // May be shorter than the fields; only as many fields as it has entries are compared, and an
    // empty list skips that check.
    std::vector<bool> asWritten;  // of the fields given
};

class SceneResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(SceneResults, SayWhatThePrintedLinesSay) {
    const ResultCase& c = GetParam();
    RenderOptions options;
    options.window = c.window;
    options.fields = c.fields;
    std::vector<std::string> printed;
    // Each line is copied into a string, because the view need not outlive the call.
    RenderScene scene(options, [&](std::string_view line) { printed.emplace_back(line); });
    const SceneResult& result = scene.Run();

    EXPECT_EQ(result.refusedField, c.refused);
    if (c.refused) {
        // The refusal must be the last line printed, with the field named as FieldsOf names it.
        EXPECT_EQ(printed.back(), "REFUSED " + std::string(FieldsOf(c.window)[*c.refused].name));
    }
    // Both must be present or both absent. It stops the test on a mismatch, before the error is
    // read through the optional.
    ASSERT_EQ(result.error.has_value(), c.error != nullptr);
    if (c.error) {
        EXPECT_EQ(printed.back(), "ERROR " + *result.error);
        EXPECT_EQ(*result.error, c.error);
    }
    EXPECT_EQ(result.Drawn(), !c.refused && !c.error);

    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(result.roots.size(), c.roots.size());
    for (std::size_t i = 0; i < c.roots.size(); ++i)
        EXPECT_TRUE(LoadReal48(result.roots[i]) == c.roots[i]) << i;

    ASSERT_EQ(result.fields.size(), FieldsOf(c.window).size()) << "every field, given or not";
    for (std::size_t i = 0; i < c.asWritten.size(); ++i) {
        EXPECT_EQ(result.fields[i].text, c.fields[i]);
        // "1,5" and "2.5x" are not read as written, nor is "2.5" for an ellipse, which takes whole
        // numbers. "1e4000" is, although the draw then overflows.
        EXPECT_EQ(result.fields[i].asWritten, c.asWritten[i]) << c.fields[i];
    }
}

// A zero semi-axis or denominator is refused by field, but a parabola with a = 0 is accepted and
// fails only in the arithmetic, so it has an error and no refused field.
const ResultCase kResults[] = {
    {"TwoRoots", EntryWindow::Parabel, {"1", "-3", "2"}, {}, nullptr, {1, 2}, {true, true, true}},
    {"DoubleRootOnce", EntryWindow::Parabel, {"1", "0", "0"}, {}, nullptr, {0}, {}},
    {"NoRoots", EntryWindow::Parabel, {"1", "0", "1"}, {}, nullptr, {}, {}},
    {"FlatParabolaFails",
     EntryWindow::Parabel,
     {"0", "1", "1"},
     {},
     "Floating point division by zero.",
     {},
     {}},
    {"OverflowFails",
     EntryWindow::Parabel,
     {"1e4000", "1", "1"},
     {},
     "Floating point overflow.",
     {},
     {true}},
    {"ZeroDenominatorRefused",
     EntryWindow::FracParabel,
     {"1", "1", "1", "1", "0", "1"},
     4,
     nullptr,
     {},
     {}},
    {"ZeroSemiAxisRefused", EntryWindow::Ellipse, {"3", "0"}, 1, nullptr, {}, {}},
    {"LinesReportNoRoots", EntryWindow::Line, {"1,5", "2.5x"}, {}, nullptr, {}, {false, false}},
    {"EllipseReadsWholeNumbers",
     EntryWindow::Ellipse,
     {"2.5", "2"},
     {},
     nullptr,
     {},
     {false, true}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, SceneResults, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneResult, ReadsEachFieldAsTheWindowDrawsIt) {
    RenderOptions options;
    options.window = EntryWindow::FracParabel;
    options.fields = {"0.1", "2.5x", "-3", "", "7", "abc"};
    RenderScene scene(options, [](std::string_view) {});
    const SceneResult& result = scene.Run();
    // 0.1 has no exact binary form, so rounding it to a Real48 changes it. The expected value
    // takes the same way through the store; the unrounded one would not compare equal.
    Real48 tenth;
    StoreReal48(ValReal("0.1").Value, tenth);
    EXPECT_TRUE(result.fields[0].value == LoadReal48(tenth))
        << "stored, as the plot state stores it";
    // "2.5x" reads as 25, neither 2.5 nor 0, while the empty text and "abc" read as 0.
    EXPECT_TRUE(result.fields[1].value == 25);
    EXPECT_TRUE(result.fields[2].value == -3);
    EXPECT_TRUE(result.fields[3].value == 0);
    EXPECT_TRUE(result.fields[5].value == 0);

    options.window = EntryWindow::Ellipse;
    options.fields = {"2.5", "-2"};
    RenderScene ellipse(options, [](std::string_view) {});
    const SceneResult& axes = ellipse.Run();
    // The same text "2.5" gives 2 here, because the value depends on the window that reads it; the
    // sign of "-2" is kept.
    EXPECT_TRUE(axes.fields[0].value == 2) << "the whole number the semi-axis is drawn with";
    EXPECT_TRUE(axes.fields[1].value == -2);
}

TEST(SceneResult, AFieldWhoseConversionOverflowsFailsTheDrawAsTheWindowDoes) {
    // Digits past the extended range overflow in the conversion itself, before any store.
    RenderOptions options;
    options.window = EntryWindow::Parabel;
    // 6000 ones are about 1.1e5999, past the largest extended value of about 1.2e4932. The 1e4000
    // of the case above still fits there and is too large only for a Real48.
    options.fields = {std::string(6000, '1'), "-3", "2"};
    std::vector<std::string> lines;
    RenderScene scene(options, [&](std::string_view line) { lines.emplace_back(line); });
    const SceneResult& result = scene.Run();
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(*result.error, "Floating point overflow.");
    EXPECT_EQ(lines.back(), "ERROR Floating point overflow.");
    EXPECT_TRUE(result.fields[0].beyondStore);
    // The mark belongs to the field that overflowed; "-3" stays unmarked although the whole draw
    // failed.
    EXPECT_FALSE(result.fields[1].beyondStore);
}

}  // namespace
}  // namespace kurvix
