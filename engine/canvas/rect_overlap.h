#pragma once
// What two pixel rectangles share, and whether a rectangle holds any pixel: the clipping every
// canvas does before it draws.

#include <algorithm>

#include "engine/canvas/canvas.h"

namespace kurvix {

inline Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

inline bool IsEmpty(const Rect& r) {
    return r.Left >= r.Right || r.Top >= r.Bottom;
}

}  // namespace kurvix
