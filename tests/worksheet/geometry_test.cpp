// The worksheet's vector figure: curve pieces that are the curve itself, ellipse pieces within
// their bound, and axis numbers that do not crowd.

#include "worksheet/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kurvix {
namespace {

// Evaluates the piece in Bernstein form: the weights u², 2ut and t² add up to 1, so t = 0 gives
// the start, t = 1 the end, and the control point only pulls the curve towards itself.
PlanePoint Quadratic(const QuadraticPiece& q, double t) {
    const double u = 1 - t;
    return {u * u * q.start.x + 2 * u * t * q.control.x + t * t * q.end.x,
            u * u * q.start.y + 2 * u * t * q.control.y + t * t * q.end.y};
}

// The same for a cubic, with four weights. The ellipse test and the arc test both measure what
// this returns, so an error here would show up as a deviation in both.
PlanePoint Cubic(const CubicPiece& c, double t) {
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * c.start.x + w1 * c.control1.x + w2 * c.control2.x + w3 * c.end.x,
            w0 * c.start.y + w1 * c.control1.y + w2 * c.control2.y + w3 * c.end.y};
}

// The edges count as inside. A positive slack widens the box on every side to forgive rounding; a
// slack of 0 tests the box as it is.
bool Inside(const PlaneBox& box, PlanePoint p, double slack) {
    return p.x >= box.left - slack && p.x <= box.right + slack && p.y >= box.bottom - slack &&
           p.y <= box.top + slack;
}

// The plane has 40 pixels a unit with its origin on the centre pixel. Of 393 columns the centre
// one is 196, leaving 196 on either side: 196 / 40 = 4.9. An even size has no middle pixel, so the
// sides differ: of 400 columns 200 lie left of column 200 and 199 right of it.
TEST(WorksheetGeometry, FramePlaneIsTheFramesPixelCentres) {
    const PlaneBox box = FramePlane(393, 353);
    EXPECT_DOUBLE_EQ(box.left, -4.9);
    EXPECT_DOUBLE_EQ(box.right, 4.9);
    EXPECT_DOUBLE_EQ(box.bottom, -4.4);
    EXPECT_DOUBLE_EQ(box.top, 4.4);
    const PlaneBox even = FramePlane(400, 300);  // centre column 200, row 150
    EXPECT_DOUBLE_EQ(even.left, -5);
    EXPECT_DOUBLE_EQ(even.right, 199 / 40.0);
    EXPECT_DOUBLE_EQ(even.top, 150 / 40.0);
    EXPECT_DOUBLE_EQ(even.bottom, -149 / 40.0);
}

struct CurveCase {
    const char* name;
    double a, b, c;
    // How many separate stretches of the curve lie in the box; 0 when it misses the box.
    std::size_t pieces;
};

class CurvePiecesTest : public ::testing::TestWithParam<CurveCase> {};

// Checks the pieces in both directions: every sampled point lies on the curve and in the box, and
// no visible stretch is left out between two pieces. The count is asserted first, as the loops
// would pass on an empty result.
TEST_P(CurvePiecesTest, EachPieceIsTheCurveInsideTheBox) {
    const CurveCase& k = GetParam();
    const PlaneBox box = FramePlane(393, 353);
    const auto pieces = CurvePieces(k.a, k.b, k.c, box);
    ASSERT_EQ(pieces.size(), k.pieces);
    for (const QuadraticPiece& piece : pieces) {
        // Pieces run from left to right, which the look at the gaps further down relies on.
        EXPECT_LT(piece.start.x, piece.end.x);
        // A 64th is exact in binary, so the sum reaches 1 without error and the end point is
        // sampled too.
        for (double t = 0; t <= 1; t += 1.0 / 64) {
            const PlanePoint p = Quadratic(piece, t);
            EXPECT_NEAR(p.y, (k.a * p.x + k.b) * p.x + k.c, 1e-12 * (1 + std::fabs(p.y)))
                << k.name << " at t " << t;
            EXPECT_TRUE(Inside(box, p, 1e-9)) << k.name << " leaves the box at x " << p.x;
        }
    }
    // Between the pieces the curve is outside the box.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        // The middle of the gap stands for all of it. For y = x² − 10 the arms end at x = ±√5.6,
        // so the middle is x = 0, where y = −10 is well below the box's −4.4.
        const double x = (pieces[i].end.x + pieces[i + 1].start.x) / 2;
        EXPECT_FALSE(Inside(box, {x, (k.a * x + k.b) * x + k.c}, 0)) << k.name;
    }
}

// The extremes test the cutting: y = 20x crosses the full height within x = ±0.22, 5000x² within
// about ±0.03, and 1e-12 x² + x has its second zero near x = −1e12, far from the box.
INSTANTIATE_TEST_SUITE_P(
    Figures, CurvePiecesTest,
    ::testing::Values(CurveCase{"y = x^2 - 3x + 2", 1, -3, 2, 1},
                      CurveCase{"y = x^2, cut at the top twice", 1, 0, 0, 1},
                      CurveCase{"y = -x^2 + 4, leaving at the bottom", -1, 0, 4, 1},
                      CurveCase{"y = x^2 - 10, two arms", 1, 0, -10, 2},
                      CurveCase{"y = 0.5x + 1/3", 0, 0.5, 1.0 / 3, 1},
                      CurveCase{"y = 20x, steep line", 0, 20, 0, 1},
                      CurveCase{"y = x^2 + 10, above the box", 1, 0, 10, 0},
                      CurveCase{"y = 1e-12 x^2 + x, nearly a line", 1e-12, 1, 0, 1},
                      CurveCase{"y = 5000x^2, narrow", 5000, 0, 0, 1}),
    [](const auto& info) { return std::to_string(info.index); });

