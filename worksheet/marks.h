#pragma once
// The points a worksheet marks on its figures and their labels in school form: the roots, a
// parabola's vertex, the y-intercept and where two figures meet, worked out in extended
// precision from the values the figures are drawn with. Nothing here draws.

#include <string>
#include <vector>

#include "worksheet/figure.h"
#include "worksheet/geometry.h"

namespace kurvix {

// A number as a worksheet writes it: a real minus sign, at most `decimals` decimals, trailing
// zeros dropped; `rounded` when that is not the number itself.
struct SchoolNumber {
    std::string text;
    bool rounded = false;
};
SchoolNumber FormatSchoolNumber(double value, int decimals);

// Where two figures meet, left to right (for two ellipses, counter-clockwise from the right);
// a tangent point is one point. Identical figures, parallel lines and figures apart give none.
std::vector<PlanePoint> Intersections(const WorksheetFigure& first, const WorksheetFigure& second);

struct MarkedPoint {
    PlanePoint at;
    std::string label;  // "S(1 | −4)", "x₁ = −1"
};

// The points `marks` (WorksheetMark bits) asks for on `figures`, labelled with at most
// `decimals` decimals. A mark that does not apply to a figure (the vertex of a line) adds a
// one-line note to `notes` instead of a point.
std::vector<MarkedPoint> MarkPoints(const std::vector<WorksheetFigure>& figures, unsigned marks,
                                    int decimals, std::vector<std::string>& notes);

}  // namespace kurvix
