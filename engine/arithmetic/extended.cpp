#include "engine/arithmetic/extended.h"

#include <cmath>

namespace kurvix {

// Faults are judged from the values: the compiler does not honour floating-point environment
// access, so the exception flags cannot be trusted to reflect a single operation.
Extended detail::CheckedNonFinite(Extended result, Extended a, Extended b) {
    if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) throw EInvalidOp();
    if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) throw EOverflow();
    return result;
}

Extended Div(Extended a, Extended b) {
    if (b == 0) {
        if (a == 0 || std::isnan(a)) throw EInvalidOp();
        throw EZeroDivide();
    }
    const Extended r = a / b;
    return std::isfinite(r) ? r : detail::CheckedNonFinite(r, a, b);
}

Extended Sqrt(Extended a) {
    if (a < 0) throw EInvalidOp();  // -0 is not below zero and has the root -0
    return std::sqrt(a);
}

}  // namespace kurvix
