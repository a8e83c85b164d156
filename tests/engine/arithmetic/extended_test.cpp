/*
 * Checks the arithmetic steps Add, Sub, Mul, Div, Sqrt and Neg on Extended values, both for the
 * faults they raise and for the bits they return. A table pairs steps with the message expected,
 * and FaultOf runs each one and turns its exception into text. The later tests fix the exception
 * hierarchy that callers rely on when they catch, then the rounding to a 64-bit significand.
 * Results are compared as bit patterns where a difference in the last place matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/arithmetic/extended.h"
#include "tests/engine/arithmetic/extended_literal.h"

namespace kurvix {
namespace {

using Limits = std::numeric_limits<Extended>;
const Extended kMax = Limits::max();
const Extended kInf = Limits::infinity();
// Compares unequal even to itself, so results are tested with IsNaN and not with EXPECT_EQ.
const Extended kNaN = Limits::quiet_NaN();

// The message a step raises, or "" when it completes.
std::string FaultOf(const std::function<Extended()>& step) {
    // Only the math errors are turned into text. An exception of another type leaves this function
    // and fails the test, so it cannot pass for an expected fault.
    try {
        step();
    } catch (const EMathError& e) {
        return e.Message();
    }
    return "";
}

// These texts are compared whole, so a change of wording in the engine has to be made here too.
const std::string kInvalid = "Invalid floating point operation";
const std::string kZeroDivide = "Floating point division by zero";
const std::string kOverflow = "Floating point overflow";

struct FaultCase {
    const char* name;
    // Held as a callable so that the step runs inside FaultOf. Evaluated while the table is built,
    // a faulting step would throw outside the try block.
    std::function<Extended()> step;
    std::string message;

    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class CheckedOpsPolicy : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CheckedOpsPolicy, RaiseExactlyThePolicysFailures) {
    EXPECT_EQ(FaultOf(GetParam().step), GetParam().message);
}

// The kind of fault depends on both operands: 0/0 and NaN/0 are invalid operations, while 1/0 is a
// division by zero. In the last case kMax - 1 rounds back to kMax, because 1 is far below half a
// unit in its last place.
INSTANTIATE_TEST_SUITE_P(
    Policy, CheckedOpsPolicy,
    ::testing::Values(
        FaultCase{"ZeroByZero", [] { return Div(0, 0); }, kInvalid},
        FaultCase{"ZeroByNegativeZero", [] { return Div(0, -Extended(0)); }, kInvalid},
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
        FaultCase{"ProductPastTheRange", [] { return Mul(1e4000_x, -1e4000_x); }, kOverflow},
        FaultCase{"QuotientPastTheRange", [] { return Div(kMax, 0.5_x); }, kOverflow},
        // Underflow, denormals and inexact results are no failures.
        FaultCase{"ProductUnderflowsToZero", [] { return Mul(Limits::min(), Limits::min()); }, ""},
        FaultCase{"QuotientBecomesDenormal", [] { return Div(Limits::min(), 4); }, ""},
        FaultCase{"DenormalOperand", [] { return Add(Limits::denorm_min(), 1); }, ""},
        FaultCase{"InexactQuotient", [] { return Div(1, 3); }, ""},
        FaultCase{"RootOfNegativeZero", [] { return Sqrt(-Extended(0)); }, ""},
        // Only a fault of the step itself counts: an infinite or NaN operand passes through.
        FaultCase{"InfiniteOperand", [] { return Mul(kInf, 2); }, ""},
        FaultCase{"NaNOperand", [] { return Add(kNaN, 1); }, ""},
        FaultCase{"LargestSumStaysInRange", [] { return Add(kMax, -1); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Handlers for EMathError or Exception depend on these relations. The static_asserts stop the
// build if a base is changed, and the throws show which concrete type each fault has.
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
    // Exact sums and their bits, written out: one unit in the last place of 1 is 2^-63.
    const Extended one = 1, ulp = TwoTo(-63);
    // The first number is the 64-bit significand with its leading one written out, the second the
    // sign and biased exponent; 0x3FFF stands for 2^0.
    const Extended oneUp = FromBits({0x8000000000000001, 0x3FFF});
    const Extended oneUpTwice = FromBits({0x8000000000000002, 0x3FFF});
    EXPECT_EQ(Add(one, ulp), oneUp) << "extended, not double, precision";
    // 2^-64 is exactly half a unit here. The significand of 1 ends in a 0 bit, so the tie goes
    // down; oneUp ends in a 1 bit, so the same addend takes it up.
    EXPECT_EQ(Add(one, TwoTo(-64)), one) << "tie to the even neighbour below";
    EXPECT_EQ(Add(oneUp, TwoTo(-64)), oneUpTwice) << "tie to the even neighbour above";
    EXPECT_EQ(Sub(oneUp, ulp), one);
    // sqrt(2) = 1.6A09E667F3BCC908B2F... in hexadecimal; the bits after the 64th are below the
    // half.
    EXPECT_EQ(BitsOf(Sqrt(2)), (ExtendedBits{0xB504F333F9DE6484, 0x3FFF}));
    // 1/3 is 1.0101... times 2^-2, hence the exponent 0x3FFD. The bits after the 64th are 1010...,
    // more than half, so the last digit goes from A to B.
    EXPECT_EQ(BitsOf(Div(1, 3)), (ExtendedBits{0xAAAAAAAAAAAAAAAB, 0x3FFD}));
    // The stored 0.1 is slightly too large and the exact product is 1 + 2^-66. That is less than
    // half a unit, 2^-64, above 1, so it rounds to 1.
    EXPECT_EQ(BitsOf(Mul(0.1_x, 10)), BitsOf(Extended(1)));
    EXPECT_EQ(Neg(2.5_x), -2.5_x);
    // The sign bit is read directly because -0 == 0 holds. A negation computed as 0 - x would give
    // plus zero here.
    EXPECT_TRUE(SignBit(Neg(0)));
    EXPECT_TRUE(IsNaN(Add(kNaN, 1)));
}

}  // namespace
}  // namespace kurvix
