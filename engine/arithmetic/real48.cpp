#include "engine/arithmetic/real48.h"

#include <cmath>

namespace kurvix {

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr std::uint8_t kSignBit = 0x80;

}  // namespace

void StoreReal48(Extended value, Real48& dest) {
    if (!std::isfinite(value)) throw EOverflow();
    if (value == 0) {
        dest = Real48{};  // -0 as well: the format has no negative zero
        return;
    }
    // value = m * 2^e with 0.5 <= |m| < 1; scaling m by 2^64 gives the 64-bit significand exactly
    // (denormals come out normalised with trailing zero bits).
    int e = 0;
    const Extended m = std::frexp(std::fabs(value), &e);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(m, 64));

    // Keep the top 40 bits; the first bit cut off decides, so halves go away from zero.
    std::uint64_t kept = significand >> 24;
    if ((significand >> 23) & 1) ++kept;
    if (kept >> (kFractionBits + 1)) {  // the carry ran out of the 40 bits: 1.0 * 2^(e+1)
        kept >>= 1;
        ++e;
    }

    // kept / 2^40 * 2^e == (kept / 2^39) * 2^(e - 1), so the biased exponent is e - 1 + 129.
    const int biased = e - 1 + kBias;
    if (biased >= 256) throw EOverflow();
    if (biased <= 0) {
        dest = Real48{};
        return;
    }

    const std::uint64_t fraction = kept & kFractionMask;
    Real48 r;
    r.bytes[0] = static_cast<std::uint8_t>(biased);
    for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    if (std::signbit(value)) r.bytes[5] |= kSignBit;
    dest = r;
}

Extended LoadReal48(const Real48& source) {
    const int biased = source.bytes[0];
    if (biased == 0) return 0;
    std::uint64_t fraction = source.bytes[5] & ~kSignBit;
    for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | source.bytes[i];
    const Extended magnitude =
        std::ldexp(static_cast<Extended>(kHiddenBit | fraction), biased - kBias - kFractionBits);
    return (source.bytes[5] & kSignBit) ? -magnitude : magnitude;
}

}  // namespace kurvix
