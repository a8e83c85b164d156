#include "arithmetic/extended.h"

#include <cmath>

namespace kurvix {

namespace {

// Faults are judged from the values: the compiler does not honour floating-point environment
// access, so the exception flags cannot be trusted to reflect a single operation.
Extended Checked(Extended result, Extended a, Extended b) {
    if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) throw EInvalidOp();
    if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) throw EOverflow();
    return result;
}

}  // namespace

Extended Add(Extended a, Extended b) {
    return Checked(a + b, a, b);
}

Extended Sub(Extended a, Extended b) {
    return Checked(a - b, a, b);
}

Extended Mul(Extended a, Extended b) {
    return Checked(a * b, a, b);
}

Extended Div(Extended a, Extended b) {
    if (b == 0) {
        if (a == 0 || std::isnan(a)) throw EInvalidOp();
        throw EZeroDivide();
    }
    return Checked(a / b, a, b);
}

Extended Sqrt(Extended a) {
    if (a < 0) throw EInvalidOp();  // -0 is not below zero and has the root -0
    return std::sqrt(a);
}

}  // namespace kurvix
