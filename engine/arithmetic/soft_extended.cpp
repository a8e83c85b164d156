#include "engine/arithmetic/soft_extended.h"

#include <utility>

#include "engine/arithmetic/soft_round.h"

namespace kurvix::soft {

namespace {

using Limits = std::numeric_limits<SoftExtended>;

constexpr int kMaxExponentField = 0x7FFF;
constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
// The exponent of the last significand bit of a denormal (and of the smallest normals).
constexpr int kDenormalUnit = 1 - kExtendedBias - 63;

enum class Kind { Zero, Finite, Infinite, NaN };

// A value taken apart: for Finite, magnitude = significand * 2^exponent with the significand's
// leading bit set (denormals are normalised here).
struct Parts {
    Kind kind;
    bool negative;
    std::uint64_t significand;
    int exponent;
};

Parts Unpack(SoftExtended x) {
    const ExtendedBits b = x.Bits();
    const bool negative = (b.signExponent & kExtendedSignBit) != 0;
    const int field = b.signExponent & kExtendedExponentMask;
    if (field == kMaxExponentField)
        return {(b.significand << 1) == 0 ? Kind::Infinite : Kind::NaN, negative, b.significand, 0};
    if (b.significand == 0) return {Kind::Zero, negative, 0, 0};
    if (field == 0) {
        const int shift = std::countl_zero(b.significand);
        return {Kind::Finite, negative, b.significand << shift, kDenormalUnit - shift};
    }
    return {Kind::Finite, negative, b.significand, field - kExtendedBias - 63};
}

SoftExtended Make(bool negative, std::uint64_t significand, int field) {
    return SoftExtended::FromBits(
        {significand, static_cast<std::uint16_t>((negative ? kExtendedSignBit : 0) | field)});
}

SoftExtended Zero(bool negative) {
    return Make(negative, 0, 0);
}
SoftExtended Infinity(bool negative) {
    return Make(negative, kLeadingBit, kMaxExponentField);
}
// What the processor answers to an invalid operation without a NaN operand.
SoftExtended DefaultNaN() {
    return Make(true, kLeadingBit | kQuietBit, kMaxExponentField);
}

SoftExtended Quietened(SoftExtended nan) {
    const ExtendedBits b = nan.Bits();
    return SoftExtended::FromBits({b.significand | kQuietBit, b.signExponent});
}

// The NaN an operation with NaN operands gives: a quiet operand before a signalling one, then
// the larger significand; both quietened.
SoftExtended PropagatedNaN(SoftExtended a, SoftExtended b) {
    if (!IsNaN(a)) return Quietened(b);
    if (!IsNaN(b)) return Quietened(a);
    const ExtendedBits x = a.Bits(), y = b.Bits();
    const bool xQuiet = (x.significand & kQuietBit) != 0, yQuiet = (y.significand & kQuietBit) != 0;
    if (xQuiet != yQuiet) return xQuiet ? a : b;
    const std::uint64_t xs = x.significand & ~kLeadingBit, ys = y.significand & ~kLeadingBit;
    if (xs != ys) return Quietened(xs > ys ? a : b);
    return Quietened(x.signExponent <= y.signExponent ? a : b);
}

}  // namespace

SoftExtended Round(bool negative, U128 m, int e, bool sticky) {
    const int lead = CountLeadingZeros(m);
    m = ShiftLeft(m, lead);
    e -= lead;
    // The leading bit now has the weight 2^(e + 127); as a normal number its field would be:
    int field = e + 127 + kExtendedBias;
    std::uint64_t kept;
    bool up;
    if (field >= 1) {
        // Normal: the high word is the significand, the low word decides.
        kept = m.hi;
        up = m.lo > kLeadingBit || (m.lo == kLeadingBit && (sticky || (kept & 1) != 0));
    } else {
        // Denormal: the last kept bit has the weight of the denormal unit, `shift` bits of m lie
        // below it.
        const int shift = 64 + (1 - field);
        field = 0;
        if (shift >= 129) {
            kept = 0;
            up = false;  // below half the smallest denormal
        } else if (shift == 128) {
            kept = 0;
            up = m.hi > kLeadingBit || m.lo != 0 || sticky;  // above exactly one half
        } else {
            kept = ShiftRight(m, shift).lo;
            const bool half = ((shift > 64 ? m.hi >> (shift - 65) : m.lo >> (shift - 1)) & 1) != 0;
            const bool below = LowBitsSet(m, shift - 1) || sticky;
            up = half && (below || (kept & 1) != 0);
        }
    }
    if (up) {
        ++kept;
        if (kept == 0) {  // carried out of 64 bits: 1.0 at the next exponent
            kept = kLeadingBit;
            ++field;
        } else if (field == 0 && (kept & kLeadingBit) != 0) {
            field = 1;  // the largest denormal rounded up to the smallest normal
        }
    }
    if (field >= kMaxExponentField) return Infinity(negative);
    return Make(negative, kept, field);
}

namespace {

SoftExtended AddMagnitudes(Parts a, Parts b, bool subtract) {
    // |a| >= |b| after the swap; the result takes a's sign.
    if (b.exponent > a.exponent || (b.exponent == a.exponent && b.significand > a.significand))
        std::swap(a, b);
    const bool negative = a.negative;
    const int distance = a.exponent - b.exponent;
    const U128 big{a.significand, 0};
    U128 small{b.significand, 0};
    bool sticky = false;
    if (distance >= 128) {
        small = {};
        sticky = true;
    } else {
        sticky = LowBitsSet(small, distance);
        small = ShiftRight(small, distance);
    }
    const int e = a.exponent - 64;
    if (!subtract) {
        U128 sum = Plus(big, small);
        if (sum < big) {  // carry out of 128 bits: keep the top 128 of the 129-bit sum
            sticky = sticky || (sum.lo & 1) != 0;
            sum = ShiftRight(sum, 1);
            sum.hi |= kLeadingBit;
            return Round(negative, sum, e + 1, sticky);
        }
        return Round(negative, sum, e, sticky);
    }
    // A truncated subtrahend stands for a little more: take one unit more off and keep the rest
    // as the sticky part.
    U128 difference = Minus(big, small);
    if (sticky) difference = Minus(difference, U128{0, 1});
    if (difference.IsZero()) return Zero(false);  // exact cancellation gives +0
    return Round(negative, difference, e, sticky);
}

}  // namespace

std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
    const Parts x = Unpack(a), y = Unpack(b);
    if (x.kind == Kind::NaN || y.kind == Kind::NaN) return std::partial_ordering::unordered;
    if (x.kind == Kind::Zero && y.kind == Kind::Zero) return std::partial_ordering::equivalent;
    // Order by magnitude through the bits (which order like the magnitudes for canonical
    // encodings), then apply the signs.
    const auto magnitude = [](SoftExtended v, const Parts& p) -> U128 {
        if (p.kind == Kind::Zero) return {};
        const ExtendedBits bits = v.Bits();
        return {static_cast<std::uint64_t>(bits.signExponent & kExtendedExponentMask),
                bits.significand};
    };
    const U128 mx = magnitude(a, x), my = magnitude(b, y);
    const bool nx = x.negative && x.kind != Kind::Zero, ny = y.negative && y.kind != Kind::Zero;
    if (nx != ny) return nx ? std::partial_ordering::less : std::partial_ordering::greater;
    if (mx == my) return std::partial_ordering::equivalent;
    const bool xSmaller = mx < my;
    return xSmaller != nx ? std::partial_ordering::less : std::partial_ordering::greater;
}

