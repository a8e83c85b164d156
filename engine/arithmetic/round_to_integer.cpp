#include <cmath>

#include "arithmetic/conversions.h"

namespace kurvix {

std::int32_t RoundToInteger(Extended value) {
    // Far outside the range (and for NaN) there is nothing to round.
    if (!(std::fabs(value) < 0x1p62L)) throw EInvalidOp();
    // Below 2^63 in magnitude, adding and taking away 2^63 leaves no fraction bits, so the
    // hardware rounds the value to an integer, to nearest with ties to even (the program never
    // leaves that mode). Much cheaper than nearbyint, which saves and restores the environment.
    const Extended shift = std::signbit(value) ? -0x1p63L : 0x1p63L;
    const Extended rounded = (value + shift) - shift;
    // Judged before the conversion: a value that does not fit must not reach the cast.
    if (rounded < -2147483648.0L || rounded > 2147483647.0L) throw EInvalidOp();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace kurvix
