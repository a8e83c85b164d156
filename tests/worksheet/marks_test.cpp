// The points a worksheet marks, against values worked out by hand, and their labels in school
// form.

#include "worksheet/marks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scene/render_options.h"

namespace kurvix {
namespace {

// The figure y = ax² + bx + c. Caption and roots stay unset, so a test that needs them fills them
// in itself.
WorksheetFigure Curve(double a, double b, double c) {
    WorksheetFigure f;
    f.a = a, f.b = b, f.c = c;
    return f;
}

// A line has a = 0 and also carries the flag; its slope goes into b.
WorksheetFigure Line(double slope, double c) {
    WorksheetFigure f = Curve(0, slope, c);
    f.line = true;
    return f;
}

// An ellipse about the origin, given by its half axes; the coefficients a, b and c are not set.
WorksheetFigure Ellipse(double rx, double ry) {
    WorksheetFigure f;
    f.ellipse = true;
    f.rx = rx, f.ry = ry;
    return f;
}

// The text has a real minus sign and no trailing zeros. `rounded` tells whether digits were lost:
// √2 as 1.41 is rounded, while 3.0000000000004 counts as exactly 3, its excess being taken for
// rounding noise. A small negative value such as −0.001 becomes "0" without a sign, yet is still
// marked as rounded.
TEST(WorksheetMarks, NumbersInSchoolForm) {
    const struct {
        double value;
        int decimals;
        const char* text;
        bool rounded;
    } cases[] = {
        {-1, 2, "−1", false},
        {3.0000000000004, 2, "3", false},
        {2.5, 2, "2.5", false},
        {-0.25, 2, "−0.25", false},
        {std::sqrt(2.0), 2, "1.41", true},
        {-std::sqrt(2.0), 3, "−1.414", true},
        {1.0 / 3, 0, "0", true},
        {-0.001, 2, "0", true},
        {-2.0 / 3, 1, "−0.7", true},
        {0, 2, "0", false},
    };
    for (const auto& c : cases) {
        const SchoolNumber n = FormatSchoolNumber(c.value, c.decimals);
        EXPECT_EQ(n.text, c.text) << c.value;
        EXPECT_EQ(n.rounded, c.rounded) << c.value;
    }
}

// The expected points are in the order the function must return them, as they are compared one by
// one: by rising x, but for the two ellipses anticlockwise from the upper right. A point of
// contact is listed once, so a tangent found as two close points fails on the count.
TEST(WorksheetMarks, IntersectionsAgainstTheHandWorkedValues) {
    // On the line y = 2x − 1 the crossings x = 2 ± √6 have y = 3 ± 2√6.
    const double r6 = std::sqrt(6.0);
    const struct {
        const char* what;
        WorksheetFigure first, second;
        std::vector<PlanePoint> points;
    } cases[] = {
        // x² − 2x − 3 = x + 1: x² − 3x − 4 = 0, x = −1 or 4.
        {"rational", Curve(1, -2, -3), Line(1, 1), {{-1, 0}, {4, 5}}},
        // x² − 2x − 3 = 2x − 1: x² − 4x − 2 = 0, x = 2 ± √6.
        {"irrational", Curve(1, -2, -3), Line(2, -1), {{2 - r6, 3 - 2 * r6}, {2 + r6, 3 + 2 * r6}}},
        // x² − 2x − 3 = −2x − 3 + 0: x² = 0, the tangent at the y axis... and x² − 2x + 1 = 0
        {"tangent", Curve(1, -2, 1), Line(0, 0), {{1, 0}}},
        {"tangent line", Curve(1, 0, 0), Line(2, -1), {{1, 1}}},
        {"none", Curve(1, 0, 1), Line(0, 0), {}},
        {"parallel lines", Line(2, 1), Line(2, -3), {}},
        {"two lines", Line(2, -1), Line(-0.5, 3), {{1.6, 2.2}}},
        // −x² + 4 = x² − 2: x² = 3.
        {"two parabolas",
         Curve(-1, 0, 4),
         Curve(1, 0, -2),
         {{-std::sqrt(3.0), 1}, {std::sqrt(3.0), 1}}},
        // x²/9 + (x/2 + 1)²/4 = 1: 6.25x² + 9x − 27 = 0, x = (−9 ± √756)/12.5.
        {"ellipse and line",
         Ellipse(3, 2),
         Line(0.5, 1),
         {{(-9 - std::sqrt(756.0)) / 12.5, 0.5 * (-9 - std::sqrt(756.0)) / 12.5 + 1},
          {(-9 + std::sqrt(756.0)) / 12.5, 0.5 * (-9 + std::sqrt(756.0)) / 12.5 + 1}}},
        // The line y = 2 touches the ellipse at its top.
        {"ellipse and tangent", Ellipse(3, 2), Line(0, 2), {{0, 2}}},
        {"ellipse apart", Ellipse(3, 2), Line(0, 3), {}},
        // x²/4 + (x² − 1)²/1 = 1: x²(x² − 7/4) = 0: x = 0 (y = −1, touching) and ±√7/2.
        {"ellipse and parabola",
         Ellipse(2, 1),
         Curve(1, 0, -1),
         {{-std::sqrt(7.0) / 2, 0.75}, {0, -1}, {std::sqrt(7.0) / 2, 0.75}}},
        // x²/9 + y²/4 = 1 and x²/4 + y²/9 = 1: x² = y² = 36/13.
        {"two ellipses",
         Ellipse(3, 2),
         Ellipse(2, 3),
         {{6 / std::sqrt(13.0), 6 / std::sqrt(13.0)},
          {-6 / std::sqrt(13.0), 6 / std::sqrt(13.0)},
          {-6 / std::sqrt(13.0), -6 / std::sqrt(13.0)},
          {6 / std::sqrt(13.0), -6 / std::sqrt(13.0)}}},
    };
    for (const auto& c : cases) {
        const auto points = Intersections(c.first, c.second);
        // Fatal on purpose: with differing counts the loop below would index past the expected
        // points. It also ends the test, so later cases are not run.
        ASSERT_EQ(points.size(), c.points.size()) << c.what;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.points[i].x, 1e-9) << c.what << " " << i;
            EXPECT_NEAR(points[i].y, c.points[i].y, 1e-9) << c.what << " " << i;
        }
        // Either way round.
        EXPECT_EQ(Intersections(c.second, c.first).size(), c.points.size()) << c.what;
    }
}

