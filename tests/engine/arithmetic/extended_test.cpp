#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/arithmetic/extended.h"

namespace kurvix {
namespace {

using Limits = std::numeric_limits<Extended>;
const Extended kMax = Limits::max();
const Extended kInf = Limits::infinity();
const Extended kNaN = Limits::quiet_NaN();

// The message a step raises, or "" when it completes.
std::string FaultOf(const std::function<Extended()>& step) {
    try {
        step();
    } catch (const EMathError& e) {
        return e.Message();
    }
    return "";
}

const std::string kInvalid = "Invalid floating point operation";
const std::string kZeroDivide = "Floating point division by zero";
const std::string kOverflow = "Floating point overflow";

struct FaultCase {
    const char* name;
    std::function<Extended()> step;
    std::string message;

    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class CheckedOpsPolicy : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CheckedOpsPolicy, RaiseExactlyThePolicysFailures) {
    EXPECT_EQ(FaultOf(GetParam().step), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Policy, CheckedOpsPolicy,
    ::testing::Values(
        FaultCase{"ZeroByZero", [] { return Div(0, 0); }, kInvalid},
        FaultCase{"ZeroByNegativeZero", [] { return Div(0, -0.0L); }, kInvalid},
        FaultCase{"NaNByZero", [] { return Div(kNaN, 0); }, kInvalid},
        FaultCase{"InfinityByInfinity", [] { return Div(kInf, kInf); }, kInvalid},
        FaultCase{"InfinityMinusInfinity", [] { return Sub(kInf, kInf); }, kInvalid},
        FaultCase{"InfinityPlusMinusInfinity", [] { return Add(kInf, -kInf); }, kInvalid},
        FaultCase{"ZeroTimesInfinity", [] { return Mul(0, kInf); }, kInvalid},
        FaultCase{"RootOfNegative", [] { return Sqrt(-1); }, kInvalid},
        FaultCase{"RootOfNegativeDenormal", [] { return Sqrt(-Limits::denorm_min()); }, kInvalid},
        FaultCase{"OneByZero", [] { return Div(1, 0); }, kZeroDivide},
        FaultCase{"MinusTinyByZero", [] { return Div(-Limits::denorm_min(), 0); }, kZeroDivide},
        FaultCase{"SumPastTheRange", [] { return Add(kMax, kMax); }, kOverflow},
        FaultCase{"DifferencePastTheRange", [] { return Sub(-kMax, kMax); }, kOverflow},
        FaultCase{"ProductPastTheRange", [] { return Mul(1e4000L, -1e4000L); }, kOverflow},
        FaultCase{"QuotientPastTheRange", [] { return Div(kMax, 0.5L); }, kOverflow},
        // Underflow, denormals and inexact results are no failures.
        FaultCase{"ProductUnderflowsToZero", [] { return Mul(Limits::min(), Limits::min()); }, ""},
        FaultCase{"QuotientBecomesDenormal", [] { return Div(Limits::min(), 4); }, ""},
        FaultCase{"DenormalOperand", [] { return Add(Limits::denorm_min(), 1); }, ""},
        FaultCase{"InexactQuotient", [] { return Div(1, 3); }, ""},
        FaultCase{"RootOfNegativeZero", [] { return Sqrt(-0.0L); }, ""},
        // Only a fault of the step itself counts: an infinite or NaN operand passes through.
        FaultCase{"InfiniteOperand", [] { return Mul(kInf, 2); }, ""},
        FaultCase{"NaNOperand", [] { return Add(kNaN, 1); }, ""},
        FaultCase{"LargestSumStaysInRange", [] { return Add(kMax, -1); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckedOps, FailuresShareTheMathErrorBase) {
    static_assert(std::is_base_of_v<EMathError, EZeroDivide>);
    static_assert(std::is_base_of_v<EMathError, EInvalidOp>);
    static_assert(std::is_base_of_v<EMathError, EOverflow>);
    static_assert(std::is_base_of_v<Exception, EMathError>);
    EXPECT_THROW(Div(1, 0), EZeroDivide);
    EXPECT_THROW(Div(0, 0), EInvalidOp);
    EXPECT_THROW(Mul(kMax, 2), EOverflow);
    // The drawing steps catch the base alone.
    EXPECT_THROW(Sqrt(-2), EMathError);
}

TEST(CheckedOps, RoundEveryStepTo64BitsTiesToEven) {
    const Extended ulp = std::ldexp(1.0L, -63);  // one unit in the last place of 1
    EXPECT_EQ(Add(1, ulp), 1 + ulp) << "extended, not double, precision";
    EXPECT_EQ(Add(1, ulp / 2), 1.0L) << "tie to the even neighbour below";
    EXPECT_EQ(Add(1 + ulp, ulp / 2), 1 + 2 * ulp) << "tie to the even neighbour above";
    // The root of 2 is 1.6A09E667F3BCC908B2F... in hex: 64 bits of it, the first bit dropped 0.
    EXPECT_EQ(Sqrt(2), std::ldexp(static_cast<Extended>(0xB504F333F9DE6484u), -63));
    EXPECT_EQ(Sqrt(0x1.fffffffep62L * 0x1.fffffffep62L), 0x1.fffffffep62L) << "exact root";
    EXPECT_EQ(Neg(2.5L), -2.5L);
    EXPECT_TRUE(std::signbit(Neg(0)));
    EXPECT_TRUE(std::isnan(Add(kNaN, 1)));
}

}  // namespace
}  // namespace kurvix
