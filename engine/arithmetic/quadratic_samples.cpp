#include "engine/arithmetic/quadratic_samples.h"

namespace kurvix {
namespace {

// Below this in magnitude a sum rounds into the 32-bit range.
constexpr std::int32_t kInRange = 2147483647;

}  // namespace

std::size_t QuadraticSamples(Extended a, Extended b, Extended c, std::int32_t first,
                             std::size_t count, std::int32_t* out) {
    const Extended limit = kInRange;
    std::size_t i = 0;
#if defined(KURVIX_EXTENDED_IN_SOFTWARE)
    // The software steps check themselves, at little cost in their usual case; a fault stops the
    // loop at its sample all the same.
    try {
        for (; i < count; ++i) {
            const std::int32_t x = first + std::int32_t(i);
            const Extended square = static_cast<Extended>(x * x);
            const Extended sum = Add(Add(Mul(a, square), Mul(b, x)), c);
            if (!(Fabs(sum) < limit)) break;
            out[i] = RoundToInt32(sum);  // inside the range: no fault
        }
    } catch (const EMathError&) {
    }
#else
    for (; i < count; ++i) {
        const std::int32_t x = first + std::int32_t(i);
        const Extended square = static_cast<Extended>(x * x);
        const Extended sum = ((a * square) + (b * x)) + c;
        // Also false for NaN.
        if (!(Fabs(sum) < limit)) break;
        out[i] = RoundToInt32(sum);  // inside the range: no fault
    }
#endif
    return i;
}

}  // namespace kurvix
