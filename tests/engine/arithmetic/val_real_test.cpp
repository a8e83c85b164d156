/*
 * Checks how ValReal turns text into an Extended and an error position. One test runs over tables
 * of well-formed texts, of exponents so large that the result saturates to infinity or zero, and
 * of malformed texts with the number they leave behind. Separate tests cover what those tables do
 * not show: the sign of a zero and the texts that throw EOverflow.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/arithmetic/conversions.h"
#include "tests/engine/arithmetic/extended_literal.h"

namespace kurvix {
namespace {

const Extended kInf = std::numeric_limits<Extended>::infinity();

// Digits may be absent if an exponent follows: e5 and .e5 are 0 with position 0. A point needs a
// digit or an exponent after it, so 5. fails at 3 while 5.e2 is 500.
struct RealCase {
    std::string text;
    Extended value;
    std::int32_t errorPos;
};

void PrintTo(const RealCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class ValRealTexts : public ::testing::TestWithParam<RealCase> {};

TEST_P(ValRealTexts, GivesValueAndErrorPos) {
    const ValRealResult r = ValReal(GetParam().text);
    // This == takes -0 and 0 as equal, so a row cannot catch a wrong sign on a zero.
    EXPECT_EQ(r.Value, GetParam().value);
    EXPECT_EQ(r.ErrorPos, GetParam().errorPos);
}

// The value is the denoted number, rounded once.
INSTANTIATE_TEST_SUITE_P(
    Conforming, ValRealTexts,
    ::testing::Values(RealCase{"1.5", 1.5_x, 0}, RealCase{"-0.25", -0.25_x, 0},
                      RealCase{"+3", 3, 0}, RealCase{".5", 0.5_x, 0}, RealCase{"1e3", 1000, 0},
                      RealCase{"2.5e1", 25, 0}, RealCase{"2.5E+1", 25, 0}, RealCase{"e5", 0, 0},
                      RealCase{".e5", 0, 0}, RealCase{"5.e2", 500, 0}, RealCase{"   7", 7, 0},
                      RealCase{"0.1", 0.1_x, 0}, RealCase{"1E-2", 0.01_x, 0},
                      RealCase{"25e-3", 0.025_x, 0}, RealCase{"0.000000015", 0.000000015_x, 0},
                      RealCase{"12.345678905", 12.345678905_x, 0}, RealCase{"-1e-10", -1e-10_x, 0},
                      RealCase{"123456789012345678901234567890e-29",
                               1.23456789012345678901234567890_x, 0},
                      RealCase{"1e4932", 1e4932_x, 0}, RealCase{"1e-4950", 1e-4950_x, 0},
                      RealCase{"1e-4960", 0, 0}));

// Beyond the saturation limits the digits no longer matter, and a long exponent does not wrap.
INSTANTIATE_TEST_SUITE_P(
    HugeExponents, ValRealTexts,
    ::testing::Values(RealCase{"1e5120", kInf, 0}, RealCase{"-1e5120", -kInf, 0},
                      RealCase{"1e99999999999", kInf, 0},
                      RealCase{"1e999999999999999999999999", kInf, 0},
                      RealCase{"1e4294967297", kInf, 0}, RealCase{"1e-5120", 0, 0},
                      RealCase{"1e-99999999999", 0, 0}, RealCase{"0.0001e5124", kInf, 0},
                      RealCase{"0e5120", kInf, 0}, RealCase{"10000e-5124", 0, 0}));

// A text that does not conform gives its digits as one whole number: no point, no power of ten,
// no sign.
INSTANTIATE_TEST_SUITE_P(
    NotConforming, ValRealTexts,
    ::testing::Values(RealCase{"", 0, 1}, RealCase{"   ", 0, 4}, RealCase{"-", 0, 2},
                      RealCase{"5.", 5, 3}, RealCase{"-5.", 5, 4}, RealCase{".", 0, 2},
                      RealCase{"5e", 5, 3}, RealCase{"5e+", 5, 4}, RealCase{"5e+x", 5, 4},
                      RealCase{"2.5x", 25, 4}, RealCase{"0.25 ", 25, 5}, RealCase{"1,5", 1, 2},
                      RealCase{"-1,5", 1, 3}, RealCase{"1.2.3", 12, 4}, RealCase{"1e2.5", 1, 4},
                      RealCase{"12e1x", 12, 5}, RealCase{"-2.5e", 25, 6}, RealCase{"$10", 0, 1},
                      RealCase{"\t1", 0, 1}, RealCase{"1\xB5", 1, 2}, RealCase{"+-1", 0, 2},
                      RealCase{"1 000", 1, 2}));

TEST(ValReal, SignOfAZeroFollowsTheText) {
    EXPECT_TRUE(SignBit(ValReal("-0").Value));
    EXPECT_FALSE(SignBit(ValReal("0e-3").Value));
}

TEST(ValReal, OverflowsOnlyPastTheExtendedRange) {
    // 10^4933 is above the largest finite value, about 1.19 * 10^4932. The next text, -0.1e4934,
    // has the same magnitude, so its larger exponent alone does not decide.
    EXPECT_THROW(ValReal("1e4933"), EOverflow);
    EXPECT_THROW(ValReal("-0.1e4934"), EOverflow);
    // Still computed, and so it throws; one power more, 1e5120 in the table above, saturates to
    // infinity without an error.
    EXPECT_THROW(ValReal("1e5119"), EOverflow);
    // The digits are accumulated as they are read, also in a text that will not conform.
    EXPECT_THROW(ValReal(std::string(5000, '9')), EOverflow);
    EXPECT_THROW(ValReal(std::string(5000, '9') + "x"), EOverflow);
    // The number itself is below 1e-5000, but its 5000 digits first build up a whole number near
    // 10^5000, which overflows before the exponent can scale it down.
    EXPECT_THROW(ValReal("0." + std::string(5000, '9') + "e-5000"), EOverflow);
    // Leading zeros add nothing to the value.
    const ValRealResult zeros = ValReal(std::string(6000, '0') + "1.5");
    EXPECT_EQ(zeros.Value, 1.5_x);
    EXPECT_EQ(zeros.ErrorPos, 0);
    // The digits amount to just 1 here, scaled by 10^-4001, which is well inside the range.
    const ValRealResult fraction = ValReal("0." + std::string(4000, '0') + "1");
    EXPECT_EQ(fraction.Value, 1e-4001_x);
    EXPECT_EQ(fraction.ErrorPos, 0);
}

}  // namespace
}  // namespace kurvix
