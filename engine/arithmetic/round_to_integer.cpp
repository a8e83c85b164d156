#include <cmath>

#include "arithmetic/conversions.h"

namespace kurvix {

std::int32_t RoundToInteger(Extended value) {
    if (!std::isfinite(value)) throw EInvalidOp();
    // The program never leaves the default rounding mode: nearest, ties to even.
    const Extended rounded = std::nearbyint(value);
    // Judged before the conversion: a value that does not fit must not reach the cast.
    if (rounded < -2147483648.0L || rounded > 2147483647.0L) throw EInvalidOp();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace kurvix