SoftExtended RawAdd(SoftExtended a, SoftExtended b) {
    const Parts x = Unpack(a), y = Unpack(b);
    if (x.kind == Kind::NaN || y.kind == Kind::NaN) return PropagatedNaN(a, b);
    if (x.kind == Kind::Infinite) {
        if (y.kind == Kind::Infinite && x.negative != y.negative) return DefaultNaN();
        return a;
    }
    if (y.kind == Kind::Infinite) return b;
    if (x.kind == Kind::Zero && y.kind == Kind::Zero)
        return Zero(x.negative && y.negative);  // -0 only when both are
    if (x.kind == Kind::Zero) return b;
    if (y.kind == Kind::Zero) return a;
    return AddMagnitudes(x, y, x.negative != y.negative);
}

SoftExtended RawSub(SoftExtended a, SoftExtended b) {
    // Subtraction adds the negation, NaNs aside: their sign stays as it came.
    if (IsNaN(a) || IsNaN(b)) return PropagatedNaN(a, b);
    return RawAdd(a, -b);
}

SoftExtended RawMul(SoftExtended a, SoftExtended b) {
    const Parts x = Unpack(a), y = Unpack(b);
    if (x.kind == Kind::NaN || y.kind == Kind::NaN) return PropagatedNaN(a, b);
    const bool negative = x.negative != y.negative;
    if (x.kind == Kind::Infinite || y.kind == Kind::Infinite) {
        if (x.kind == Kind::Zero || y.kind == Kind::Zero) return DefaultNaN();
        return Infinity(negative);
    }
    if (x.kind == Kind::Zero || y.kind == Kind::Zero) return Zero(negative);
    return Round(negative, Multiply(x.significand, y.significand), x.exponent + y.exponent, false);
}

