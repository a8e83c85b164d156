/*
 * Decides from the signs of exact cross and dot products, without angles, whether a pixel lies on
 * the arc. The constructor turns both radial points into directions and classifies the end once.
 * Contains converts each pixel likewise and compares.
 */
#include "engine/canvas/arc_sweep.h"

#include "engine/canvas/raster_range.h"

namespace kurvix {
namespace {

WideInt Cross(Coord ax, Coord ay, Coord bx, Coord by) {
    return WideInt(ax) * by - WideInt(ay) * bx;
}
WideInt Dot(Coord ax, Coord ay, Coord bx, Coord by) {
    return WideInt(ax) * bx + WideInt(ay) * by;
}

}  // namespace

ArcSweep::ArcSweep(Coord centreX2, Coord centreY2, Coord startX, Coord startY, Coord endX,
                   Coord endY)
    : centreX2_(centreX2), centreY2_(centreY2) {
    start_ = Toward(startX, startY);
    end_ = Toward(endX, endY);
    whole_ =
        (startX == endX && startY == endY) || (Cross(start_.x, start_.y, end_.x, end_.y) == 0 &&
                                               Dot(start_.x, start_.y, end_.x, end_.y) > 0);
    endHalf_ = HalfTurn(end_);
}

ArcSweep::Direction ArcSweep::Toward(Coord x, Coord y) const {
    // With centreX2_ = 5, x = 3 gives 6 - 5 = 1, half a pixel right of the centre.
    const Direction d{2 * ClampToRasterRange(x) - centreX2_, centreY2_ - 2 * ClampToRasterRange(y)};
    return d.x == 0 && d.y == 0 ? Direction{1, 0} : d;
}

int ArcSweep::HalfTurn(Direction d) const {
    const WideInt cross = Cross(start_.x, start_.y, d.x, d.y);
    if (cross != 0) return cross > 0 ? 0 : 1;
    // Parallel to the start: 0 along it, 1 exactly opposite.
    return Dot(start_.x, start_.y, d.x, d.y) > 0 ? 0 : 1;
}

bool ArcSweep::Contains(Coord x, Coord y) const {
    if (whole_) return true;
    const Direction d = Toward(x, y);
    const int half = HalfTurn(d);
    // Different halves settle it: d in 0 with the end in 1 is covered, the reverse is not.
    if (half != endHalf_) return half < endHalf_;
    // Within one half turn the end is counter-clockwise of d exactly when d x end >= 0.
    return Cross(d.x, d.y, end_.x, end_.y) >= 0;
}

}  // namespace kurvix
