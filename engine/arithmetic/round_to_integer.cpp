#include <cmath>
#include <cstdint>

#include "engine/arithmetic/conversions.h"

namespace kurvix {

std::int32_t RoundToInteger(Extended value) {
    // Far outside the range (and for NaN) there is nothing to round.
    if (!(std::fabs(value) < 0x1p62L)) throw EInvalidOp();
    // llrint rounds in the current mode, which the program never leaves: to nearest, ties to
    // even. A cast would truncate, and switching the x87 control word for it on every sample
    // costs more than the whole curve arithmetic.
    const long long rounded = std::llrint(value);
    if (rounded < INT32_MIN || rounded > INT32_MAX) throw EInvalidOp();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace kurvix
