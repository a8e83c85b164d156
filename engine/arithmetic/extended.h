#pragma once
// 80-bit extended arithmetic with the program's fault policy: an invalid operation, a division
// of a non-zero value by zero and an overflow are failures; underflow, denormals and inexact
// results are not. Every operation the plot engine performs on reals goes through these helpers,
// so that a fault is raised at exactly the step that causes it.

#include <limits>

#include "engine/arithmetic/math_errors.h"

namespace kurvix {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Kurvix needs long double to be the x87 80-bit extended format");

namespace detail {
// Judges a result that is not finite; raises when the operation itself caused it.
Extended CheckedNonFinite(Extended result, Extended a, Extended b);
}  // namespace detail

// Inline, because the curve tracer runs them thousands of times per repaint; only results that
// are not finite leave the fast path.
inline Extended Add(Extended a, Extended b) {
    const Extended r = a + b;
    return __builtin_isfinite(r) ? r : detail::CheckedNonFinite(r, a, b);
}
inline Extended Sub(Extended a, Extended b) {
    const Extended r = a - b;
    return __builtin_isfinite(r) ? r : detail::CheckedNonFinite(r, a, b);
}
inline Extended Mul(Extended a, Extended b) {
    const Extended r = a * b;
    return __builtin_isfinite(r) ? r : detail::CheckedNonFinite(r, a, b);
}
Extended Div(Extended a, Extended b);
Extended Sqrt(Extended a);
inline Extended Neg(Extended a) {
    return -a;
}

}  // namespace kurvix
