#include "engine/canvas/line_raster.h"

#include <algorithm>
#include <cstdlib>

#include "engine/canvas/pixel_fill.h"
#include "engine/canvas/raster_range.h"

namespace kurvix {
namespace {

// The steps first .. last of a line that fall inside the clip (none when first > last).
struct StepRange {
    Coord first;
    Coord last;
};

// Steps whose major coordinate m0 + sign*i lies in [lo, hi).
StepRange MajorSteps(Coord m0, int sign, Coord lo, Coord hi) {
    if (sign > 0) return {lo - m0, hi - 1 - m0};
    return {m0 - (hi - 1), m0 - lo};
}

// Steps whose minor offset floor((2*i*dm + n) / (2*n)) lies in [lo, hi]. The offset never
// decreases with i, so these steps form one range. `Int` must hold the two numerators below,
// whose magnitudes are at most 2*n*max(|lo|, |hi| + 1) + n + 1; 2*dm <= 2*n is smaller.
template <class Int>
StepRange MinorSteps(Coord n, Coord dm, Coord lo, Coord hi) {
    if (dm == 0) return lo <= 0 && hi >= 0 ? StepRange{0, n - 1} : StepRange{1, 0};
    const Int twoN = Int(2) * n, twoDm = Int(2) * dm;
    // offset >= lo  <=>  2*i*dm + n >= 2*n*lo
    const Int first = CeilDiv<Int>(twoN * lo - n, twoDm);
    // offset <= hi  <=>  2*i*dm + n <= 2*n*(hi + 1) - 1
    const Int last = FloorDiv<Int>(twoN * (Int(hi) + 1) - n - 1, twoDm);
    // The caller clamps both to 0 .. n-1; pulling them near that range first keeps them exact
    // in 64 bits.
    return {Coord(std::clamp<Int>(first, -1, n)), Coord(std::clamp<Int>(last, -1, n))};
}

// The minor offset of step i and the remainder of its division, from which Bresenham's error
// term carries on.
struct MinorStart {
    Coord offset;
    Coord remainder;
};

// `Int` must hold 2*i*dm + n, below 2*n*n for a step i < n (dm <= n).
template <class Int>
MinorStart MinorAt(Coord n, Coord dm, Coord i) {
    const Int numerator = Int(2) * i * dm + n, twoN = Int(2) * n;
    return {Coord(numerator / twoN), Coord(numerator % twoN)};
}

}  // namespace

std::uint64_t RasterLine(const PixelSurface& surface, Coord x0, Coord y0, Coord x1, Coord y1,
                         std::uint32_t colour) {
    if (surface.Empty()) return 0;
    x0 = ClampToRasterRange(x0);
    y0 = ClampToRasterRange(y0);
    x1 = ClampToRasterRange(x1);
    y1 = ClampToRasterRange(y1);
    const Rect& clip = surface.clip;
    // Every lit pixel lies in the box spanned by the two end points.
    if (std::max(x0, x1) < clip.Left || std::min(x0, x1) >= clip.Right ||
        std::max(y0, y1) < clip.Top || std::min(y0, y1) >= clip.Bottom)
        return 0;

    const Coord dx = x1 - x0, dy = y1 - y0;
    const Coord adx = std::abs(dx), ady = std::abs(dy);
    const bool xMajor = adx >= ady;
    const Coord n = xMajor ? adx : ady;
    if (n == 0) return 0;
    const Coord dm = xMajor ? ady : adx;
    const Coord m0 = xMajor ? x0 : y0, k0 = xMajor ? y0 : x0;
    const int majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorSign = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const Coord majorLo = xMajor ? clip.Left : clip.Top,
                majorHi = xMajor ? clip.Right : clip.Bottom;
    const Coord minorLo = xMajor ? clip.Top : clip.Left,
                minorHi = xMajor ? clip.Bottom : clip.Right;

    Coord first = 0, last = n - 1;
    MinorStart start{0, n};
    if (!surface.InClip(x0, y0) || !surface.InClip(x1, y1)) {
        const StepRange byMajor = MajorSteps(m0, majorSign, majorLo, majorHi);
        const Coord offsetLo = minorSign > 0 ? minorLo - k0 : k0 - (minorHi - 1);
        const Coord offsetHi = minorSign > 0 ? minorHi - 1 - k0 : k0 - minorLo;
        // Lines of the size the screen shows are solved in 64 bits, which is much faster: with
        // n < 2^30 and both offsets within 2^31 of zero, 2*n*max(|lo|, |hi| + 1) + n + 1 stays
        // below (2^31 - 2) * 2^31 + 2^30 < 2^62, and 2*n*n below 2^61. Longer lines (n up to
        // 2^61, the ends lying within 2^60 of zero) need 128 bits: 2*n*n reaches 2^123. The
        // offsets of a line that reaches the clip are at most n plus the clip's extent; they are
        // checked all the same, so that the bound does not rest on that.
        constexpr Coord kSmallSteps = Coord{1} << 30, kSmallOffset = Coord{1} << 31;
        const bool small = n < kSmallSteps && std::abs(offsetLo) < kSmallOffset &&
                           std::abs(offsetHi) < kSmallOffset;
        const StepRange byMinor = small ? MinorSteps<Coord>(n, dm, offsetLo, offsetHi)
                                        : MinorSteps<WideInt>(n, dm, offsetLo, offsetHi);
        first = std::max({Coord{0}, byMajor.first, byMinor.first});
        last = std::min({n - 1, byMajor.last, byMinor.last});
        if (first > last) return 0;
        start = small ? MinorAt<Coord>(n, dm, first) : MinorAt<WideInt>(n, dm, first);
    }
    // Otherwise both ends lie in the clip, and so does every step between them.
    const Coord count = last - first + 1;

    Coord remainder = start.remainder;
    const Coord majorAt = m0 + majorSign * first, minorAt = k0 + minorSign * start.offset;
    const Coord x = xMajor ? majorAt : minorAt, y = xMajor ? minorAt : majorAt;

    std::uint32_t* const pixels = surface.pixels;
    const Coord stride = surface.stride;
    Coord index = y * stride + x;
    const Coord majorStep = majorSign * (xMajor ? 1 : stride);
    const Coord minorStep = minorSign * (xMajor ? stride : 1);

    if (dm == 0) {
        if (xMajor) {
            FillPixels(pixels + (majorSign > 0 ? index : index - (count - 1)), std::size_t(count),
                       colour);
        } else {
            for (Coord i = 0; i < count; ++i, index += majorStep) pixels[index] = colour;
        }
        return std::uint64_t(count);
    }

    // Bresenham's error term: the minor offset grows by one whenever the remainder passes 2*n.
    // |dm| <= n, so it grows by at most one per step. n <= 2^61 (the ends lie within 2^60 of
    // zero), so the remainder plus 2*dm stays below 4*n <= 2^63.
    const Coord twoN = 2 * n, twoDm = 2 * dm;
    for (Coord i = 0; i < count; ++i) {
        pixels[index] = colour;
        remainder += twoDm;
        const Coord carry = -Coord(remainder >= twoN);  // all ones or zero
        remainder -= twoN & carry;
        index += majorStep + (minorStep & carry);
    }
    return std::uint64_t(count);
}

}  // namespace kurvix
