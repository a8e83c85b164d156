#pragma once
// A non-negative integer of any size, with just what exact decimal conversion needs: building
// from digits, powers of ten, shifts, comparison, subtraction, and a division whose quotient is
// known to be small.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/arithmetic/wide_unsigned.h"

namespace kurvix::soft {

class BigUnsigned {
  public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    // Decimal digits only.
    static BigUnsigned FromDigits(std::string_view digits);
    static BigUnsigned PowerOfTen(int n);

    bool IsZero() const { return limbs_.empty(); }
    // The number of bits up to the highest one set; 0 for zero.
    int BitLength() const;
    // The 128 bits from the highest set bit down (zero-filled below the end), and whether any
    // bit below them is set.
    U128 TopBits(bool& sticky) const;

    void MultiplySmall(std::uint32_t factor);
    void AddSmall(std::uint32_t term);
    void ShiftLeft(int bits);
    void ShiftRightOne();

    friend int Compare(const BigUnsigned& a, const BigUnsigned& b);
    // a -= b; requires a >= b.
    void Subtract(const BigUnsigned& b);

    // Replaces *this by the remainder and returns the quotient, which must be below 2^bits
    // (bits <= 127).
    U128 DivideSmallQuotient(const BigUnsigned& divisor, int bits);

  private:
    void Trim();
    std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace kurvix::soft
