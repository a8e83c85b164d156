#pragma once
// Which arithmetic carries the extended type. Where long double is the x87 80-bit format the
// processor does it (the default); everywhere else, or when the build asks for it with
// KURVIX_SOFT_EXTENDED, the software type does, with the same bits.

#include <cfloat>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define KURVIX_X87_LONG_DOUBLE 1
#endif

#if defined(KURVIX_SOFT_EXTENDED) || !defined(KURVIX_X87_LONG_DOUBLE)
#define KURVIX_EXTENDED_IN_SOFTWARE 1
#endif
