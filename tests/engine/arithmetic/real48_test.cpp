/*
 * Checks the six-byte Real48 format in both directions: the bytes StoreReal48 writes, the values
 * LoadReal48 reads, and what happens at the ends of the range. Bytes builds a pattern by hand,
 * Stored and RoundTrip run the conversions, and Hex makes patterns comparable as text. Values too
 * small for the format become zero without a fault, while values too large, infinities and NaN
 * raise EOverflow and leave the destination as it was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "engine/arithmetic/real48.h"
#include "tests/engine/arithmetic/extended_literal.h"

namespace kurvix {
namespace {

// b0 is the exponent byte, with 0x81 for 2^0 and 0 for the value zero. b1 holds the lowest
// fraction bits, and b5 the sign in its top bit with the seven highest fraction bits below it. The
// leading one of the significand is not stored.
Real48 Bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
             std::uint8_t b5) {
    return Real48{{b0, b1, b2, b3, b4, b5}};
}

Real48 Stored(Extended value) {
    // Filled with a pattern first, so that a byte StoreReal48 failed to write would show up in the
    // comparison.
    Real48 r = Bytes(0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE);
    StoreReal48(value, r);
    return r;
}

Extended RoundTrip(Extended value) {
    return LoadReal48(Stored(value));
}

std::string Hex(const Real48& r) {
    std::string s;
    // Two hex digits, a space and the terminating zero fill the four characters exactly; a longer
    // format needs a larger buffer.
    char b[4];
    for (auto byte : r.bytes) {
        std::snprintf(b, sizeof b, "%02X ", byte);
        s += b;
    }
    return s;
}

struct EncodingCase {
    const char* name;
    Extended value;
    Real48 bytes;

    friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class Real48Encodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Real48Encodings, StoresTheLayout) {
    // Compared as text so that a failure prints both patterns byte by byte.
    EXPECT_EQ(Hex(Stored(GetParam().value)), Hex(GetParam().bytes));
}

// 40 is 1.25 * 2^5: the exponent byte is 0x81 + 5 = 0x86, and the fraction .25 sets 0x20 in the
// last byte. In CarryRaisesTheExponent, 2 - 2^-40 lies halfway between 2 - 2^-39 and 2; it rounds
// up to 2, so the fraction clears and 0x81 becomes 0x82.
INSTANTIATE_TEST_SUITE_P(
    Table, Real48Encodings,
    ::testing::Values(EncodingCase{"Zero", 0, Bytes(0x00, 0x00, 0x00, 0x00, 0x00, 0x00)},
                      EncodingCase{"NegativeZeroIsPlusZero", -Extended(0), Bytes(0, 0, 0, 0, 0, 0)},
                      EncodingCase{"One", 1, Bytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x00)},
                      EncodingCase{"MinusOne", -1, Bytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x80)},
                      EncodingCase{"Half", 0.5_x, Bytes(0x80, 0x00, 0x00, 0x00, 0x00, 0x00)},
                      EncodingCase{"Forty", 40, Bytes(0x86, 0x00, 0x00, 0x00, 0x00, 0x20)},
                      EncodingCase{"Tenth", 0.1_x, Bytes(0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)},
                      EncodingCase{"Third", Div(1, 3), Bytes(0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A)},
                      EncodingCase{"Smallest", TwoTo(-128), Bytes(0x01, 0, 0, 0, 0, 0)},
                      EncodingCase{"Largest", Mul(Sub(2, TwoTo(-39)), TwoTo(126)),
                                   Bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F)},
                      // The significand is rounded before the exponent is judged.
                      EncodingCase{"RoundsUpIntoTheRange", Mul(TwoTo(-128), Sub(1, TwoTo(-41))),
                                   Bytes(0x01, 0, 0, 0, 0, 0)},
                      EncodingCase{"CarryRaisesTheExponent", Sub(2, TwoTo(-40)),
                                   Bytes(0x82, 0, 0, 0, 0, 0)},
                      EncodingCase{"DenormalIsZero", std::numeric_limits<Extended>::denorm_min(),
                                   Bytes(0, 0, 0, 0, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

struct RoundTripCase {
    const char* name;
    Extended value;
    Extended loaded;

    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class Real48RoundTrips : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(Real48RoundTrips, LoadsTheValueRoundedTo40Bits) {
    const Extended loaded = RoundTrip(GetParam().value);
    EXPECT_EQ(loaded, GetParam().loaded);
    // Needs its own check, because -0 == 0 would let a negative zero pass the comparison above.
    EXPECT_FALSE(SignBit(loaded) && loaded == 0) << "no negative zero";
    // The loaded value already fits in 40 bits, so storing it again must be exact.
    EXPECT_EQ(RoundTrip(loaded), loaded) << "a second store changes nothing";
}

// One unit in the last place of 1 is 2^-39. Adding half of it, 2^-40, gives 1 + 2^-39, where ties
// to even would give 1; taking 2^-63 off that sum brings it below the half and the result is 1.
// The smallest magnitude is 2^-128, about 2.94e-39, so 1e-39 becomes zero and 3e-39 survives.
INSTANTIATE_TEST_SUITE_P(
    Table, Real48RoundTrips,
    ::testing::Values(
        RoundTripCase{"BelowTheSmallestIsZero", 1e-39_x, 0},
        RoundTripCase{"JustAboveTheSmallestSurvives", 3e-39_x, 2.99999999999964334312207378e-39_x},
        RoundTripCase{"Tenth", 0.1_x, 0.1000000000000227373675443232059478759765625_x},
        RoundTripCase{"NearTheLargest", 1.7014118346e38_x,
                      170141183460005004216955286112796934144._x},
        RoundTripCase{"HalfUnitGoesAwayFromZero", Add(1, TwoTo(-40)), Add(1, TwoTo(-39))},
        RoundTripCase{"NegativeHalfUnitGoesAwayFromZero", Sub(-1, TwoTo(-40)), Sub(-1, TwoTo(-39))},
        RoundTripCase{"BelowTheHalfGoesDown", Sub(Add(1, TwoTo(-40)), TwoTo(-63)), 1},
        RoundTripCase{"LargeInteger", 1099511627775.0_x, 1099511627775.0_x},  // 2^40 - 1
        RoundTripCase{"LargestStaysBelowTheHalf",
                      Mul(Add(Sub(2, TwoTo(-39)), TwoTo(-41)), TwoTo(126)),
                      Mul(Sub(2, TwoTo(-39)), TwoTo(126))}),
    [](const auto& info) { return std::string(info.param.name); });

// The error of the 40-bit rounding shows from the 14th digit on, so the digits must not be tidied
// to a plain 0.1.
TEST(Real48, TenthRoundTripsToItsEighteenDigits) {
    // 0.1000000000000227373675443232059478759765625 exactly
    EXPECT_EQ(ToDecimalDigits(RoundTrip(0.1_x)), (DecimalDigits{"100000000000022737", -1}));
}

class Real48Refusals : public ::testing::TestWithParam<Extended> {};

TEST_P(Real48Refusals, FailsWithOverflowAndKeepsTheOldBytes) {
    // The pattern of 40, a valid value, so that the load at the end can tell whether the refused
    // store changed anything.
    Real48 dest = Bytes(0x86, 0x00, 0x00, 0x00, 0x00, 0x20);
    EXPECT_THROW(StoreReal48(GetParam(), dest), EOverflow);
    // The store has to round and check the range before it writes its first byte, or a caller that
    // catches the fault would be left with a damaged value.
    EXPECT_EQ(LoadReal48(dest), 40);
}

// 2^127 is the first magnitude out of range. The product with 2 - 2^-40 is below it but ties
// upward to it, so the range must be judged after rounding.
INSTANTIATE_TEST_SUITE_P(Table, Real48Refusals,
                         ::testing::Values(1e39_x, -1e39_x, 1.71e38_x, TwoTo(127), -TwoTo(127),
                                           Mul(Sub(2, TwoTo(-40)),
                                               TwoTo(126)),  // rounds up to 2^127
                                           std::numeric_limits<Extended>::infinity(),
                                           -std::numeric_limits<Extended>::infinity(),
                                           std::numeric_limits<Extended>::quiet_NaN()));

TEST(Real48, ZeroExponentByteLoadsAsPlusZeroWhateverTheRest) {
    // The sign bit and the whole fraction are set here, yet the zero exponent byte alone decides
    // the result.
    const Extended v = LoadReal48(Bytes(0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(SignBit(v));
}

TEST(Real48, LoadsEveryFractionBitExactly) {
    // Fixes the weights at both ends of the fraction: the lowest bit of the second byte is worth
    // 2^-39, and 0x40 in the last byte is worth one half.
    EXPECT_EQ(LoadReal48(Bytes(0x81, 0x01, 0, 0, 0, 0)), Add(1, TwoTo(-39)));
    EXPECT_EQ(LoadReal48(Bytes(0x81, 0, 0, 0, 0, 0x40)), 1.5_x);
    EXPECT_EQ(LoadReal48(Bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF)),
              -Mul(Sub(2, TwoTo(-39)), TwoTo(126)));
}

}  // namespace
}  // namespace kurvix
