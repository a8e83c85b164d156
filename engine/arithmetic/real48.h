#pragma once
// The 6-byte real in which every real of the plot state is kept: byte 0 the exponent biased by
// 129 (0 means zero), bytes 1..5 a 39-bit fraction below an implicit leading 1, the top bit of
// byte 5 the sign. 40 significant bits, no infinity, no NaN, no denormals, no negative zero.

#include <array>
#include <cstdint>

#include "engine/arithmetic/extended.h"

namespace kurvix {

struct Real48 {
    std::array<std::uint8_t, 6> bytes{};

    friend bool operator==(const Real48&, const Real48&) = default;
};

// Rounds to 40 bits, halves away from zero. Values below 2^-128 in magnitude become +0. Raises
// EOverflow for a magnitude of 2^127 or more after rounding, infinity or NaN, leaving `dest`
// untouched.
void StoreReal48(Extended value, Real48& dest);

// Exact.
Extended LoadReal48(const Real48& source);

}  // namespace kurvix
