#pragma once
// What the rasterisers draw on: a row-major 32-bit pixel buffer and the rectangle of it that may
// be written (Left..Right-1 x Top..Bottom-1, always inside the buffer, possibly empty).

#include <cstddef>
#include <cstdint>

#include "engine/canvas/canvas.h"

namespace kurvix {

struct PixelSurface {
    std::uint32_t* pixels = nullptr;
    Coord stride = 0;  // pixels per row
    Rect clip;

    bool Empty() const { return clip.Left >= clip.Right || clip.Top >= clip.Bottom; }
    bool InClip(Coord x, Coord y) const {
        return x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
    }
    std::uint32_t& At(Coord x, Coord y) const { return pixels[std::size_t(y * stride + x)]; }
};

}  // namespace kurvix
