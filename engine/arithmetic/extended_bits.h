#pragma once
// The 80-bit extended format as its two fields: the 64-bit significand with its explicit leading
// bit, and the sign bit above the 15-bit exponent biased by 16383. Both paths of the arithmetic
// agree on these bits, which is what their comparison checks.

#include <cstdint>

namespace kurvix {

struct ExtendedBits {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;

    friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline constexpr int kExtendedBias = 16383;
inline constexpr std::uint16_t kExtendedExponentMask = 0x7FFF;
inline constexpr std::uint16_t kExtendedSignBit = 0x8000;

}  // namespace kurvix
