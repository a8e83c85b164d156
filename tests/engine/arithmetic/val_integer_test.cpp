/*
 * Checks how ValInteger reads decimal and $-prefixed hexadecimal text into a signed 32-bit value
 * and where it reports failure. The tables share one test, which compares both the value and the
 * error position of a row. Rows that fail still carry an expected value, since the function hands
 * back a number there too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/arithmetic/conversions.h"

namespace kurvix {
namespace {

struct IntegerCase {
    std::string text;
    std::int32_t value;
    // 0 when the whole text was accepted, else the 1-based position of the refused character. It
    // is one past the end when the text stops too early, as a lone - does with 2, or when the
    // complete number is out of range.
    std::int32_t errorPos;
};

// The quotes keep leading and trailing blanks visible in a failure message.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << "'" << c.text << "'";
}

class ValIntegerTable : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ValIntegerTable, GivesValueAndErrorPos) {
    const ValIntegerResult r = ValInteger(GetParam().text);
    EXPECT_EQ(r.Value, GetParam().value);
    EXPECT_EQ(r.ErrorPos, GetParam().errorPos);
}

// A refused character leaves the sign unapplied, so -5x gives 5. Leading spaces are skipped, but a
// trailing space or a leading tab is an error.
INSTANTIATE_TEST_SUITE_P(Decimal, ValIntegerTable,
                         ::testing::Values(IntegerCase{"", 0, 1}, IntegerCase{"   ", 0, 4},
                                           IntegerCase{"12x", 12, 3}, IntegerCase{"-5x", 5, 3},
                                           IntegerCase{"  42", 42, 0}, IntegerCase{"42 ", 42, 3},
                                           IntegerCase{"1.5", 1, 2}, IntegerCase{"0.5", 0, 2},
                                           IntegerCase{"1e3", 1, 2}, IntegerCase{"-", 0, 2},
                                           IntegerCase{"  +", 0, 4}, IntegerCase{"-0", 0, 0},
                                           IntegerCase{"+7", 7, 0}, IntegerCase{"007", 7, 0},
                                           IntegerCase{"\t5", 0, 1}, IntegerCase{"5\xB5", 5, 2},
                                           IntegerCase{"1 2", 1, 2}, IntegerCase{"--1", 0, 2}));

// Ten digits may pass 2^31 only in the last one; the sign is applied after the range check of
// the magnitude, so -2147483648 is refused too.
INSTANTIATE_TEST_SUITE_P(Range, ValIntegerTable,
                         ::testing::Values(IntegerCase{"2147483647", 2147483647, 0},
                                           IntegerCase{"-2147483647", -2147483647, 0},
                                           IntegerCase{"2147483648", -2147483647 - 1, 11},
                                           IntegerCase{"-2147483648", -2147483647 - 1, 12},
                                           IntegerCase{"-2147483649", 2147483647, 12},
                                           IntegerCase{"4294967295", 429496729, 10},
                                           IntegerCase{"21474836470", 2147483647, 11},
                                           IntegerCase{"99999999999", 999999999, 10},
                                           IntegerCase{"00000000000000002147483647", 2147483647,
                                                       0}));

// Eight digits fill all 32 bits, so $FFFFFFFF is -1 with no range error. $100000000 stops at its
// ninth digit, position 10, and keeps 0x10000000, while leading zeros do not count towards the
// eight. A sign before $ makes the $ itself the refused character.
INSTANTIATE_TEST_SUITE_P(
    Hex, ValIntegerTable,
    ::testing::Values(IntegerCase{"$1F", 31, 0}, IntegerCase{"$ff", 255, 0},
                      IntegerCase{"  $aB", 171, 0}, IntegerCase{"$FFFFFFFF", -1, 0},
                      IntegerCase{"$7FFFFFFF", 2147483647, 0},
                      IntegerCase{"$80000000", -2147483647 - 1, 0},
                      IntegerCase{"$100000000", 0x10000000, 10}, IntegerCase{"$000000000001", 1, 0},
                      IntegerCase{"-$10", 0, 2}, IntegerCase{"$", 0, 2}, IntegerCase{"$G", 0, 2},
                      IntegerCase{"$1G", 1, 3}, IntegerCase{"$ 1", 0, 2}, IntegerCase{"$-1", 0, 2},
                      IntegerCase{"1$", 1, 2}));

}  // namespace
}  // namespace kurvix
