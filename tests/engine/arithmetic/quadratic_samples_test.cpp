#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/quadratic_samples.h"
#include "tests/engine/arithmetic/extended_literal.h"

namespace kurvix {
namespace {

struct Coefficients {
    Extended a, b, c;
};

void PrintTo(const Coefficients& k, std::ostream* os) {
    *os << Text(k.a) << " x^2 + " << Text(k.b) << " x + " << Text(k.c);
}

// The sum as the checked steps leave it, or nothing where one of them faults.
std::optional<Extended> CheckedSum(const Coefficients& k, std::int32_t x) {
    try {
        return Add(Add(Mul(k.a, static_cast<Extended>(x * x)), Mul(k.b, x)), k.c);
    } catch (const EMathError&) {
        return std::nullopt;
    }
}

// Every sample given is the checked one, and the run ends at the first sample that is not a
// finite value strictly inside +-(2^31 - 1), where the step-by-step path takes over.
void ExpectSameAsStepByStep(const Coefficients& k, std::int32_t first, std::size_t count) {
    std::vector<std::int32_t> out(count, 12345);
    const std::size_t given = QuadraticSamples(k.a, k.b, k.c, first, count, out.data());
    ASSERT_LE(given, count);
    for (std::size_t i = 0; i < given; ++i) {
        const std::int32_t x = first + std::int32_t(i);
        const std::optional<Extended> sum = CheckedSum(k, x);
        ASSERT_TRUE(sum.has_value()) << "x " << x;
        ASSERT_EQ(out[i], RoundToInteger(*sum)) << "x " << x << ", sum " << Text(*sum);
    }
    if (given == count) return;
    const std::int32_t x = first + std::int32_t(given);
    const std::optional<Extended> sum = CheckedSum(k, x);
    if (sum) {
        EXPECT_FALSE(Fabs(*sum) < 2147483647) << "stopped early at x " << x;
    }
}

class QuadraticSamplesCases : public ::testing::TestWithParam<Coefficients> {};

TEST_P(QuadraticSamplesCases, EqualTheCheckedStepsAndStopWhereTheyMayFault) {
    ExpectSameAsStepByStep(GetParam(), -800, 1601);
}

constexpr Extended kMax = std::numeric_limits<Extended>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, QuadraticSamplesCases,
    ::testing::Values(
        // The example parabola as stored, and halves that tie: to even.
        Coefficients{Div(-1, 40), 3, -80}, Coefficients{0, 0.5_x, 0.5_x},
        Coefficients{0, -0.5_x, -1.5_x}, Coefficients{0.125_x, 0, 0.5_x},
        // Leaving the 32-bit range part way, at either end, and at its very edge.
        Coefficients{0, -2e6_x, -1.6e9_x}, Coefficients{3400, 0, -2147483000},
        Coefficients{0, 0, 2147483646.5_x}, Coefficients{0, 0, -2147483646.5_x},
        Coefficients{0, 0, 2147483647}, Coefficients{0, 0, -2147483647.4_x},
        // Off the range at once; the products overflowing, and infinities cancelling to NaN.
        Coefficients{1.7e38_x, 0, 0}, Coefficients{kMax, 0, 0}, Coefficients{0, kMax, 0},
        Coefficients{kMax, Neg(kMax), 0}, Coefficients{0, kMax, Neg(kMax)},
        // Tiny products that underflow are no fault.
        Coefficients{1e-4940_x, 1e-4940_x, 0}));

TEST(QuadraticSamples, RandomCoefficientsOfEveryMagnitudeMatchTheCheckedSteps) {
    std::mt19937_64 random(24);
    const auto any = [&](int lowExponent, int highExponent) {
        const Extended significand = Extended((random() >> 11) + 1);
        const int exponent = std::uniform_int_distribution<int>(lowExponent, highExponent)(random);
        const Extended value = Ldexp(significand, exponent - 53);
        return random() % 2 ? value : Neg(value);
    };
    for (int trial = 0; trial < 300; ++trial) {
        const Coefficients k{any(-40, 28), any(-30, 34), any(-20, 33)};
        const std::int32_t first = std::int32_t(random() % 2001) - 1000;
        ExpectSameAsStepByStep(k, first, std::size_t(random() % 400));
    }
}

}  // namespace
}  // namespace kurvix
