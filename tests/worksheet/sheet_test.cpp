// Sheets of exercises: where the panels go on their pages, and where an exercise's labels go
// within its panel.

#include "worksheet/sheet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "worksheet/marks.h"
#include "worksheet/output.h"

namespace kurvix {
namespace {

// An exercise with no figures or points, sized by hand in points, so a layout can be tested
// without drawing anything.
SheetExercise Panel(double width, double height) {
    SheetExercise e;
    e.panel.width = width;
    e.panel.height = height;
    return e;
}

TEST(WorksheetSheet, PanelsStayInsideTheMarginsApartAndInOrder) {
    // There are 72 points to an inch and 2.54 cm to an inch, so a centimetre is about 28.35
    // points. The lengths compared below are in points.
    const double cm = 72 / 2.54;
    for (const SheetSettings& settings :
         {SheetSettings{SheetPaper::A4, false, "Quadratic functions", true},
          SheetSettings{SheetPaper::A4, true, std::nullopt, false},
          SheetSettings{SheetPaper::A5, false, std::nullopt, false},
          SheetSettings{SheetPaper::Letter, false, "Lines", false}}) {
        const SheetArea area = SheetAreaOf(settings);
        // Three edges are pinned to a margin of 1.5 cm. The top edge is not; it serves below as
        // the bound the panels must respect.
        EXPECT_NEAR(area.left, 1.5 * cm, 1e-9);
        EXPECT_NEAR(area.width - area.right, 1.5 * cm, 1e-9);
        EXPECT_NEAR(area.height - area.bottom, 1.5 * cm, 1e-9);
        std::vector<SheetExercise> exercises;
        // Widths cycle through 6, 7 and 8 cm and heights through 5, 6, 7 and 8 cm. Since 3 and 4
        // share no factor, the first twelve panels all differ, and the thirteenth repeats the
        // first.
        for (int i = 0; i < 13; ++i) exercises.push_back(Panel((6 + i % 3) * cm, (5 + i % 4) * cm));
        const auto pages = LayOutSheet(settings, exercises);
        // Counts on across the pages without a reset, so an exercise that is skipped, repeated or
        // swapped over a page break shows up too.
        std::size_t next = 0;
        for (const auto& page : pages) {
            // An empty page would otherwise pass unnoticed, as the loop over its panels would
            // check nothing.
            ASSERT_FALSE(page.empty());
            for (std::size_t i = 0; i < page.size(); ++i) {
                const PanelPlace& p = page[i];
                EXPECT_EQ(p.exercise, next++);  // in order, none left out
                const WorksheetPage& panel = exercises[p.exercise].panel;
                EXPECT_GE(p.x, area.left - 1e-9);
                EXPECT_LE(p.x + panel.width, area.right + 1e-9);
                EXPECT_GE(p.y, area.top - 1e-9);
                EXPECT_LE(p.y + panel.height, area.bottom + 1e-9);
                for (std::size_t j = 0; j < i; ++j) {
                    const PanelPlace& q = page[j];
                    const WorksheetPage& other = exercises[q.exercise].panel;
                    // Two panels are apart when the full gap separates them in at least one of
                    // four directions: right, left, below or above. Panels in one row may
                    // therefore share their heights, and panels in one column their widths. The
                    // 1e-9 absorbs rounding where the gap is met exactly.
                    const bool apart = p.x >= q.x + other.width + kSheetGap - 1e-9 ||
                                       q.x >= p.x + panel.width + kSheetGap - 1e-9 ||
                                       p.y >= q.y + other.height + kSheetGap - 1e-9 ||
                                       q.y >= p.y + panel.height + kSheetGap - 1e-9;
                    EXPECT_TRUE(apart) << p.exercise << " and " << q.exercise;
                }
            }
        }
        // Exercises missing from the end are caught here; the check inside the loop sees just the
        // panels that were placed.
        EXPECT_EQ(next, exercises.size());
        EXPECT_GT(pages.size(), 1u) << "thirteen panels flow onto a second page";
    }
    // Two exercises of 8.5 cm go side by side on A4 (18 cm between the margins), three do not.
    const auto two = LayOutSheet(
        {}, {Panel(8.5 * cm, 9 * cm), Panel(8.5 * cm, 9 * cm), Panel(8.5 * cm, 9 * cm)});
    // Two panels take 17 of the 18 cm and leave 1 cm for the gap, while a third would need 25.5
    // cm. It must start a second row on the same page, since two rows of 9 cm still fit the height
    // of A4.
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0][0].y, two[0][1].y);
    EXPECT_GT(two[0][2].y, two[0][0].y);
}

