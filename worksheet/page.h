#pragma once
// Where the parts of a worksheet go on its page, in points (1/72 inch), y downwards: the plane
// in a box of its own with the margins around it for the arrowheads, the axis names and the
// caption above.

#include "scene/render_options.h"
#include "worksheet/geometry.h"

namespace kurvix {

// The fixed margins around the plane's box, in points.
inline constexpr double kMarginLeft = 18;
inline constexpr double kMarginRight = 24;
inline constexpr double kMarginBottom = 18;
inline constexpr double kCaptionBand = 48;     // the caption's own height above the rest
inline constexpr double kMarginTop = 16;       // between the caption band and the plane's box
inline constexpr double kCaptionPadding = 18;  // on both sides of a caption wider than the box
inline constexpr double kCaptionLine = 30;     // each further figure's caption line below

struct WorksheetPage {
    PlaneBox plane;
    double unit = 0;  // one unit of the plane, in points
    double width = 0, height = 0;
    double plotLeft = 0, plotTop = 0;  // the page position of the plane box's top left corner

    double X(double x) const { return plotLeft + (x - plane.left) * unit; }
    double Y(double y) const { return plotTop + (plane.top - y) * unit; }
    double PlotWidth() const { return (plane.right - plane.left) * unit; }
    double PlotHeight() const { return (plane.top - plane.bottom) * unit; }
};

// One unit of the plane in points. A pixel is one pixel of the PNG at `dpi` there, and 1/96 inch
// (the length CSS gives it) in PDF and SVG.
double UnitPoints(const PaperLength& unit, int dpi, bool png);

// The page for `plane` at `unit` points a unit, at least as wide as a caption `captionWidth`
// points wide needs, with `captionLines` lines of caption (one a figure).
WorksheetPage LayOutPage(const PlaneBox& plane, double unit, double captionWidth,
                         int captionLines = 1);

}  // namespace kurvix
