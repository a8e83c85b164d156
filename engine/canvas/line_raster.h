#pragma once
// A one-pixel solid line rasterised by an exact integer rule and clipped before it is drawn.
//
// The rule: with n = max(|dx|, |dy|) steps along the major axis, step i = 0 .. n-1 lights the
// pixel i along the major axis and floor((2*i*|dminor| + n) / (2*n)) along the minor one, each in
// the direction of the line. The end point itself is never lit; a zero-length line lights nothing.

#include <cstdint>

#include "engine/canvas/pixel_surface.h"

namespace kurvix {

// Lights the pixels of the line from (x0, y0) towards (x1, y1) that lie in the surface's clip and
// returns how many it wrote. The cost is proportional to that number, however long the line.
std::uint64_t RasterLine(const PixelSurface& surface, Coord x0, Coord y0, Coord x1, Coord y1,
                         std::uint32_t colour);

}  // namespace kurvix
