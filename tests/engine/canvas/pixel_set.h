#pragma once
// What the canvas tests read back: the set of pixels that hold a value, and the colours as the
// buffer stores them.

#include <cstdint>
#include <set>
#include <utility>

#include "engine/canvas/raster_canvas.h"

namespace kurvix::pixels {

using Pixel = std::pair<Coord, Coord>;  // (x, y)
using PixelSet = std::set<Pixel>;

inline constexpr std::uint32_t kBlack = 0xFF000000, kFace = 0xFFF0F0F0, kRed = 0xFFFF0000,
                               kShadow = 0xFFA0A0A0, kHighlight = 0xFFFFFFFF;

// The pixels of `canvas` that hold `value`.
inline PixelSet PixelsOf(const RasterCanvas& canvas, std::uint32_t value = kBlack) {
    PixelSet set;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) == value) set.insert({x, y});
    return set;
}

inline bool Inside(const Rect& r, Coord x, Coord y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

inline PixelSet Within(const PixelSet& set, const Rect& r) {
    PixelSet in;
    for (const auto& [x, y] : set)
        if (Inside(r, x, y)) in.insert({x, y});
    return in;
}

}  // namespace kurvix::pixels
