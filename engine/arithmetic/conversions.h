#pragma once
// Text to number and number to text, with the lenient rules of the entry fields. Texts are 8-bit
// strings; character positions count from 1; ErrorPos 0 means the whole text conforms.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/arithmetic/extended.h"

namespace kurvix {

struct ValIntegerResult {
    std::int32_t Value = 0;
    std::int32_t ErrorPos = 0;
};

struct ValRealResult {
    Extended Value = 0;
    std::int32_t ErrorPos = 0;
};

// Never fails.
ValIntegerResult ValInteger(std::string_view text);

// Raises EOverflow only when the value passes the extended range while it is being built.
ValRealResult ValReal(std::string_view text);

// Nearest integer, ties to even; EInvalidOp outside the 32-bit range, for infinity or NaN.
std::int32_t RoundToInteger(Extended value);

// Fixed-point text with `Decimals` decimals, padded to `Width`; the program uses Width 5 and
// Decimals 8 only. From 2^120 in magnitude the exponent form (" 1.5E+0036") is used.
std::string FormatFixed(Extended value, int Width, int Decimals);

}  // namespace kurvix