// Roots and captions are set by hand because the helpers give only coefficients. The vertex of x²
// − 2x − 3 is at x = 1, where y = 1 − 2 − 3 = −4.
TEST(WorksheetMarks, PointsAndLabelsAsAskedWithNotesForWhatDoesNotApply) {
    WorksheetFigure parabola = Curve(1, -2, -3);
    parabola.caption = {{"<i>y</i> = <i>x</i>² − 2<i>x</i> − 3", "", ""}};
    parabola.roots = {-1, 3};
    WorksheetFigure line = Line(2, -1);
    line.caption = {{"<i>y</i> = 2<i>x</i> − 1", "", ""}};

    std::vector<std::string> notes;
    // The marks come grouped by kind: first the roots, then the vertex, then the intercept.
    const auto alone = MarkPoints({parabola}, kMarkRoots | kMarkVertex | kMarkIntercept, 2, notes);
    ASSERT_EQ(alone.size(), 4u);
    EXPECT_EQ(alone[0].label, "x₁ = −1");
    EXPECT_EQ(alone[1].label, "x₂ = 3");
    EXPECT_EQ(alone[2].label, "S(1 | −4)");
    EXPECT_EQ(alone[2].at.y, -4);
    EXPECT_EQ(alone[3].label, "(0 | −3)");
    EXPECT_TRUE(notes.empty());

    // The line has no vertex, so it adds a note instead of a mark and the intercepts are not asked
    // for: one vertex and two crossings make three. With a second figure S becomes S₁. The
    // crossings 2 ± √6 are irrational, hence the ≈: −0.449 is shown as −0.45, and y = −1.899 as
    // −1.9 without its trailing zero.
    const auto both = MarkPoints({parabola, line}, kMarkVertex | kMarkIntersections, 2, notes);
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[0].label, "S₁(1 | −4)");
    EXPECT_EQ(both[1].label, "P₁ ≈ (−0.45 | −1.9)");
    EXPECT_EQ(both[2].label, "P₂ ≈ (4.45 | 7.9)");
    ASSERT_EQ(notes.size(), 1u);
    // The note quotes the caption as plain text, without its italic tags.
    EXPECT_EQ(notes[0], "--mark vertex: y = 2x − 1 is a line and has no vertex");

    // Emptied so that the comparison of the whole list below sees the note of this call alone.
    notes.clear();
    EXPECT_TRUE(MarkPoints({line}, kMarkIntersections, 2, notes).empty());
    EXPECT_EQ(notes,
              std::vector<std::string>{"--mark intersections: the exercise has only one figure"});
}

}  // namespace
}  // namespace kurvix
