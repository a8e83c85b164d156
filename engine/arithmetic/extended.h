#pragma once
// 80-bit extended arithmetic with the program's fault policy: an invalid operation, a division
// of a non-zero value by zero and an overflow are failures; underflow, denormals and inexact
// results are not. Every operation the plot engine performs on reals goes through these helpers,
// so that a fault is raised at exactly the step that causes it.

#include <limits>

#include "arithmetic/math_errors.h"

namespace kurvix {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Kurvix needs long double to be the x87 80-bit extended format");

Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);
Extended Sqrt(Extended a);
inline Extended Neg(Extended a) { return -a; }

}  // namespace kurvix
