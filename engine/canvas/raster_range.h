#pragma once
// The rasterisers solve their clipping in exact integer arithmetic with 128-bit intermediates.
// Coordinates are pulled into +-2^60 first so that no product of two differences can overflow;
// the program's own coordinates stay far inside that bound (below 2^40). The compiler's own
// 128-bit type is used where there is one; elsewhere (or when the build asks for the plain C++
// forms with KURVIX_PORTABLE_ONLY) a class of two 64-bit halves gives the same results.

#include <algorithm>

#include "engine/canvas/canvas.h"

#if !defined(__SIZEOF_INT128__) || defined(KURVIX_PORTABLE_ONLY)
#include "engine/canvas/portable_wide_int.h"
#endif

namespace kurvix {

#if defined(__SIZEOF_INT128__) && !defined(KURVIX_PORTABLE_ONLY)
__extension__ typedef __int128 WideInt;  // not in ISO C++, hence the marker
#else
using WideInt = PortableWideInt;
#endif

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
