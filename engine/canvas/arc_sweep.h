#pragma once
// Which directions around an ellipse's centre an arc covers: counter-clockwise in the
// mathematical sense (up on the screen is smaller y) from the radial through a start point to
// the radial through an end point, both radials included. Coinciding points, or two points on the
// same radial, mean the whole turn. A point on the centre counts as lying on the positive x axis.
// All tests are exact: positions are doubled so that a half-pixel centre stays integral.

#include "engine/canvas/canvas.h"

namespace kurvix {

class ArcSweep {
  public:
    // The centre is (centreX2 / 2, centreY2 / 2).
    ArcSweep(Coord centreX2, Coord centreY2, Coord startX, Coord startY, Coord endX, Coord endY);

    bool Contains(Coord x, Coord y) const;

  private:
    struct Direction {
        Coord x, y;  // doubled, y pointing up
    };
    Direction Toward(Coord x, Coord y) const;
    // 0 for directions less than half a turn counter-clockwise from the start, 1 for the rest.
    int HalfTurn(Direction d) const;

    Coord centreX2_, centreY2_;
    Direction start_, end_;
    int endHalf_ = 0;
    bool whole_ = false;
};

}  // namespace kurvix
