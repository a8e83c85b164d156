// The worksheet's text as drawn: shaped with the font's kerning, every character checked for a
// glyph with ink, and the same pictures from every thread.

#include "worksheet/draw.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "worksheet/output.h"

namespace kurvix {
namespace {

// Draws `text` as a line of a sheet onto a throwaway surface; what TakeUndrawnText says after.
std::string Undrawn(const std::string& text, bool bold) {
    TakeUndrawnText();
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
    cairo_t* cr = cairo_create(surface);
    DrawSheetText(cr, text, 0, 20, 12, bold);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return TakeUndrawnText();
}

TEST(WorksheetText, EveryCharacterButBlanksNeedsAGlyph) {
    ASSERT_EQ(CheckWorksheetFonts(), "");
    for (bool bold : {false, true}) {
        // Blanks draw nothing and are meant to: a space, a no-break and a thin space.
        EXPECT_EQ(Undrawn("y = x² \u2212 3x\u00a0+\u20092 \u2248 x\u2081 <&>", bold), "") << bold;
        // A character the face has no glyph for names the whole text, once.
        EXPECT_EQ(Undrawn("a \u6f22 b", bold), "a \u6f22 b") << bold;
        EXPECT_EQ(Undrawn("\U0001F600", bold), "\U0001F600") << bold;
    }
    EXPECT_EQ(TakeUndrawnText(), "");
}

TEST(WorksheetText, PairsAreKernedAsTheFontSays) {
    // DejaVu Serif moves A and V together; x and 2 keep their advances.
    EXPECT_LT(SheetTextWidth("AV", 12, false),
              SheetTextWidth("A", 12, false) + SheetTextWidth("V", 12, false) - 0.5);
    EXPECT_NEAR(SheetTextWidth("x2", 12, false),
                SheetTextWidth("x", 12, false) + SheetTextWidth("2", 12, false), 1e-9);
    // Unhinted: the width grows with the size exactly.
    EXPECT_NEAR(SheetTextWidth("y = x² \u2212 3x + 2", 30, true),
                2.5 * SheetTextWidth("y = x² \u2212 3x + 2", 12, true), 1e-9);
}

// The PNG, the SVG and the PDF of an exercise with italics, a fraction and labels, drawn on
// several threads at once, are those drawn on one.
TEST(WorksheetText, EveryThreadDrawsTheSameBytes) {
    WorksheetExercise exercise;
    WorksheetFigure parabola;
    parabola.a = 0.5, parabola.b = -1, parabola.c = -1.5;
    parabola.caption = {{"<i>y</i> = ", "", ""}, {"", "1", "2"}, {"<i>x²</i> \u2212 1", "", ""}};
    exercise.figures = {parabola};
    exercise.points = {{{-1, 0}, "x\u2081 = \u22121"}, {{3, 0}, "x\u2082 = 3"}};
    exercise.number = "1";
    const WorksheetSize size{{-4, 4, -3, 3}, *ParsePaperLength("1cm"), 100};
    const auto draw = [&] {
        std::string png, svg, pdf;
        EXPECT_EQ(WriteWorksheetPng(exercise, size, {}, [&](std::string_view b) { png += b; }), "");
        EXPECT_EQ(WriteWorksheetSvg(exercise, size, {}, [&](std::string_view b) { svg += b; }), "");
        WorksheetPdf book([&](std::string_view b) { pdf += b; });
        book.AddPage(exercise, size, {});
        EXPECT_EQ(book.Finish(), "");
        return png + svg + pdf;
    };
    const std::string one = draw();
    ASSERT_FALSE(one.empty());
    constexpr int kThreads = 4, kRounds = 3;
    std::vector<std::string> drawn(kThreads * kRounds);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) drawn[std::size_t(t * kRounds + r)] = draw();
        });
    for (std::thread& thread : threads) thread.join();
    for (const std::string& bytes : drawn) EXPECT_TRUE(bytes == one);
}

}  // namespace
}  // namespace kurvix
