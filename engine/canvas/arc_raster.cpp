#include "engine/canvas/arc_raster.h"

#include <algorithm>

#include "engine/canvas/arc_sweep.h"
#include "engine/canvas/ellipse_outline.h"

namespace kurvix {

std::uint64_t RasterArc(const PixelSurface& surface, Coord x1, Coord y1, Coord x2, Coord y2,
                        Coord x3, Coord y3, Coord x4, Coord y4, std::uint32_t colour) {
    const EllipseOutline outline(x1, y1, x2, y2);
    if (surface.Empty() || outline.Left() == outline.Right() || outline.Top() == outline.Bottom())
        return 0;
    const ArcSweep sweep(outline.Left() + outline.Right(), outline.Top() + outline.Bottom(), x3, y3,
                         x4, y4);
    const Rect& clip = surface.clip;
    std::uint64_t written = 0;
    const auto light = [&](Coord x, Coord y) {
        if (surface.InClip(x, y) && sweep.Contains(x, y)) {
            surface.At(x, y) = colour;
            ++written;
        }
    };

    // Upper and lower pixel of every visible column.
    const Coord firstColumn = std::max(outline.Left(), clip.Left);
    const Coord lastColumn = std::min(outline.Right(), clip.Right - 1);
    for (Coord x = firstColumn; x <= lastColumn; ++x) {
        const Coord inset = outline.RowInset(x);
        const Coord upper = outline.Top() + inset, lower = outline.Bottom() - inset;
        light(x, upper);
        if (lower != upper) light(x, lower);
    }

    // Left and right pixel of every visible row, unless its column has already lit it.
    const auto litByColumn = [&](Coord x, Coord y) {
        const Coord inset = outline.RowInset(x);
        return y == outline.Top() + inset || y == outline.Bottom() - inset;
    };
    const Coord firstRow = std::max(outline.Top(), clip.Top);
    const Coord lastRow = std::min(outline.Bottom(), clip.Bottom - 1);
    for (Coord y = firstRow; y <= lastRow; ++y) {
        const Coord inset = outline.ColumnInset(y);
        const Coord left = outline.Left() + inset, right = outline.Right() - inset;
        if (left >= clip.Left && left < clip.Right && !litByColumn(left, y)) light(left, y);
        if (right != left && right >= clip.Left && right < clip.Right && !litByColumn(right, y))
            light(right, y);
    }
    return written;
}

}  // namespace kurvix