SoftExtended RawDiv(SoftExtended a, SoftExtended b) {
    const Parts x = Unpack(a), y = Unpack(b);
    if (x.kind == Kind::NaN || y.kind == Kind::NaN) return PropagatedNaN(a, b);
    const bool negative = x.negative != y.negative;
    if (x.kind == Kind::Infinite)
        return y.kind == Kind::Infinite ? DefaultNaN() : Infinity(negative);
    if (y.kind == Kind::Infinite) return Zero(negative);
    if (y.kind == Kind::Zero) return x.kind == Kind::Zero ? DefaultNaN() : Infinity(negative);
    if (x.kind == Kind::Zero) return Zero(negative);
    // Long division, one quotient bit a step: 66 bits, enough for the rounding bit whether the
    // quotient of the significands is above or below one; the remainder is the sticky part.
    constexpr int kQuotientBits = 66;
    U128 remainder{0, x.significand};
    const U128 divisor{0, y.significand};
    U128 quotient;
    for (int i = 0; i < kQuotientBits; ++i) {
        quotient = ShiftLeft(quotient, 1);
        if (remainder >= divisor) {
            remainder = Minus(remainder, divisor);
            quotient.lo |= 1;
        }
        remainder = ShiftLeft(remainder, 1);
    }
    return Round(negative, quotient, x.exponent - y.exponent - (kQuotientBits - 1),
                 !remainder.IsZero());
}

SoftExtended RawSqrt(SoftExtended a) {
    const Parts x = Unpack(a);
    if (x.kind == Kind::NaN) return Quietened(a);
    if (x.kind == Kind::Zero) return a;  // the root of -0 is -0
    if (x.negative) return DefaultNaN();
    if (x.kind == Kind::Infinite) return a;
    // The radicand as a 127- or 128-bit integer times an even power of two; its integer root
    // then has exactly 64 bits.
    const int shift = (x.exponent & 1) != 0 ? 63 : 64;
    U128 rest = ShiftLeft(U128{0, x.significand}, shift);
    U128 root;
    for (U128 bit{std::uint64_t{1} << 62, 0}; !bit.IsZero(); bit = ShiftRight(bit, 2)) {
        const U128 trial = Plus(root, bit);
        root = ShiftRight(root, 1);
        if (rest >= trial) {
            rest = Minus(rest, trial);
            root = Plus(root, bit);
        }
    }
    // root^2 + rest is the radicand: the exact root lies above root + 1/2 when rest > root, and
    // never exactly on it.
    const U128 twice = Plus(ShiftLeft(root, 1), U128{0, root < rest ? 1u : 0u});
    return Round(false, twice, (x.exponent - shift) / 2 - 1, !rest.IsZero());
}

