#pragma once
// The extended type as the processor's own x87 long double, with the program's fault policy.
// Only where long double is that format (see extended_path.h).

#include "engine/arithmetic/extended_path.h"

#if defined(KURVIX_X87_LONG_DOUBLE)

#include <climits>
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
[[noreturn]] void DivideByZero(long double a);
// 3 * 2^62 has the unit as its last significand bit: adding it to a value that rounds to less
// than 2^62 in magnitude rounds the value to an integer in the processor's mode, which the program never
// leaves (to nearest, ties to even), exactly as llrint does, and the integer stands in the low
// bits of the significand. Without the call of llrint and the 80-bit store and load around it.
inline std::int64_t NearestSmall(long double a) {
    const long double shifted = a + 0x1.8p63L;
    std::uint64_t significand;
    std::memcpy(&significand, &shifted, sizeof significand);
    return static_cast<std::int64_t>(significand - (std::uint64_t{3} << 62));
}
}  // namespace detail

// Inline, because the curve tracer and the ellipse run them thousands of times per repaint;
// only results that are not finite, and divisions by zero, leave the fast path.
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
inline long double Div(long double a, long double b) {
    if (b == 0) detail::DivideByZero(a);
    const long double r = a / b;
    return __builtin_isfinite(r) ? r : detail::CheckedNonFinite(r, a, b);
}
inline long double Sqrt(long double a) {
    if (a < 0) throw EInvalidOp();  // -0 is not below zero and has the root -0
    return std::sqrt(a);
}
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

inline std::int32_t RoundToInt32(long double a) {
    // Far outside the range (and for NaN) there is nothing to round. A cast would truncate, and
    // switching the x87 control word for it costs more than the whole curve arithmetic.
    if (!(std::fabs(a) < 0x1p62L)) throw EInvalidOp();
    const std::int64_t rounded = detail::NearestSmall(a);
    if (rounded < INT32_MIN || rounded > INT32_MAX) throw EInvalidOp();
    return static_cast<std::int32_t>(rounded);
}
inline std::int64_t RoundToInt64(long double a) {
    // llrint rounds in the current mode as well; out of range it gives the processor's
    // "integer indefinite", INT64_MIN. Just below 2^62 the shortcut would round up to 2^64 and
    // lose the value's bit: such values take llrint too.
    return std::fabs(a) < 0x1p62L - 1 ? detail::NearestSmall(a) : std::llrint(a);
}

long double DecimalToExtended(std::string_view digits, std::int64_t power);
DecimalDigits ToDecimalDigits(long double magnitude);

}  // namespace kurvix::hard

#endif
