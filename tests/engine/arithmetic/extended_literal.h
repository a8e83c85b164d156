#pragma once
// Extended constants for the tests, written as decimal literals (1.5_x, 1e-4950_x) and rounded
// correctly to the extended format on every processor, whatever its long double is.

#include <cstdint>
#include <string>

#include "engine/arithmetic/extended.h"

namespace kurvix {

inline Extended operator""_x(const char* text) {
    std::string digits;
    std::int64_t power = 0, exponent = 0;
    bool fraction = false, negativeExponent = false, inExponent = false;
    for (const char* p = text; *p != 0; ++p) {
        const char c = *p;
        if (inExponent) {
            if (c == '-') negativeExponent = true;
            if (c >= '0' && c <= '9') exponent = exponent * 10 + (c - '0');
        } else if (c == '.') {
            fraction = true;
        } else if (c == 'e' || c == 'E') {
            inExponent = true;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            if (fraction) --power;
        }
    }
    return DecimalToExtended(digits.empty() ? "0" : digits,
                             power + (negativeExponent ? -exponent : exponent));
}

inline Extended TwoTo(int n) {
    return Ldexp(Extended(1), n);
}

// The value's 18 significant digits and decimal exponent, for messages.
inline std::string Text(Extended value) {
    if (IsNaN(value)) return "NaN";
    if (IsInf(value)) return SignBit(value) ? "-Inf" : "+Inf";
    const DecimalDigits d = ToDecimalDigits(Fabs(value));
    return (SignBit(value) ? "-" : "") + d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" +
           std::to_string(d.exponent);
}

}  // namespace kurvix
