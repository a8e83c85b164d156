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

    // The outline is mirror-symmetric (see EllipseOutline): a column and its mirror image share
    // their inset, and so do a row and its mirror image, so each is computed once for both.
    // Upper and lower pixel of every visible column.
    const Coord firstColumn = std::max(outline.Left(), clip.Left);
    const Coord lastColumn = std::min(outline.Right(), clip.Right - 1);
    const Coord mirrorX = outline.Left() + outline.Right();
    for (Coord x = firstColumn; x <= lastColumn; ++x) {
        const Coord mirror = mirrorX - x;
        if (mirror < x && mirror >= firstColumn) continue;  // done with its mirror image
        const Coord inset = outline.RowInset(x);
        const Coord upper = outline.Top() + inset, lower = outline.Bottom() - inset;
        const bool both = mirror != x && mirror >= firstColumn && mirror <= lastColumn;
        for (const Coord column : {x, mirror}) {
            light(column, upper);
            if (lower != upper) light(column, lower);
            if (!both) break;
        }
    }

    // Left and right pixel of every visible row, unless its column has already lit it. The two
    // columns mirror each other.
    const Coord firstRow = std::max(outline.Top(), clip.Top);
    const Coord lastRow = std::min(outline.Bottom(), clip.Bottom - 1);
    const Coord mirrorY = outline.Top() + outline.Bottom();
    for (Coord y = firstRow; y <= lastRow; ++y) {
        const Coord mirror = mirrorY - y;
        if (mirror < y && mirror >= firstRow) continue;
        const Coord inset = outline.ColumnInset(y);
        const Coord left = outline.Left() + inset, right = outline.Right() - inset;
        const bool leftShows = left >= clip.Left && left < clip.Right;
        const bool rightShows = right != left && right >= clip.Left && right < clip.Right;
        if (!leftShows && !rightShows) continue;
        const Coord columnInset = outline.RowInset(left);
        const Coord upper = outline.Top() + columnInset, lower = outline.Bottom() - columnInset;
        const bool both = mirror != y && mirror >= firstRow && mirror <= lastRow;
        for (const Coord row : {y, mirror}) {
            if (row != upper && row != lower) {  // else lit by its columns
                if (leftShows) light(left, row);
                if (rightShows) light(right, row);
            }
            if (!both) break;
        }
    }
    return written;
}

}  // namespace kurvix