// The fault policy, judged from the values as on the hardware path.
namespace {
SoftExtended CheckedNonFinite(SoftExtended result, SoftExtended a, SoftExtended b) {
    if (IsNaN(result) && !IsNaN(a) && !IsNaN(b)) throw EInvalidOp();
    if (IsInf(result) && IsFinite(a) && IsFinite(b)) throw EOverflow();
    return result;
}
SoftExtended Checked(SoftExtended result, SoftExtended a, SoftExtended b) {
    return IsFinite(result) ? result : CheckedNonFinite(result, a, b);
}
}  // namespace

SoftExtended AddGeneral(SoftExtended a, SoftExtended b) {
    return Checked(RawAdd(a, b), a, b);
}
SoftExtended Sub(SoftExtended a, SoftExtended b) {
    // As the sum with the negation, except that NaN operands keep their signs.
    if (IsNaN(a) || IsNaN(b)) return Checked(RawSub(a, b), a, b);
    return Add(a, -b);
}
SoftExtended MulGeneral(SoftExtended a, SoftExtended b) {
    return Checked(RawMul(a, b), a, b);
}
SoftExtended Div(SoftExtended a, SoftExtended b) {
    if (b == 0) {
        if (a == 0 || IsNaN(a)) throw EInvalidOp();
        throw EZeroDivide();
    }
    return Checked(RawDiv(a, b), a, b);
}
SoftExtended Sqrt(SoftExtended a) {
    if (a < 0) throw EInvalidOp();  // -0 is not below zero and has the root -0
    return RawSqrt(a);
}

SoftExtended Ldexp(SoftExtended a, int n) {
    const Parts x = Unpack(a);
    if (x.kind != Kind::Finite) return x.kind == Kind::NaN ? Quietened(a) : a;
    // Far past either end of the range the result is the same; the clamp keeps e in int.
    constexpr int kFar = 1 << 20;
    n = n < -kFar ? -kFar : (n > kFar ? kFar : n);
    return Round(x.negative, U128{0, x.significand}, x.exponent + n, false);
}

std::int64_t RoundToInt64(SoftExtended a) {
    constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
    const Parts x = Unpack(a);
    if (x.kind == Kind::Zero) return 0;
    if (x.kind != Kind::Finite) return kIndefinite;
    std::uint64_t magnitude;
    if (x.exponent >= 0) {
        if (x.exponent > 0) return kIndefinite;  // 2^64 or more
        magnitude = x.significand;
    } else if (x.exponent <= -65) {
        magnitude = 0;  // below one half
    } else {
        // The integer part in the high word, the bits cut off at the top of the low one.
        const U128 shifted = ShiftRight(U128{x.significand, 0}, -x.exponent);
        magnitude = shifted.hi;
        const std::uint64_t fraction = shifted.lo;
        const bool up = fraction > kLeadingBit || (fraction == kLeadingBit && (magnitude & 1));
        if (up) ++magnitude;
    }
    if (x.negative) {
        if (magnitude > kLeadingBit) return kIndefinite;
        return static_cast<std::int64_t>(std::uint64_t{0} - magnitude);
    }
    if (magnitude >= kLeadingBit) return kIndefinite;
    return static_cast<std::int64_t>(magnitude);
}

std::int32_t RoundToInt32(SoftExtended a) {
    // Far outside the range (2^62 or more, infinity, NaN) there is nothing to round; the
    // exponent field tells, without a full comparison.
    if ((a.Bits().signExponent & kExtendedExponentMask) >= kExtendedBias + 62) throw EInvalidOp();
    const std::int64_t rounded = RoundToInt64(a);
    if (rounded < INT32_MIN || rounded > INT32_MAX) throw EInvalidOp();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace kurvix::soft
