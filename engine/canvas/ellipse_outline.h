#pragma once
// The outline of the axis-parallel ellipse inscribed in a box, as whole pixels. Pixel centres
// sit on integer coordinates; the box's edge columns and rows are the ellipse's extreme pixels,
// so the centre ((Left + Right) / 2, (Top + Bottom) / 2) may fall on a half pixel.
//
// Each column of the box has an upper and a lower outline pixel, the ones nearest the curve, and
// each row a left and a right one. Together they make a closed, 8-connected outline: the columns
// cover where the curve is flat, the rows where it is steep. Both insets are measured from the
// box's edges, which keeps the outline mirror-symmetric in both axes.

#include "engine/canvas/canvas.h"

namespace kurvix {

class EllipseOutline {
  public:
    // Corners in either order; the box must have non-zero width and height.
    EllipseOutline(Coord x1, Coord y1, Coord x2, Coord y2);

    Coord Left() const { return left_; }
    Coord Top() const { return top_; }
    Coord Right() const { return right_; }
    Coord Bottom() const { return bottom_; }

    // For a column Left..Right: rows Top + inset and Bottom - inset hold its outline pixels.
    Coord RowInset(Coord x) const { return Inset(x - left_, right_ - left_, bottom_ - top_); }
    // For a row Top..Bottom: columns Left + inset and Right - inset hold its outline pixels.
    Coord ColumnInset(Coord y) const { return Inset(y - top_, bottom_ - top_, right_ - left_); }

  private:
    // How far the curve lies inside the edge across the axis of `span` at `along` (0..span) on
    // it, for a box `span` by `across`, rounded to whole pixels.
    static Coord Inset(Coord along, Coord span, Coord across);

    Coord left_, top_, right_, bottom_;
};

}  // namespace kurvix
