#pragma once
// 80-bit extended arithmetic with the program's fault policy: an invalid operation, a division
// of a non-zero value by zero and an overflow are failures; underflow, denormals and inexact
// results are not. Every operation the plot engine performs on reals goes through these helpers,
// so that a fault is raised at exactly the step that causes it.
//
// The type is the processor's long double where that is the x87 format, and a software type
// with the same bits everywhere else; code outside this folder sees only the names below.
//
//   Add Sub Mul Div Sqrt Neg      the arithmetic, each step rounded to 64 bits, ties to even
//   == != < <= > >=               comparisons; integers convert to Extended exactly
//   IsNaN IsInf IsFinite SignBit Fabs Ldexp
//   BitsOf FromBits               the format's fields (extended_bits.h)
//   RoundToInt32                  nearest, ties to even; EInvalidOp outside the 32-bit range
//   RoundToInt64                  nearest, ties to even; INT64_MIN when it does not fit
//   DecimalToExtended(digits, p)  digits * 10^p, correctly rounded; infinity past the range
//   ToDecimalDigits(magnitude)    kDecimalDigits significant digits, correctly rounded
//   std::numeric_limits<Extended>

#include <limits>

#include "engine/arithmetic/extended_path.h"
#include "engine/arithmetic/math_errors.h"

#if defined(KURVIX_EXTENDED_IN_SOFTWARE)

#include "engine/arithmetic/soft_extended.h"

namespace kurvix {
using Extended = soft::SoftExtended;
using soft::Add, soft::Sub, soft::Mul, soft::Div, soft::Sqrt, soft::Neg;
using soft::BitsOf, soft::FromBits, soft::RoundToInt32, soft::RoundToInt64;
using soft::DecimalToExtended, soft::ToDecimalDigits;
using soft::IsNaN, soft::IsInf, soft::IsFinite, soft::SignBit, soft::Fabs, soft::Ldexp;
}  // namespace kurvix

#else

#include "engine/arithmetic/hard_extended.h"

namespace kurvix {
using Extended = long double;
using hard::Add, hard::Sub, hard::Mul, hard::Div, hard::Sqrt, hard::Neg;
using hard::BitsOf, hard::FromBits, hard::RoundToInt32, hard::RoundToInt64;
using hard::DecimalToExtended, hard::ToDecimalDigits;
using hard::IsNaN, hard::IsInf, hard::IsFinite, hard::SignBit, hard::Fabs, hard::Ldexp;
}  // namespace kurvix

#endif