TEST(WorksheetSheet, ExercisesAreNumberedInOrder) {
    // The index counts from 0 and the printed number from 1. Letters carry on after z) with two of
    // them, so index 25 gives z) and index 26 gives aa).
    EXPECT_EQ(ExerciseNumber(0, false), "1");
    EXPECT_EQ(ExerciseNumber(11, false), "12");
    EXPECT_EQ(ExerciseNumber(0, true), "a)");
    EXPECT_EQ(ExerciseNumber(25, true), "z)");
    EXPECT_EQ(ExerciseNumber(26, true), "aa)");
}

TEST(WorksheetSheet, ATitleLongerThanThePageIsRefused) {
    EXPECT_EQ(CheckTitle({SheetPaper::A4, false, "Quadratic functions", false}), "");
    // W is among the widest letters, so 120 of them overrun a page of A5 by far, whatever the
    // exact margins and font.
    const std::string error = CheckTitle({SheetPaper::A5, false, std::string(120, 'W'), false});
    // Two fragments are looked for instead of the whole message, so the rest of its wording can
    // change without breaking the test.
    EXPECT_NE(error.find("--title is "), std::string::npos) << error;
    EXPECT_NE(error.find("a page of a5"), std::string::npos) << error;
}

// Every label of a parabola and a line with their points stands beside its point, crosses
// neither curve and no other label.
TEST(WorksheetSheet, LabelsStandBesideTheirPointsClearOfTheCurves) {
    WorksheetExercise exercise;
    WorksheetFigure parabola;
    parabola.a = 1, parabola.b = -2, parabola.c = -3;
    parabola.roots = {-1, 3};
    parabola.caption = {{"y", "", ""}};
    WorksheetFigure line;
    line.line = true, line.b = 2, line.c = -1;
    line.caption = {{"y", "", ""}};
    exercise.figures = {parabola, line};
    std::vector<std::string> notes;
    exercise.points = MarkPoints(
        exercise.figures, kMarkRoots | kMarkVertex | kMarkIntercept | kMarkIntersections, 2, notes);
    const PlaneBox plane{-2, 5, -5, 3};
    // One unit of the plane is drawn 1 cm long; the last argument is the number of figures.
    const WorksheetPage page = LayOutPage(plane, 72 / 2.54, CaptionWidth(exercise), 2);

    // A recording surface without extents is unbounded and needs no pixels or file. The test looks
    // just at the texts that drawing reports, so the recorded picture is thrown away.
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
    cairo_t* cr = cairo_create(surface);
    std::vector<PlacedText> texts;
    DrawExercise(cr, page, exercise, {}, &texts);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> labels;
    for (const MarkedPoint& point : exercise.points) {
        const double px = page.X(point.at.x), py = page.Y(point.at.y);
        // The second intersection has y = 2 · 4.45 − 1, about 7.9, above the plane's top at 3, so
        // no label is expected for it.
        if (point.at.y < plane.bottom || point.at.y > plane.top) continue;  // P₂ is above
        const auto text = std::find_if(texts.begin(), texts.end(),
                                       [&](const PlacedText& t) { return t.text == point.label; });
        // Has to stop the test, because the iterator is dereferenced next.
        ASSERT_NE(text, texts.end()) << point.label;
        const double width = SheetTextWidth(point.label, text->size, false);
        // The box is estimated from the font size, with page coordinates growing downwards: 0.75
        // of the size above the baseline and 0.2 below it. At size 10 on baseline 100 it reaches
        // from 92.5 to 102.
        const Box box{text->x, text->baseline - 0.75 * text->size, text->x + width,
                      text->baseline + 0.2 * text->size};
        // Beside its point: within 3 of its letters' heights, or a leader line's length.
        const double dx = std::max({box.left - px, 0.0, px - box.right});
        // Each of the two distances is 0 while the point lies within the box's span on that axis,
        // so their hypotenuse is the distance to the nearest edge or corner.
        const double dy = std::max({box.top - py, 0.0, py - box.bottom});
        EXPECT_LT(std::hypot(dx, dy), 80) << point.label;
        for (const WorksheetFigure& f : exercise.figures)
            for (double x = plane.left; x <= plane.right; x += 0.001) {
                // The same formula serves both figures, as a line leaves `a` unset and must have
                // it at 0. A step of 0.001 moves about 0.03 points sideways and, at the parabola's
                // steepest slope here of 8, about 0.23 points up or down, far less than a label's
                // height.
                const double cx = page.X(x), cy = page.Y((f.a * x + f.b) * x + f.c);
                EXPECT_FALSE(cx > box.left && cx < box.right && cy > box.top && cy < box.bottom)
                    << point.label << " is crossed at x = " << x;
                // One crossing fails the test already; without this, each further sample inside
                // the box would report it again.
                if (cx > box.left && cx < box.right && cy > box.top && cy < box.bottom) break;
            }
        // Comparing with the labels kept so far covers each pair once. Boxes that merely touch do
        // not count as overlapping.
        for (const Box& other : labels)
            EXPECT_FALSE(box.left < other.right && other.left < box.right &&
                         box.top < other.bottom && other.top < box.bottom)
                << point.label;
        labels.push_back(box);
    }
    // Guards against a pass with too few points marked, since the loop checks just the points it
    // is given.
    EXPECT_EQ(labels.size(), 6u);  // x₁, x₂, S₁, the intercepts (0 | −3) and (0 | −1), P₁
}

