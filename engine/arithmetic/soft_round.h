#pragma once
// The one rounding step behind every software extended result.

#include "engine/arithmetic/wide_unsigned.h"

namespace kurvix::soft {

// engine/arithmetic/soft_extended.h; Round is defined with it, in soft_extended.cpp, so this
// header does not include it back.
class SoftExtended;

// The number (m + something below one unit of m, if sticky) * 2^e, m non-zero, rounded to the
// format: to nearest, ties to even, at the 64th significant bit or at the denormal unit,
// whichever is coarser; infinity past the largest value.
SoftExtended Round(bool negative, U128 m, int e, bool sticky);

}  // namespace kurvix::soft
