#include "engine/arithmetic/real48.h"

namespace kurvix {

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kFractionMask = kHiddenBit - 1;
constexpr std::uint8_t kSignBit = 0x80;

}  // namespace

void StoreReal48(Extended value, Real48& dest) {
    if (!IsFinite(value)) throw EOverflow();
    const ExtendedBits bits = BitsOf(value);
    const int field = bits.signExponent & kExtendedExponentMask;
    // Zero, -0 and every denormal (far below 2^-128) store as +0: the format has neither.
    if (field == 0) {
        dest = Real48{};
        return;
    }
    // The significand's leading bit is the implicit one of Real48; keep the top 40 bits, and let
    // the first bit cut off decide, so halves go away from zero.
    int e = field - kExtendedBias;  // value = 1.f * 2^e
    std::uint64_t kept = bits.significand >> 24;
    if ((bits.significand >> 23) & 1) ++kept;
    if (kept >> (kFractionBits + 1)) {  // the carry ran out of the 40 bits: 1.0 * 2^(e+1)
        kept >>= 1;
        ++e;
    }

    const int biased = e + kBias;
    if (biased >= 256) throw EOverflow();
    if (biased <= 0) {
        dest = Real48{};
        return;
    }

    const std::uint64_t fraction = kept & kFractionMask;
    Real48 r;
    r.bytes[0] = static_cast<std::uint8_t>(biased);
    for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    if (bits.signExponent & kExtendedSignBit) r.bytes[5] |= kSignBit;
    dest = r;
}

Extended LoadReal48(const Real48& source) {
    const int biased = source.bytes[0];
    if (biased == 0) return 0;
    std::uint64_t fraction = source.bytes[5] & ~kSignBit;
    for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | source.bytes[i];
    // Exact: 40 significant bits and an exponent well inside the extended range.
    ExtendedBits bits;
    bits.significand = (kHiddenBit | fraction) << 24;
    bits.signExponent = static_cast<std::uint16_t>(biased - kBias + kExtendedBias);
    if (source.bytes[5] & kSignBit) bits.signExponent |= kExtendedSignBit;
    return FromBits(bits);
}

}  // namespace kurvix
