#pragma once
// The rasterisers solve their clipping in exact integer arithmetic with 128-bit intermediates.
// Coordinates are pulled into +-2^60 first so that no product of two differences can overflow;
// the program's own coordinates stay far inside that bound (below 2^40).

#include <algorithm>

#include "engine/canvas/canvas.h"

namespace kurvix {

__extension__ typedef __int128 WideInt;

inline constexpr Coord kRasterCoordLimit = Coord{1} << 60;

inline constexpr Coord ClampToRasterRange(Coord c) {
    return std::clamp(c, -kRasterCoordLimit, kRasterCoordLimit);
}

// floor(a / b) and ceil(a / b) for b > 0, in 64 or 128 bits.
template <class Int>
constexpr Int FloorDiv(Int a, Int b) {
    const Int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
template <class Int>
constexpr Int CeilDiv(Int a, Int b) {
    const Int q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

}  // namespace kurvix
