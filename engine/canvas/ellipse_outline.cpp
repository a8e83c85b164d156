#include "engine/canvas/ellipse_outline.h"

#include <algorithm>
#include <cstdlib>

#include "engine/arithmetic/extended.h"
#include "engine/canvas/raster_range.h"

namespace kurvix {

EllipseOutline::EllipseOutline(Coord x1, Coord y1, Coord x2, Coord y2) {
    x1 = ClampToRasterRange(x1);
    y1 = ClampToRasterRange(y1);
    x2 = ClampToRasterRange(x2);
    y2 = ClampToRasterRange(y2);
    left_ = std::min(x1, x2);
    right_ = std::max(x1, x2);
    top_ = std::min(y1, y2);
    bottom_ = std::max(y1, y2);
}

Coord EllipseOutline::Inset(Coord along, Coord span, Coord across) {
    // With u = |2*along - span|, the distance from the centre doubled, the curve lies
    // (across / 2) * (1 - sqrt(1 - (u / span)^2)) inside the edge. Written as
    // across * u^2 / (2 * span * (span + sqrt((span - u) * (span + u)))) nothing cancels, even for
    // boxes billions of pixels wide, and it takes one division and one square root.
    const Coord u = std::abs(2 * along - span);
    // Outside the box (or for a box without width) the curve has no point here: no inset.
    if (span <= 0 || u > span) return 0;
    // Every integer here is below 2^63 and exact in extended precision; each step rounds once.
    const Extended uu = Mul(u, u);
    const Extended rest = Mul(span - u, span + u);
    const Extended inset = Div(Mul(across, uu), Mul(Mul(2, span), Add(span, Sqrt(rest))));
    // To the nearest pixel, ties to even. 0 <= inset <= across / 2, clamped anyway.
    return std::clamp<Coord>(RoundToInt64(inset), 0, across);
}

}  // namespace kurvix
