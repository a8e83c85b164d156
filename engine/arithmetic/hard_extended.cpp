#include "engine/arithmetic/hard_extended.h"

#if defined(KURVIX_X87_LONG_DOUBLE)

#include <locale.h>
#include <stdlib.h>
#include <charconv>
#include <climits>
#include <limits>
#include <string>

#if !defined(__GLIBC__)
#include "engine/arithmetic/soft_extended.h"
#endif

namespace kurvix::hard {

// Faults are judged from the values: the compiler does not honour floating-point environment
// access, so the exception flags cannot be trusted to reflect a single operation.
long double detail::CheckedNonFinite(long double result, long double a, long double b) {
    if (std::isnan(result) && !std::isnan(a) && !std::isnan(b)) throw EInvalidOp();
    if (std::isinf(result) && std::isfinite(a) && std::isfinite(b)) throw EOverflow();
    return result;
}

void detail::DivideByZero(long double a) {
    if (a == 0 || std::isnan(a)) throw EInvalidOp();
    throw EZeroDivide();
}

// The C library's conversions, correctly rounded, in the "C" locale whatever the program's
// locale is: strtold and printf would take its decimal point. Where the C library is not glibc
// (MinGW), the software conversions take their place: they give the same bits (the fuzzer
// compares them with glibc's), while other libraries' long double conversions may follow the
// locale or refuse denormals.
#if defined(__GLIBC__)

long double DecimalToExtended(std::string_view digits, std::int64_t power) {
    std::string text(digits);
    text += 'e';
    text += std::to_string(power);
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtold_l(text.c_str(), nullptr, c);
}

DecimalDigits ToDecimalDigits(long double magnitude) {
    char buffer[64];
    // "d.ddddddddddddddddde[+-]x...", as printf's "%.17Le" in the "C" locale
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                   std::chars_format::scientific, kDecimalDigits - 1)
                         .ptr;
    DecimalDigits result;
    result.digits += buffer[0];
    result.digits.append(buffer + 2, kDecimalDigits - 1);
    const char* exponent = buffer + kDecimalDigits + 2;
    if (*exponent == '+') ++exponent;
    std::from_chars(exponent, end, result.exponent);
    return result;
}

#else

long double DecimalToExtended(std::string_view digits, std::int64_t power) {
    return FromBits(BitsOf(soft::DecimalToExtended(digits, power)));
}

DecimalDigits ToDecimalDigits(long double magnitude) {
    return soft::ToDecimalDigits(soft::FromBits(BitsOf(magnitude)));
}

#endif

}  // namespace kurvix::hard

#endif