struct EllipseCase {
    double rx, ry;
    double scale;  // lengths per unit of the plane, e.g. pixels at 300 dpi and 1 cm a unit
    // The number of connected stretches, each a chain of cubic pieces; 0 when the ellipse passes
    // outside the box.
    std::size_t runs;
};

class EllipseRunsTest : public ::testing::TestWithParam<EllipseCase> {};

// The bound a worksheet uses: 0.01 of a pixel at the finest print size; here measured in the
// same lengths as `scale`.
TEST_P(EllipseRunsTest, EveryPieceStaysWithinTheToleranceOfTheEllipse) {
    const EllipseCase& k = GetParam();
    const PlaneBox box = FramePlane(393, 353).Grown(0.1);
    const double tolerance = 0.01;
    const auto runs = EllipseRuns(k.rx, k.ry, box, k.scale, tolerance);
    ASSERT_EQ(runs.size(), k.runs);
    double worst = 0;
    for (const auto& run : runs) {
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (i > 0) {
                // Compared exactly, not nearly: neighbouring pieces must share the very same
                // point, or a run would have a gap.
                EXPECT_EQ(run[i].start.x, run[i - 1].end.x);
                EXPECT_EQ(run[i].start.y, run[i - 1].end.y);
            }
            for (double t = 0; t <= 1; t += 1.0 / 32) {
                const PlanePoint p = Cubic(run[i], t);
                // The distance to the ellipse, to first order: |F| / |grad F|.
                const double f = p.x * p.x / (k.rx * k.rx) + p.y * p.y / (k.ry * k.ry) - 1;
                // An example of the estimate: on the unit circle the point (1.01, 0) gives f =
                // 0.0201 and a gradient of 2.02, so 0.00995 for a true distance of 0.01.
                const double gx = 2 * p.x / (k.rx * k.rx), gy = 2 * p.y / (k.ry * k.ry);
                // The scale turns the distance from units of the plane into the lengths that the
                // tolerance is given in.
                worst = std::max(worst, std::fabs(f) / std::hypot(gx, gy) * k.scale);
                EXPECT_TRUE(Inside(box, p, 1e-6 * std::max(k.rx, k.ry)));
            }
        }
    }
    EXPECT_LE(worst, tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EllipseRunsTest,
    ::testing::Values(EllipseCase{1, 1, 40, 1},       // the frame's own scale
                      EllipseCase{3, 2, 118.11, 1},   // 1 cm a unit at 300 dpi
                      EllipseCase{3, 2, 1889.8, 1},   // 1 cm a unit at 4800 dpi
                      EllipseCase{20, 1, 1889.8, 2},  // its ends cut off left and right
                      EllipseCase{6, 6, 1889.8, 4},   // four arcs in the corners
                      EllipseCase{1000000, 3, 1889.8, 2},
                      EllipseCase{100, 100, 1e6, 0}),  // around the whole box
    [](const auto& info) { return std::to_string(info.index); });

// Builds the usual cubic for an arc of the unit circle, with handles of length k along the
// tangents at both ends; for a quarter circle k is about 0.5523.
TEST(WorksheetGeometry, ArcDeviationIsTheLargestDistanceFromTheCircle) {
    for (double angle : {std::numbers::pi / 2, 0.5, 0.1}) {
        const double k = 4.0 / 3 * std::tan(angle / 4);
        const CubicPiece arc{
            {1, 0},
            {1, k},
            {std::cos(angle) + k * std::sin(angle), std::sin(angle) - k * std::cos(angle)},
            {std::cos(angle), std::sin(angle)}};
        double worst = 0;
        for (double t = 0; t <= 1; t += 1.0 / 4096) {
            const PlanePoint p = Cubic(arc, t);
            worst = std::max(worst, std::fabs(std::hypot(p.x, p.y) - 1));
        }
        // The margin is relative because the deviation shrinks with about the sixth power of the
        // angle: near 3e-4 for a quarter circle, near 2e-11 for 0.1. The 1e-16 allows for
        // rounding.
        EXPECT_NEAR(worst, ArcDeviation(angle), 1e-3 * ArcDeviation(angle) + 1e-16) << angle;
    }
}

// A step fits when step times unit holds a label and its gap, here 12 + 3 = 15. At 2.83 a unit a
// step of 5 gives only 14.15, so 10 is taken; at 0.1 a step of 100 gives 10, so 200.
TEST(WorksheetGeometry, LabelStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double unit, label, gap;
        int step;
    } cases[] = {{28.35, 12, 3, 1}, {14.17, 12, 3, 2}, {5.67, 12, 3, 5},
                 {2.83, 12, 3, 10}, {1, 12, 3, 20},    {0.1, 12, 3, 200}};
    for (const Case& c : cases) EXPECT_EQ(LabelStep(c.unit, c.label, c.gap), c.step) << c.unit;
}

}  // namespace
}  // namespace kurvix
