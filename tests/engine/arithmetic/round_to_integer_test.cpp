#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "engine/arithmetic/conversions.h"

namespace kurvix {
namespace {

struct RoundCase {
    Extended value;
    std::int32_t rounded;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << double(c.value);
}

class RoundToIntegerCases : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToIntegerCases, RoundsToNearestTiesToEven) {
    EXPECT_EQ(RoundToInteger(GetParam().value), GetParam().rounded);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundToIntegerCases,
                         ::testing::Values(RoundCase{2.5L, 2}, RoundCase{3.5L, 4},
                                           RoundCase{-2.5L, -2}, RoundCase{-0.5L, 0},
                                           RoundCase{0.5L, 0}, RoundCase{1.5L, 2},
                                           RoundCase{std::nextafter(2.5L, 3.0L), 3},
                                           RoundCase{-7.49L, -7},
                                           RoundCase{2147483647.4L, 2147483647},
                                           RoundCase{-2147483648.5L, -2147483647 - 1}));

class RoundToIntegerRefusals : public ::testing::TestWithParam<Extended> {};

TEST_P(RoundToIntegerRefusals, FailsWithInvalidOp) {
    EXPECT_THROW(RoundToInteger(GetParam()), EInvalidOp);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundToIntegerRefusals,
                         ::testing::Values(2147483648.0L, 2147483647.5L, -2147483648.6L, 1e30L,
                                           -3.2e11L, std::numeric_limits<Extended>::infinity(),
                                           -std::numeric_limits<Extended>::infinity(),
                                           std::numeric_limits<Extended>::quiet_NaN()));

}  // namespace
}  // namespace kurvix
