#include "engine/arithmetic/quadratic_samples.h"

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

#else

Extended Product(Extended a, Extended b) {
    return a * b;
}
Extended Sum(Extended a, Extended b) {
    return a + b;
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
        out[i] = RoundToInt32(sum);  // inside the range: no fault
    }
    return count;
}

}  // namespace kurvix