// The labels placed ahead, as a sheet places them once for all its files, stand where drawing
// alone puts them: the same SVG to the byte, its texts at the same places, for exercises whose
// labels crowd (leader lines, points on the border, numbers in the way).
TEST(WorksheetSheet, LabelsPlacedAheadAreDrawnWhereDrawingFindsThem) {
    struct Case {
        const char* name;
        std::vector<WorksheetFigure> figures;
        PlaneBox plane;
        double unit;
    };
    WorksheetFigure parabola;
    parabola.a = 1, parabola.b = -2, parabola.c = -3;
    parabola.caption = {{"y", "", ""}};
    WorksheetFigure flat = parabola;
    flat.a = 0.25, flat.b = 0, flat.c = -1;
    WorksheetFigure line;
    line.line = true, line.b = 2, line.c = -1;
    line.caption = {{"y", "", ""}};
    WorksheetFigure ellipse;
    ellipse.drawing = FigureDrawing::Ellipse, ellipse.rx = 3, ellipse.ry = 2;
    ellipse.caption = {{"x", "", ""}};
    const double cm = 72 / 2.54;
    // At 0.3 cm a unit, the crowded plane of 8 by 8 units is just 2.4 cm wide. In the border case
    // the parabola's zeros −1 and 3 lie in the plane's upper corners and its vertex (1 | −4) on
    // the bottom edge.
    const std::vector<Case> cases = {
        {"parabola and line", {parabola, line}, {-2, 5, -5, 3}, cm},
        {"crowded at 3 mm", {parabola, line, flat}, {-4, 4, -4, 4}, 0.3 * cm},
        {"points on the border", {parabola, flat}, {-1, 3, -4, 0}, cm},
        {"ellipse and line", {ellipse, line}, {-4, 4, -3, 3}, 0.5 * cm},
    };
    for (const Case& c : cases) {
        WorksheetExercise exercise;
        exercise.figures = c.figures;
        std::vector<std::string> notes;
        exercise.points =
            MarkPoints(exercise.figures,
                       kMarkRoots | kMarkVertex | kMarkIntercept | kMarkIntersections, 2, notes);
        // Without points there would be no labels to place, and the two drawings would agree
        // without proving anything.
        ASSERT_FALSE(exercise.points.empty()) << c.name;
        const WorksheetPage page =
            LayOutPage(c.plane, c.unit, CaptionWidth(exercise), int(exercise.figures.size()));
        const MarkLabels ahead = PlaceMarkLabels(page, exercise);
        // Draws the exercise to an SVG string and hands out the texts it placed. With null for
        // `labels`, DrawExercise finds the places itself; otherwise it takes those given.
        const auto draw = [&](const MarkLabels* labels, std::vector<PlacedText>& texts) {
            std::string svg;
            const WorksheetDrawing drawing{page.width, page.height,
                                           [&](cairo_t* cr, std::vector<PlacedText>* placed) {
                                               DrawExercise(cr, page, exercise, {}, placed, labels);
                                               texts = *placed;
                                           }};
            EXPECT_EQ(WriteDrawingSvg(drawing, [&](std::string_view b) { svg += b; }), "");
            return svg;
        };
        std::vector<PlacedText> found, placed;
        const std::string drawn = draw(nullptr, found);
        EXPECT_EQ(draw(&ahead, placed), drawn) << c.name;
        // Stops here on a mismatch, because the loop indexes both lists by the size of one.
        ASSERT_EQ(placed.size(), found.size()) << c.name;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(placed[i].text, found[i].text) << c.name;
            // Compared exactly, with no tolerance: places found ahead must be the very same
            // numbers, or the SVG could differ in its digits.
            EXPECT_EQ(placed[i].x, found[i].x) << c.name << ": " << found[i].text;
            EXPECT_EQ(placed[i].baseline, found[i].baseline) << c.name << ": " << found[i].text;
        }
    }
}

}  // namespace
}  // namespace kurvix
