#pragma once
// The extended type as the processor's own x87 long double, with the program's fault policy.
// Only where long double is that format (see extended_path.h).

#include "engine/arithmetic/extended_path.h"

#if defined(KURVIX_X87_LONG_DOUBLE)

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/arithmetic/decimal_digits.h"
#include "engine/arithmetic/extended_bits.h"
#include "engine/arithmetic/math_errors.h"

namespace kurvix::hard {

namespace detail {
// Judges a result that is not finite; raises when the operation itself caused it.
long double CheckedNonFinite(long double result, long double a, long double b);
}  // namespace detail

// Inline, because the curve tracer runs them thousands of times per repaint; only results that
// are not finite leave the fast path.
inline long double Add(long double a, long double b) {
    const long double r = a + b;
    return __builtin_isfinite(r) ? r : detail::CheckedNonFinite(r, a, b);
}
inline long double Sub(long double a, long double b) {
    const long double r = a - b;
    return __builtin_isfinite(r) ? r : detail::CheckedNonFinite(r, a, b);
}
inline long double Mul(long double a, long double b) {
    const long double r = a * b;
    return __builtin_isfinite(r) ? r : detail::CheckedNonFinite(r, a, b);
}
long double Div(long double a, long double b);
long double Sqrt(long double a);
inline long double Neg(long double a) {
    return -a;
}

inline bool IsNaN(long double a) {
    return std::isnan(a);
}
inline bool IsInf(long double a) {
    return std::isinf(a);
}
inline bool IsFinite(long double a) {
    return std::isfinite(a);
}
inline bool SignBit(long double a) {
    return std::signbit(a);
}
inline long double Fabs(long double a) {
    return std::fabs(a);
}
inline long double Ldexp(long double a, int n) {
    return std::ldexp(a, n);
}

inline ExtendedBits BitsOf(long double x) {
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    ExtendedBits b;
    std::memcpy(&b.significand, bytes, 8);
    std::memcpy(&b.signExponent, bytes + 8, 2);
    return b;
}
inline long double FromBits(ExtendedBits b) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &b.significand, 8);
    std::memcpy(bytes + 8, &b.signExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

std::int32_t RoundToInt32(long double a);
inline std::int64_t RoundToInt64(long double a) {
    // llrint rounds in the current mode, which the program never leaves: to nearest, ties to
    // even; out of range it gives the processor's "integer indefinite", INT64_MIN.
    return std::llrint(a);
}

long double DecimalToExtended(std::string_view digits, std::int64_t power);
DecimalDigits ToDecimalDigits(long double magnitude);

}  // namespace kurvix::hard

#endif
