#pragma once
// A positive number as its first significant decimal digits: digit i (from 0) has the weight
// 10^(exponent - i). Zero is all zeros with exponent 0.

#include <string>

namespace kurvix {

inline constexpr int kDecimalDigits = 18;

struct DecimalDigits {
    std::string digits;
    int exponent = 0;

    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

}  // namespace kurvix
