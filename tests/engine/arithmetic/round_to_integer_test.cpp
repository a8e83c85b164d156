/*
 * Runs RoundToInteger over two tables: one pairs finite values with their 32-bit result, the other
 * lists values for which it must throw EInvalidOp.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "engine/arithmetic/conversions.h"
#include "tests/engine/arithmetic/extended_literal.h"

namespace kurvix {
namespace {

struct RoundCase {
    Extended value;
    std::int32_t rounded;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << Text(c.value);
}

class RoundToIntegerCases : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToIntegerCases, RoundsToNearestTiesToEven) {
    EXPECT_EQ(RoundToInteger(GetParam().value), GetParam().rounded);
}

// 2.5 plus 2^-62 is the next extended value after 2.5, so it is no longer a tie and goes up to 3.
// The last row is a tie that lands on the lowest 32-bit value, written as -2147483647 - 1 because
// 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(Table, RoundToIntegerCases,
                         ::testing::Values(RoundCase{2.5_x, 2}, RoundCase{3.5_x, 4},
                                           RoundCase{-2.5_x, -2}, RoundCase{-0.5_x, 0},
                                           RoundCase{0.5_x, 0}, RoundCase{1.5_x, 2},
                                           RoundCase{Add(2.5_x, TwoTo(-62)), 3},
                                           RoundCase{-7.49_x, -7},
                                           RoundCase{2147483647.4_x, 2147483647},
                                           RoundCase{-2147483648.5_x, -2147483647 - 1}));

class RoundToIntegerRefusals : public ::testing::TestWithParam<Extended> {};

TEST_P(RoundToIntegerRefusals, FailsWithInvalidOp) {
    EXPECT_THROW(RoundToInteger(GetParam()), EInvalidOp);
}

// The range applies to the rounded value: 2147483647.5 ties to the even 2147483648, one too many.
INSTANTIATE_TEST_SUITE_P(Table, RoundToIntegerRefusals,
                         ::testing::Values(2147483648.0_x, 2147483647.5_x, -2147483648.6_x, 1e30_x,
                                           -3.2e11_x, std::numeric_limits<Extended>::infinity(),
                                           -std::numeric_limits<Extended>::infinity(),
                                           std::numeric_limits<Extended>::quiet_NaN()));

}  // namespace
}  // namespace kurvix
