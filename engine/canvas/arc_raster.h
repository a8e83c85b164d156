#pragma once
// An elliptic arc drawn into a clipped surface: the outline pixels of EllipseOutline whose
// direction from the centre ArcSweep covers, each written once. Only the box's columns and rows
// inside the clip are visited, so an ellipse far larger than the surface costs what shows.

#include <cstdint>

#include "engine/canvas/pixel_surface.h"

namespace kurvix {

// Arc(x1, y1, x2, y2, x3, y3, x4, y4) of the canvas; returns the number of pixels written.
// A box of zero width or height draws nothing.
std::uint64_t RasterArc(const PixelSurface& surface, Coord x1, Coord y1, Coord x2, Coord y2,
                        Coord x3, Coord y3, Coord x4, Coord y4, std::uint32_t colour);

}  // namespace kurvix
