// Exact decimal conversions of the software extended type, on big integers: the results are
// correctly rounded, like the C library's on the hardware path.

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/arithmetic/big_unsigned.h"
#include "engine/arithmetic/soft_extended.h"
#include "engine/arithmetic/soft_round.h"

namespace kurvix::soft {

namespace {

// Every point halfway between two extended values has fewer significant digits than this, so
// digits past it only matter as "something more".
constexpr std::size_t kDecidingDigits = 11600;
// Decimal exponents of the leading digit past which the result is infinity or zero.
constexpr std::int64_t kAboveRange = 4933;   // 1e4933 > the largest value, about 1.19e4932
constexpr std::int64_t kBelowRange = -4952;  // 1e-4951 < half the smallest denormal

void MultiplyByPowerOfTen(BigUnsigned& n, int power) {
    for (; power >= 9; power -= 9) n.MultiplySmall(1000000000);
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= 10;
    n.MultiplySmall(rest);
}

}  // namespace

SoftExtended DecimalToExtended(std::string_view digits, std::int64_t power) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return SoftExtended();
    std::string kept(digits.substr(first));
    const std::int64_t leading = static_cast<std::int64_t>(kept.size()) - 1 + power;
    if (leading >= kAboveRange) return std::numeric_limits<SoftExtended>::infinity();
    if (leading <= kBelowRange) return SoftExtended();
    if (kept.size() > kDecidingDigits) {
        const bool more = kept.find_first_not_of('0', kDecidingDigits) != std::string::npos;
        power += static_cast<std::int64_t>(kept.size() - kDecidingDigits);
        kept.resize(kDecidingDigits);
        if (more) {
            kept += '1';
            --power;
        }
    }

    BigUnsigned n = BigUnsigned::FromDigits(kept);
    if (power >= 0) {
        MultiplyByPowerOfTen(n, static_cast<int>(power));
        bool sticky = false;
        const U128 top = n.TopBits(sticky);
        return Round(false, top, n.BitLength() - 128, sticky);
    }
    // n / 10^q scaled by 2^s so that the quotient has 67 to 69 bits: enough for the rounding.
    BigUnsigned divisor = BigUnsigned::PowerOfTen(static_cast<int>(-power));
    const int s = 68 + divisor.BitLength() - n.BitLength();
    if (s >= 0)
        n.ShiftLeft(s);
    else
        divisor.ShiftLeft(-s);
    const U128 quotient = n.DivideSmallQuotient(divisor, 70);
    return Round(false, quotient, -s, !n.IsZero());
}

DecimalDigits ToDecimalDigits(SoftExtended magnitude) {
    if (magnitude == 0) return {std::string(kDecimalDigits, '0'), 0};
    const ExtendedBits bits = magnitude.Bits();
    const int field = bits.signExponent & kExtendedExponentMask;
    const std::uint64_t significand = bits.significand;
    const int e = field == 0 ? 1 - kExtendedBias - 63 : field - kExtendedBias - 63;
    // The value is significand * 2^e; its leading decimal digit has the weight 10^x, where x is
    // floor(log10) of it: at most one above this estimate from the bit length.
    const int bitLength = 64 - std::countl_zero(significand) + e;
    int x = static_cast<int>(std::floor((bitLength - 1) * 0.30102999566398119521));

    constexpr std::uint64_t kLimit = 1000000000000000000ULL;  // 10^kDecimalDigits
    for (;;) {
        const int p = x - (kDecimalDigits - 1);  // the weight of the last digit kept
        BigUnsigned numerator(significand);
        BigUnsigned denominator(1);
        if (e > 0) numerator.ShiftLeft(e);
        if (e < 0) denominator.ShiftLeft(-e);
        MultiplyByPowerOfTen(p < 0 ? numerator : denominator, p < 0 ? -p : p);
        const U128 q = numerator.DivideSmallQuotient(denominator, 66);
        std::uint64_t digits = q.lo;
        if (digits >= kLimit || digits < kLimit / 10) {
            x += digits >= kLimit ? 1 : -1;
            continue;
        }
        // The remainder against half the denominator: above rounds up, exactly half to even.
        numerator.ShiftLeft(1);
        const int c = Compare(numerator, denominator);
        if (c > 0 || (c == 0 && (digits & 1) != 0)) ++digits;
        if (digits == kLimit) {
            digits = kLimit / 10;
            ++x;
        }
        return {std::to_string(digits), x};
    }
}

}  // namespace kurvix::soft
