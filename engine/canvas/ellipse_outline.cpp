#include "engine/canvas/ellipse_outline.h"

#include <algorithm>
#include <cmath>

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
    const long double uu = static_cast<long double>(u) * static_cast<long double>(u);
    // Both factors are below 2^63 and exact in long double; their product rounds once.
    const long double rest =
        static_cast<long double>(span - u) * static_cast<long double>(span + u);
    const long double inset =
        static_cast<long double>(across) * uu / (2.0L * span * (span + std::sqrt(rest)));
    // To the nearest pixel. llrint keeps the x87 control word as it is, which a cast or floor
    // would switch back and forth for every column. 0 <= inset <= across / 2, clamped anyway.
    return std::clamp<Coord>(std::llrint(inset), 0, across);
}

}  // namespace kurvix
