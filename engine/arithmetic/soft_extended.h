#pragma once
// The 80-bit extended format in software, for processors and compilers whose long double is
// something else. Every operation gives the bits the x87 unit gives with its masks and precision
// control as the program sets them: 64-bit significand, round to nearest with ties to even,
// gradual underflow, infinities, and NaN operands passed through quietened. The checked
// operations raise the program's failures exactly where the hardware path raises them.
//
// Only encodings the format itself produces are meaningful: an exponent field from 1 to 32766
// has the leading significand bit set (the arithmetic never makes anything else).

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/arithmetic/decimal_digits.h"
#include "engine/arithmetic/extended_bits.h"
#include "engine/arithmetic/math_errors.h"
#include "engine/arithmetic/wide_unsigned.h"

namespace kurvix::soft {

class SoftExtended {
  public:
    constexpr SoftExtended() = default;  // +0

    // Exact: every 64-bit integer fits the 64-bit significand.
    template <std::integral T>
    constexpr SoftExtended(T value) {  // NOLINT: converts like the built-in types do
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        if constexpr (std::is_signed_v<T>) {
            if (value < 0) {
                magnitude = std::uint64_t{0} - magnitude;
                bits_.signExponent = kExtendedSignBit;
            }
        }
        if (magnitude == 0) return;
        const int shift = std::countl_zero(magnitude);
        bits_.significand = magnitude << shift;
        bits_.signExponent |= static_cast<std::uint16_t>(kExtendedBias + 63 - shift);
    }

    static constexpr SoftExtended FromBits(ExtendedBits bits) {
        SoftExtended x;
        x.bits_ = bits;
        return x;
    }
    constexpr ExtendedBits Bits() const { return bits_; }

    // Exact, as for the built-in types: only the sign changes.
    constexpr SoftExtended operator-() const {
        return FromBits({bits_.significand, std::uint16_t(bits_.signExponent ^ kExtendedSignBit)});
    }

    // IEEE comparison: NaN is unordered, -0 equals +0.
    friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);
    friend bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }

  private:
    ExtendedBits bits_;
};

constexpr ExtendedBits BitsOf(SoftExtended x) {
    return x.Bits();
}
constexpr SoftExtended FromBits(ExtendedBits bits) {
    return SoftExtended::FromBits(bits);
}

// Without the program's fault checks, as the processor computes them: invalid operations give
// the default NaN, overflow gives infinity, a finite value divided by zero a signed infinity.
SoftExtended RawAdd(SoftExtended a, SoftExtended b);
SoftExtended RawSub(SoftExtended a, SoftExtended b);
SoftExtended RawMul(SoftExtended a, SoftExtended b);
SoftExtended RawDiv(SoftExtended a, SoftExtended b);
SoftExtended RawSqrt(SoftExtended a);

// With the program's fault policy; see extended.h. Add and Mul handle normal operands with a
// normal result inline (the curve tracer's case, thousands of times a repaint) and leave
// everything else to the general code.
SoftExtended AddGeneral(SoftExtended a, SoftExtended b);
SoftExtended MulGeneral(SoftExtended a, SoftExtended b);
SoftExtended Add(SoftExtended a, SoftExtended b);
SoftExtended Sub(SoftExtended a, SoftExtended b);
SoftExtended Mul(SoftExtended a, SoftExtended b);
SoftExtended Div(SoftExtended a, SoftExtended b);
SoftExtended Sqrt(SoftExtended a);
inline SoftExtended Neg(SoftExtended a) {
    return -a;
}

constexpr bool IsNaN(SoftExtended a) {
    const ExtendedBits b = a.Bits();
    return (b.signExponent & kExtendedExponentMask) == kExtendedExponentMask &&
           (b.significand << 1) != 0;
}
constexpr bool IsInf(SoftExtended a) {
    const ExtendedBits b = a.Bits();
    return (b.signExponent & kExtendedExponentMask) == kExtendedExponentMask &&
           (b.significand << 1) == 0;
}
constexpr bool IsFinite(SoftExtended a) {
    return (a.Bits().signExponent & kExtendedExponentMask) != kExtendedExponentMask;
}
constexpr bool SignBit(SoftExtended a) {
    return (a.Bits().signExponent & kExtendedSignBit) != 0;
}
constexpr SoftExtended Fabs(SoftExtended a) {
    const ExtendedBits b = a.Bits();
    return SoftExtended::FromBits(
        {b.significand, std::uint16_t(b.signExponent & ~kExtendedSignBit)});
}

// a * 2^n, rounded once (to a denormal or to infinity at the ends of the range).
SoftExtended Ldexp(SoftExtended a, int n);

// To the nearest integer, ties to even. EInvalidOp outside the 32-bit range, for infinity or NaN.
std::int32_t RoundToInt32(SoftExtended a);
// To the nearest integer, ties to even; INT64_MIN when it does not fit (the processor's
// "integer indefinite"), also for infinity and NaN.
std::int64_t RoundToInt64(SoftExtended a);

// Decimal text to extended, correctly rounded: `digits` (decimal digits only, at least one) times
// ten to `power`. Infinity past the range, zero or a denormal below it.
SoftExtended DecimalToExtended(std::string_view digits, std::int64_t power);

