/*
 * Checks the text FormatFixed makes from an Extended value, a minimum width and a number of
 * decimals. The table runs each value twice, directly and after a trip through Real48, because the
 * 40-bit rounding can move a value across a decimal half and change the last digit. The single
 * tests then cover padding, other numbers of decimals, the length limit, and infinities and NaN.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/real48.h"
#include "tests/engine/arithmetic/extended_literal.h"

namespace kurvix {
namespace {

// Rounds the value to Real48 and loads it back. StoreReal48 throws EOverflow for magnitudes that
// round to 2^127 or more, so the table's values must stay below that.
Extended StoredAsReal48(Extended value) {
    Real48 r;
    StoreReal48(value, r);
    return LoadReal48(r);
}

// The program formats roots loaded from Real48; the extended column shows the same rules on the
// unrounded value, where the two differ.
struct FormatCase {
    const char* name;
    Extended value;
    std::string extended;
    std::string stored;

    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class FormatFixedCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedCases, WritesEightDecimals) {
    const FormatCase& c = GetParam();
    // Width 5 is shorter than any result in the table, so no padding appears there. The leading
    // space in " 1.5E+0036" belongs to the exponent form, where a negative number has its minus
    // sign.
    EXPECT_EQ(FormatFixed(c.value, 5, 8), c.extended);
    EXPECT_EQ(FormatFixed(StoredAsReal48(c.value), 5, 8), c.stored);
}

// 123456789012.3456789 shows both limits. Cut to 18 significant digits it ends in .345679, and two
// zeros fill the eight decimals. In Real48 the integer part takes 37 of the 40 bits, which leaves
// steps of 1/8, so .3456789 becomes .375. In the same way 1.35e36 is stored just below the half
// and gives 1.3, not 1.4.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatFixedCases,
    ::testing::Values(
        FormatCase{"Two", 2, "2.00000000", "2.00000000"},
        FormatCase{"MinusThree", -3, "-3.00000000", "-3.00000000"},
        FormatCase{"Zero", 0, "0.00000000", "0.00000000"},
        FormatCase{"Third", Div(1, 3), "0.33333333", "0.33333333"},
        FormatCase{"TwoThirds", Div(2, 3), "0.66666667", "0.66666667"},
        FormatCase{"MinusRootTwo", -Sqrt(2), "-1.41421356", "-1.41421356"},
        FormatCase{"Decimals", 1234.5_x, "1234.50000000", "1234.50000000"},
        // Real48 keeps these just below the half.
        FormatCase{"HalfAtTheNinthDecimal", 0.000000005_x, "0.00000001", "0.00000000"},
        FormatCase{"ThreeHalvesAtTheNinth", 0.000000015_x, "0.00000002", "0.00000001"},
        FormatCase{"BelowTheHalf", 12.345678905_x, "12.34567891", "12.34567890"},
        FormatCase{"CarryRunsLeft", 9.999999999_x, "10.00000000", "10.00000000"},
        FormatCase{"NegativeRoundsToZero", -1e-10_x, "-0.00000000", "-0.00000000"},
        FormatCase{"TinyIsZero", 3e-39_x, "0.00000000", "0.00000000"},
        // Digits past the 18th significant one are zeros.
        FormatCase{"EighteenDigits", 123456789012.3456789_x, "123456789012.34567900",
                   "123456789012.37500000"},
        FormatCase{"Large", 1e30_x, "1000000000000000000000000000000.00000000",
                   "999999999999534742000000000000.00000000"},
        // From 2^120 on: the exponent form, two digits rounded half up.
        FormatCase{"ExponentForm", 1.5e36_x, " 1.5E+0036", " 1.5E+0036"},
        FormatCase{"NegativeExponentForm", -1.5e36_x, "-1.5E+0036", "-1.5E+0036"},
        FormatCase{"ExponentFormCarry", 9.96e36_x, " 1.0E+0037", " 1.0E+0037"},
        FormatCase{"ExponentFormHalfUp", 1.35e36_x, " 1.4E+0036", " 1.3E+0036"},
        FormatCase{"FromTwoTo120", TwoTo(120), " 1.3E+0036", " 1.3E+0036"},
        FormatCase{"BelowTwoTo120", Mul(TwoTo(120), Sub(1, TwoTo(-40))),
                   "1329227995783706950000000000000000000.00000000",
                   "1329227995783706950000000000000000000.00000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatFixed, PadsToWidthAndHonoursOtherDecimals) {
    EXPECT_EQ(FormatFixed(2, 12, 8), "  2.00000000");
    EXPECT_EQ(FormatFixed(-1.5e36_x, 12, 8), "  -1.5E+0036");
    // An exact half goes up, where rounding to even would give 2, and with no decimals the point
    // is left out too.
    EXPECT_EQ(FormatFixed(2.5_x, 3, 0), "  3");
    EXPECT_EQ(FormatFixed(0.125_x, 0, 2), "0.13");
    // The minus sign comes from the value, not from the rounded digits, so it stays on a result of
    // zero.
    EXPECT_EQ(FormatFixed(-0.004_x, 0, 2), "-0.00");
    EXPECT_EQ(FormatFixed(99.96_x, 0, 1), "100.0");
}

TEST(FormatFixed, NeverPassesTheLengthLimit) {
    EXPECT_LE(FormatFixed(1, 5, 1000).size(), 255u);
    // Just below 2^120 in magnitude, so still in fixed form: sign, 37 integer digits, point and
    // 250 decimals would make 289 characters.
    EXPECT_LE(FormatFixed(Mul(-TwoTo(120), 0.99_x), 5, 250).size(), 255u);
    // The width is capped as well: padding stops at 255 characters, not 1000.
    EXPECT_EQ(FormatFixed(1, 1000, 8).size(), 255u);
}

// The program never formats these (they cannot be stored as Real48), but a caller that does gets
// a short word for them, padded like a number.
TEST(FormatFixed, NamesInfinitiesAndNaN) {
    const Extended kInfinity = std::numeric_limits<Extended>::infinity();
    const Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
    EXPECT_EQ(FormatFixed(kInfinity, 5, 8), " +Inf");
    EXPECT_EQ(FormatFixed(-kInfinity, 5, 8), " -Inf");
    EXPECT_EQ(FormatFixed(kNaN, 5, 8), "  Nan");
    // The sign of a NaN is not written, while infinities carry theirs, plus included.
    EXPECT_EQ(FormatFixed(-kNaN, 0, 8), "Nan");
    EXPECT_EQ(FormatFixed(kInfinity, 0, 8), "+Inf");
}

}  // namespace
}  // namespace kurvix
