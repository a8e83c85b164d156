#pragma once
// The samples of a curve, (a * x^2 + b * x) + c rounded to the nearest integer (ties to even),
// for x = first, first + 1, ..., in one tight loop. Each step rounds as Mul and Add round it and
// the sum as RoundToInt32 does, so every sample equals the one computed step by step. On the x87
// path without a check at every step, since with a, b and c finite a fault anywhere leaves a sum
// that is not finite. The loop stops at the first sample that is not a finite value inside the
// 32-bit range: from there the caller goes on step by step, and a fault is raised at the step that
// causes it.

#include <cstddef>
#include <cstdint>

#include "engine/arithmetic/extended.h"

namespace kurvix {

// Writes the samples from x = first on into `out`, at most `count` of them, and returns how many;
// a, b and c must be finite and |x| at most 46340 (x^2 fits in 32 bits).
std::size_t QuadraticSamples(Extended a, Extended b, Extended c, std::int32_t first,
                             std::size_t count, std::int32_t* out);

}  // namespace kurvix