// A finite, non-negative value rounded to nearest (ties to even) at kDecimalDigits significant
// digits.
DecimalDigits ToDecimalDigits(SoftExtended magnitude);

namespace detail {

constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;

constexpr bool IsNormal(int field) {
    return field >= 1 && field <= 0x7FFE;
}

// A normal result from a 64-bit significand and the 64 bits below it (plus, if sticky, something
// below those), rounded to nearest, ties to even; false when it would leave the normal range.
inline bool RoundNormal(bool negative, std::uint64_t kept, std::uint64_t rest, bool sticky,
                        int field, SoftExtended& result) {
    if (rest > kLeading || (rest == kLeading && (sticky || (kept & 1) != 0))) {
        if (++kept == 0) {
            kept = kLeading;
            ++field;
        }
    }
    if (!IsNormal(field)) return false;
    result = SoftExtended::FromBits(
        {kept, static_cast<std::uint16_t>((negative ? kExtendedSignBit : 0) | field)});
    return true;
}

}  // namespace detail

inline SoftExtended Mul(SoftExtended a, SoftExtended b) {
    const ExtendedBits x = a.Bits(), y = b.Bits();
    const int fx = x.signExponent & kExtendedExponentMask,
              fy = y.signExponent & kExtendedExponentMask;
    if (detail::IsNormal(fx) && detail::IsNormal(fy)) {
        const U128 p = Multiply(x.significand, y.significand);  // 2^126 <= p < 2^128
        const bool negative = ((x.signExponent ^ y.signExponent) & kExtendedSignBit) != 0;
        SoftExtended r;
        const bool done =
            (p.hi & detail::kLeading) != 0
                ? detail::RoundNormal(negative, p.hi, p.lo, false, fx + fy - kExtendedBias + 1, r)
                : detail::RoundNormal(negative, (p.hi << 1) | (p.lo >> 63), p.lo << 1, false,
                                      fx + fy - kExtendedBias, r);
        if (done) return r;
    }
    return MulGeneral(a, b);
}

inline SoftExtended Add(SoftExtended a, SoftExtended b) {
    ExtendedBits x = a.Bits(), y = b.Bits();
    int fx = x.signExponent & kExtendedExponentMask, fy = y.signExponent & kExtendedExponentMask;
    if (detail::IsNormal(fx) && detail::IsNormal(fy)) {
        // |x| >= |y|; the result takes x's sign.
        if (fy > fx || (fy == fx && y.significand > x.significand)) {
            std::swap(x, y);
            std::swap(fx, fy);
        }
        const int distance = fx - fy;
        if (distance < 64) {
            const bool negative = (x.signExponent & kExtendedSignBit) != 0;
            const U128 big{x.significand, 0};
            const U128 small =
                distance == 0 ? U128{y.significand, 0}
                              : U128{y.significand >> distance, y.significand << (64 - distance)};
            SoftExtended r;
            if (((x.signExponent ^ y.signExponent) & kExtendedSignBit) == 0) {
                const U128 sum = Plus(big, small);
                const bool done =
                    sum < big  // carried out of 128 bits
                        ? detail::RoundNormal(negative, detail::kLeading | (sum.hi >> 1),
                                              (sum.hi << 63) | (sum.lo >> 1), (sum.lo & 1) != 0,
                                              fx + 1, r)
                        : detail::RoundNormal(negative, sum.hi, sum.lo, false, fx, r);
                if (done) return r;
            } else {
                const U128 difference = Minus(big, small);
                if (difference.IsZero()) return SoftExtended();  // exact cancellation gives +0
                const int lead = CountLeadingZeros(difference);
                const U128 d = ShiftLeft(difference, lead);
                if (detail::RoundNormal(negative, d.hi, d.lo, false, fx - lead, r)) return r;
            }
        }
    }
    return AddGeneral(a, b);
}

}  // namespace kurvix::soft

template <>
class std::numeric_limits<kurvix::soft::SoftExtended> {
    using T = kurvix::soft::SoftExtended;
    static constexpr T Make(std::uint64_t significand, std::uint16_t signExponent) {
        return T::FromBits({significand, signExponent});
    }

  public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr bool is_iec559 = true;
    static constexpr float_round_style round_style = round_to_nearest;
    static constexpr int digits = 64;
    static constexpr int radix = 2;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;

    static constexpr T min() { return Make(std::uint64_t{1} << 63, 1); }
    static constexpr T max() { return Make(~std::uint64_t{0}, 0x7FFE); }
    static constexpr T lowest() { return Make(~std::uint64_t{0}, 0xFFFE); }
    static constexpr T epsilon() { return Make(std::uint64_t{1} << 63, 16383 - 63); }
    static constexpr T infinity() { return Make(std::uint64_t{1} << 63, 0x7FFF); }
    static constexpr T quiet_NaN() { return Make(std::uint64_t{3} << 62, 0x7FFF); }
    static constexpr T signaling_NaN() { return Make((std::uint64_t{1} << 63) | 1, 0x7FFF); }
    static constexpr T denorm_min() { return Make(1, 0); }
};
