#include "engine/arithmetic/quadratic_samples.h"

#include <cstring>

namespace kurvix {
namespace {

// Below this in magnitude a sum rounds into the 32-bit range.
constexpr std::int32_t kInRange = 2147483647;

#if defined(KURVIX_EXTENDED_IN_SOFTWARE)

Extended Product(Extended a, Extended b) {
    return soft::RawMul(a, b);
}
Extended Sum(Extended a, Extended b) {
    return soft::RawAdd(a, b);
}
std::int32_t Nearest(Extended value) {
    return soft::RoundToInt32(value);
}

#else

Extended Product(Extended a, Extended b) {
    return a * b;
}
Extended Sum(Extended a, Extended b) {
    return a + b;
}
// 3 * 2^62 has the unit as its last significand bit: adding it rounds the value to an integer in
// the processor's mode, which the program never leaves (to nearest, ties to even), exactly as the
// library's llrint does, and the integer stands in the significand's low bits. A call and two
// 80-bit loads and stores less per sample, which was a good part of a curve's cost.
std::int32_t Nearest(Extended value) {
    constexpr Extended kShift = 0x1.8p63L;
    const Extended shifted = value + kShift;
    std::uint64_t significand;
    std::memcpy(&significand, &shifted, sizeof significand);
    return static_cast<std::int32_t>(significand - (std::uint64_t{3} << 62));
}

#endif

}  // namespace

std::size_t QuadraticSamples(Extended a, Extended b, Extended c, std::int32_t first,
                             std::size_t count, std::int32_t* out) {
    const Extended limit = kInRange;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t x = first + std::int32_t(i);
        const Extended square = static_cast<Extended>(x * x);
        const Extended sum = Sum(Sum(Product(a, square), Product(b, x)), c);
        // Also false for NaN.
        if (!(Fabs(sum) < limit)) return i;
        out[i] = Nearest(sum);
    }
    return count;
}

}  // namespace kurvix
