// The plain C++ 128-bit integer: known results at the edges of its halves, and (where the
// compiler has its own 128-bit type) agreement with that type on many random operands.

#include "engine/canvas/portable_wide_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <random>

namespace kurvix {

// Declared beside the type, outside the unnamed namespace, so that GoogleTest finds it by
// argument-dependent lookup. The low half is not zero-padded: 2^64 prints as 0x1'0. The stream
// goes back to decimal for whatever is printed next.
void PrintTo(PortableWideInt v, std::ostream* out) {
    *out << std::hex << "0x" << v.High() << "'" << v.Low() << std::dec;
}

namespace {

using W = PortableWideInt;
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kOnes = ~std::uint64_t{0};

// Usable in constant expressions, as the built-in type is.
static_assert(W(-3) * W(5) == W(-15));
// Division truncates towards zero and the remainder takes the dividend's sign: -3 * 2 + -1 gives
// back -7, where rounding down would give -4 and 1.
static_assert(W(-7) / W(2) == W(-3) && W(-7) % W(2) == W(-1));

struct ArithmeticCase {
    const char* name;
    // A finished result: the operator under test runs while the parameter list is built, and the
    // test body only compares.
    W value;
    W expected;
};

void PrintTo(const ArithmeticCase& c, std::ostream* out) {
    *out << c.name;
}

class PortableWideIntResults : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(PortableWideIntResults, GivesTheExactValue) {
    EXPECT_EQ(GetParam().value, GetParam().expected);
}

// 2^63 - 1 doubled, plus 2, is 2^64, a carry that leaves the low half 0. (2^64 - 1) squared is
// 2^128 - 2^65 + 1, whose halves are 0xFFFFFFFFFFFFFFFE and 1. -2^127 is halved to -2^126 although
// its own magnitude does not fit the signed range.
INSTANTIATE_TEST_SUITE_P(
    Edges, PortableWideIntResults,
    testing::Values(
        ArithmeticCase{"MinusOneIsAllOnes", W(-1), W::FromHalves(kOnes, kOnes)},
        ArithmeticCase{"CarryIntoHigh", W(kMax) + W(kMax) + W(2), W::FromHalves(1, 0)},
        ArithmeticCase{"BorrowFromHigh", W::FromHalves(1, 0) - W(1), W::FromHalves(0, kOnes)},
        ArithmeticCase{"NegateLowZero", -W::FromHalves(1, 0), W::FromHalves(kOnes, 0)},
        ArithmeticCase{"SquareOfMostNegative", W(kMin) * W(kMin),
                       W::FromHalves(0x4000000000000000, 0)},
        ArithmeticCase{"MostNegativeTimesMost", W(kMin) * W(kMax),
                       W::FromHalves(0xC000000000000000, 0x8000000000000000)},
        ArithmeticCase{"NegativeProductCrossesHalves", W(std::int64_t{1} << 62) * W(-4),
                       W::FromHalves(kOnes, 0)},
        ArithmeticCase{"AllOnesSquaredLowHalf", W::FromHalves(0, kOnes) * W::FromHalves(0, kOnes),
                       W::FromHalves(0xFFFFFFFFFFFFFFFE, 1)},
        ArithmeticCase{"QuotientAcrossHalves", W::FromHalves(1, 0) / W(3), W(0x5555555555555555)},
        ArithmeticCase{"RemainderAcrossHalves", W::FromHalves(1, 0) % W(3), W(1)},
        ArithmeticCase{"QuotientHighBits", W::FromHalves(0x10, 5) / W(0x10), W::FromHalves(1, 0)},
        ArithmeticCase{"NegativeDividendTruncates", W(-7) / W(2), W(-3)},
        ArithmeticCase{"NegativeDividendRemainder", W(-7) % W(2), W(-1)},
        ArithmeticCase{"NegativeDivisorTruncates", W(7) / W(-2), W(-3)},
        ArithmeticCase{"NegativeDivisorRemainder", W(7) % W(-2), W(1)},
        ArithmeticCase{"BothNegative", W(-7) / W(-2), W(3)},
        ArithmeticCase{"MostNegativeHalved", W::FromHalves(0x8000000000000000, 0) / W(2),
                       W::FromHalves(0xC000000000000000, 0)},
        ArithmeticCase{"DivisorLargerThanDividend", W(5) / W::FromHalves(1, 0), W(0)},
        ArithmeticCase{"ZeroDividend", W(0) / W(-9), W(0)},
        ArithmeticCase{"NarrowingKeepsLowBits",
                       W(std::int64_t(W::FromHalves(7, 0xFFFFFFFFFFFFFFF0))), W(-16)}));

TEST(PortableWideInt, OrdersAsSignedNumbers) {
    // The halves 0 and 0x8000000000000000 make +2^63: the top bit of the low half is a digit, not
    // a sign, so the value must sort above kMax.
    const W ascending[] = {W::FromHalves(0x8000000000000000, 0),
                           W::FromHalves(kOnes, 0),
                           W(kMin),
                           W(-1),
                           W(0),
                           W(1),
                           W(kMax),
                           W::FromHalves(0, 0x8000000000000000),
                           W::FromHalves(1, 0),
                           W::FromHalves(0x7FFFFFFFFFFFFFFF, kOnes)};
    // Both loops bind references because the expected answers come from comparing element
    // addresses; copies would break them.
    for (const W& a : ascending) {
        for (const W& b : ascending) {
            const bool before = &a < &b;  // the array is in ascending order
            EXPECT_EQ(a < b, before)
                << testing::PrintToString(a) << " " << testing::PrintToString(b);
            EXPECT_EQ(a == b, &a == &b);
            EXPECT_EQ(a >= b, !before);
        }
    }
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Builtin;
__extension__ typedef unsigned __int128 BuiltinUnsigned;

// Splits through the unsigned type so that the shift works on plain bits: -1 becomes two halves of
// all ones.
W FromBuiltin(Builtin v) {
    const auto u = static_cast<BuiltinUnsigned>(v);
    return W::FromHalves(std::uint64_t(u >> 64), std::uint64_t(u));
}

// Operands of every length from 1 to 63 bits and either sign, the way the clipping forms them
// from coordinate differences: products and sums of products, then divided.
TEST(PortableWideInt, AgreesWithTheCompilersOwnType) {
    // The fixed seed gives the same operands on each run, so a failure can be repeated.
    std::mt19937_64 random(20261222);
    const auto operand = [&random] {
        const int bits = int(random() % 63) + 1;
        // The shift lies between 1 and 63, never the undefined full width of 64. The result is at
        // most 2^63 - 1, so it can be negated without overflow.
        const std::int64_t magnitude = std::int64_t(random() >> (64 - bits));
        return random() % 2 ? -magnitude : magnitude;
    };
    for (int trial = 0; trial < 200000; ++trial) {
        const std::int64_t a = operand(), b = operand(), c = operand(), d = operand();
        // Each product stays below 2^126 in magnitude, so a sum or difference of two stays below
        // 2^127 and the built-in signed arithmetic cannot overflow.
        const Builtin x = Builtin(a) * b - Builtin(c) * d;
        const W px = W(a) * b - W(c) * d;
        ASSERT_EQ(px, FromBuiltin(x)) << a << " " << b << " " << c << " " << d;
        const Builtin y = Builtin(a) * b + Builtin(c) * d;
        ASSERT_EQ(W(a) * b + W(c) * d, FromBuiltin(y));
        ASSERT_EQ(px < 0, x < 0);
        ASSERT_EQ(px > W(c) * d, x > Builtin(c) * d);
        // An operand can come out as 0, so it is replaced by 1 before dividing.
        const std::int64_t divisor = d != 0 ? d : 1;
        ASSERT_EQ(px / divisor, FromBuiltin(x / divisor)) << a << " " << b << " " << c << " " << d;
        ASSERT_EQ(px % divisor, FromBuiltin(x % divisor)) << a << " " << b << " " << c << " " << d;
        // Setting the lowest bit makes the second factor odd, so the product is zero only when c
        // is. It can need more than 64 bits, which brings in divisors that use the high half.
        const Builtin wideDivisor = Builtin(c) * (divisor | 1);
        if (wideDivisor != 0) {
            const W pw = W(c) * (divisor | 1);
            ASSERT_EQ(px / pw, FromBuiltin(x / wideDivisor));
            ASSERT_EQ(px % pw, FromBuiltin(x % wideDivisor));
        }
        ASSERT_EQ(std::int64_t(px), std::int64_t(x));
    }
}
#endif

}  // namespace
}  // namespace kurvix
