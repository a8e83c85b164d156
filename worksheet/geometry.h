#pragma once
// The figure of a worksheet as exact vector geometry in the units of the plane: the visible
// pieces of a parabola or line as quadratic Bézier curves, the ellipse as cubic ones, and the
// spacing of the axis numbers. Nothing here draws.

#include <vector>

namespace kurvix {

struct PlanePoint {
    double x = 0, y = 0;
};

// A rectangle of the plane, y upwards.
struct PlaneBox {
    double left = 0, right = 0, bottom = 0, top = 0;

    PlaneBox Grown(double margin) const {
        return {left - margin, right + margin, bottom - margin, top + margin};
    }
};

// The part of the plane that a frame of this size shows: the centre pixel is the origin and 40
// pixels are one unit, so the box runs from the first to the last pixel's centre.
PlaneBox FramePlane(int width, int height);

// One piece of y = a·x² + b·x + c (a may be 0): start, control and end point. A quadratic Bézier
// with these points is the curve itself, not an approximation of it.
struct QuadraticPiece {
    PlanePoint start, control, end;
};

// The pieces of the curve that lie inside `box`, left to right; the curve leaves the box only at
// their ends.
std::vector<QuadraticPiece> CurvePieces(double a, double b, double c, const PlaneBox& box);

struct CubicPiece {
    PlanePoint start, control1, control2, end;
};

// The outline of x²/rx² + y²/ry² = 1 where it lies inside `box`, as runs of cubic Bézier pieces,
// each run one connected arc (the whole outline is one closed run when it lies inside). Each
// piece stays within `tolerance` of the true ellipse when the plane is drawn at `scale` lengths
// per unit, whatever the size of the ellipse.
std::vector<std::vector<CubicPiece>> EllipseRuns(double rx, double ry, const PlaneBox& box,
                                                 double scale, double tolerance);

// The largest distance of a cubic approximation of a circular arc of `angle` radians from the
// unit circle, with the usual control length 4/3·tan(angle/4).
double ArcDeviation(double angle);

// Every how many units the axis numbers go (1, 2, 5, 10, 20, 50 …) so that numbers `labelLength`
// long, with `gap` between them, fit where one unit is `unitLength` long.
int LabelStep(double unitLength, double labelLength, double gap);

}  // namespace kurvix
