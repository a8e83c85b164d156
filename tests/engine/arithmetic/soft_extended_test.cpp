// The software extended type on its own (it is built on every processor), and, where the x87
// unit is there too, against it on a seeded stream of operands.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "engine/arithmetic/hard_extended.h"
#include "engine/arithmetic/soft_extended.h"
#include "engine/arithmetic/wide_unsigned.h"

namespace kurvix::soft {
namespace {

using Limits = std::numeric_limits<SoftExtended>;
// In this format the leading one of the significand is stored, not implied. Values with a nonzero
// exponent field carry it in bit 63, and denormals have it clear.
constexpr std::uint64_t kLead = std::uint64_t{1} << 63;

// The low 15 bits of signExponent hold the exponent biased by 0x3FFF, and bit 15 is the sign. The
// value is significand / 2^63 times 2^(exponent - 0x3FFF), so 0xA000000000000000 with 0x4000 is
// 1.25 * 2 = 2.5.
SoftExtended Bits(std::uint64_t significand, std::uint16_t signExponent) {
    return FromBits({significand, signExponent});
}

// The result is worked out while the table is built, before a test body runs, so an operation that
// throws would not show up as one failed case. The overflow and invalid rows therefore use the Raw
// forms, which yield an infinity or a NaN to compare.
struct BitsCase {
    const char* name;
    SoftExtended result;
    ExtendedBits bits;

    // GoogleTest finds this by argument-dependent lookup and prints the name in place of the
    // object's bytes.
    friend void PrintTo(const BitsCase& c, std::ostream* os) { *os << c.name; }
};

class SoftExtendedBits : public ::testing::TestWithParam<BitsCase> {};

TEST_P(SoftExtendedBits, AreThoseOfTheFormat) {
    // Comparing bits is stricter than ==, which holds for zeros of opposite sign and fails for a
    // NaN against itself.
    const ExtendedBits got = BitsOf(GetParam().result);
    EXPECT_EQ(got.signExponent, GetParam().bits.signExponent);
    EXPECT_EQ(got.significand, GetParam().bits.significand);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoftExtendedBits,
    ::testing::Values(
        BitsCase{"One", SoftExtended(1), {kLead, 0x3FFF}},
        BitsCase{"MinusForty", SoftExtended(-40), {0xA000000000000000, 0xC004}},
        BitsCase{"SmallestInt64", SoftExtended(INT64_MIN), {kLead, 0xC03E}},
        BitsCase{"LargestUint64", SoftExtended(~std::uint64_t{0}), {~std::uint64_t{0}, 0x403E}},
        BitsCase{"TieBelowStaysEven", Add(1, Bits(kLead, 0x3FFF - 64)), {kLead, 0x3FFF}},
        BitsCase{"TieAboveGoesEven",
                 Add(Bits(kLead | 1, 0x3FFF), Bits(kLead, 0x3FFF - 64)),
                 {kLead | 2, 0x3FFF}},
        BitsCase{
            "JustAboveTheTieGoesUp", Add(1, Bits(kLead | 1, 0x3FFF - 64)), {kLead | 1, 0x3FFF}},
        // 1 - (2^-65 + 2^-128) lies just below the tie between 1 - 2^-64 and 1.
        BitsCase{"JustBelowTheTieGoesDown",
                 Sub(1, Bits(kLead | 1, 0x3FFF - 65)),
                 {~std::uint64_t{0}, 0x3FFE}},
        BitsCase{"CarryRaisesTheExponent",
                 Add(Bits(~std::uint64_t{0}, 0x3FFF), Bits(kLead, 0x3FFF - 64)),
                 {kLead, 0x4000}},
        BitsCase{"ExactCancellationIsPlusZero",
                 Sub(Bits(kLead | 5, 0x1234), Bits(kLead | 5, 0x1234)),
                 {0, 0}},
        BitsCase{"MinusZeroPlusMinusZero", Add(-SoftExtended(0), -SoftExtended(0)), {0, 0x8000}},
        BitsCase{"MinusZeroPlusZero", Add(-SoftExtended(0), 0), {0, 0}},
        BitsCase{"Third", Div(1, 3), {0xAAAAAAAAAAAAAAAB, 0x3FFD}},
        BitsCase{"MinusTwoThirds", Div(-2, 3), {0xAAAAAAAAAAAAAAAB, 0xBFFE}},
        BitsCase{"RootOfTwo", Sqrt(2), {0xB504F333F9DE6484, 0x3FFF}},
        BitsCase{"RootOfMinusZero", Sqrt(-SoftExtended(0)), {0, 0x8000}},
        BitsCase{"ProductIntoDenormals", Mul(Limits::min(), Bits(kLead, 0x3FFE)), {kLead >> 1, 0}},
        BitsCase{"DenormalHalfTieToEven", Mul(Limits::denorm_min(), Bits(kLead, 0x3FFE)), {0, 0}},
        BitsCase{"DenormalThreeHalvesTieToEven",
                 Mul(Limits::denorm_min(), Bits(0xC000000000000000, 0x3FFF)),
                 {2, 0}},
        BitsCase{"LargestDenormalGrowsNormal",
                 Add(Bits(kLead - 1, 0), Limits::denorm_min()),
                 {kLead, 1}},
        BitsCase{"QuotientIntoDenormals", Div(Limits::min(), 4), {kLead >> 2, 0}},
        BitsCase{"ScaledIntoDenormalsTieToEven", Ldexp(3, -16446), {2, 0}},
        BitsCase{"RawOverflowIsInfinity", RawMul(Limits::max(), 2), {kLead, 0x7FFF}},
        BitsCase{"RawInvalidIsTheDefaultNaN",
                 RawSub(Limits::infinity(), Limits::infinity()),
                 {0xC000000000000000, 0xFFFF}},
        BitsCase{"NaNOperandIsQuietened",
                 Add(Limits::signaling_NaN(), 1),
                 {0xC000000000000001, 0x7FFF}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftExtended, ComparesLikeTheBuiltInTypes) {
    const SoftExtended nan = Limits::quiet_NaN(), inf = Limits::infinity();
    EXPECT_TRUE(SoftExtended(0) == -SoftExtended(0));
    EXPECT_TRUE(Limits::denorm_min() > 0);
    EXPECT_TRUE(-Limits::denorm_min() < 0);
    EXPECT_TRUE(-inf < Limits::lowest());
    // Among negative values the larger magnitude is the smaller number, so the order of the
    // magnitudes must be reversed.
    EXPECT_TRUE(SoftExtended(-3) < -2);
    // These are neighbours, {kLead, 1} and {kLead - 1, 0}, on either side of the change from
    // normal to denormal.
    EXPECT_TRUE(Limits::min() > Bits(kLead - 1, 0));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    // With a NaN all four orderings are false, so <= cannot be written as the negation of >.
    EXPECT_FALSE(nan < 1 || nan > 1 || nan <= 1 || nan >= 1);
}

TEST(SoftExtended, RoundsToIntegersTiesToEven) {
    EXPECT_EQ(RoundToInt64(Bits(0xA000000000000000, 0x4000)), 2);   // 2.5
    EXPECT_EQ(RoundToInt64(Bits(0xE000000000000000, 0x4000)), 4);   // 3.5
    EXPECT_EQ(RoundToInt64(Bits(0xA000000000000000, 0xC000)), -2);  // -2.5
    EXPECT_EQ(RoundToInt64(Bits(kLead, 0x3FFE)), 0);                // 0.5
    // The value is 0.5 + 2^-64; only the lowest significand bit tells it from the tie above, so no
    // discarded bit may be lost.
    EXPECT_EQ(RoundToInt64(Bits(kLead | 1, 0x3FFE)), 1);            // just above 0.5
    EXPECT_EQ(RoundToInt64(Limits::denorm_min()), 0);
    EXPECT_EQ(RoundToInt64(SoftExtended(INT64_MIN)), INT64_MIN);
    EXPECT_EQ(RoundToInt64(SoftExtended(INT64_MAX - 1)), INT64_MAX - 1);
    // INT64_MIN is also the answer for values out of range and for NaN, so the result alone does
    // not tell these from a true -2^63.
    EXPECT_EQ(RoundToInt64(Bits(kLead, 0x403E)), INT64_MIN) << "2^63 does not fit";
    EXPECT_EQ(RoundToInt64(Limits::quiet_NaN()), INT64_MIN);
    EXPECT_EQ(RoundToInt32(Bits(0xFFFFFFFE00000000, 0x401D)), INT32_MAX);  // 2^31 - 1
    // Unlike the 64-bit form, this one reports a value out of range by throwing.
    EXPECT_THROW(RoundToInt32(Bits(kLead, 0x401E)), EInvalidOp);           // 2^31
    EXPECT_THROW(RoundToInt32(Limits::infinity()), EInvalidOp);
}

TEST(SoftExtended, WideProductsAgreeWithoutA128BitType) {
    // 0xFFFFFFFF and 0x100000000 lie on either side of the 32-bit half, where carries between
    // partial products matter.
    const std::uint64_t values[] = {0,
                                    1,
                                    3,
                                    0xFFFFFFFF,
                                    0x100000000,
                                    kLead,
                                    ~std::uint64_t{0},
                                    0xDEADBEEFCAFEF00D,
                                    0x8000000000000001};
    for (std::uint64_t a : values)
        for (std::uint64_t b : values)
            EXPECT_EQ(MultiplyPortable(a, b), Multiply(a, b)) << a << " " << b;
    // (2^64 - 1)^2 is 2^128 - 2^65 + 1. The fixed answer catches a mistake that both routines
    // might share.
    EXPECT_EQ(MultiplyPortable(~std::uint64_t{0}, ~std::uint64_t{0}),
              (U128{0xFFFFFFFFFFFFFFFE, 1}));
}

TEST(SoftExtended, DecimalConversionsRoundCorrectly) {
    // 1 + 2^-64 exactly: the tie between 1 and the next value goes to the even one, 1; anything
    // above it goes up.
    const std::string tie = "10000000000000000000542101086242752217003726400434970855712890625";
    // The digits are read as an integer and scaled by ten to the second argument: 65 digits with
    // -64 put the point after the first.
    EXPECT_EQ(BitsOf(DecimalToExtended(tie, -64)), (ExtendedBits{kLead, 0x3FFF}));
    // Four more digits need an exponent lower by four. The excess is only 10^-68, yet it must
    // still break the tie.
    EXPECT_EQ(BitsOf(DecimalToExtended(tie + "0001", -68)), (ExtendedBits{kLead | 1, 0x3FFF}));
    // 10^4933 is above the largest finite value, about 1.19 * 10^4932, and gives infinity instead
    // of an exception.
    EXPECT_EQ(BitsOf(DecimalToExtended("1", 4933)), BitsOf(Limits::infinity()));
    // This is less than half of the smallest denormal, about 3.6 * 10^-4951, so it rounds to zero.
    EXPECT_EQ(BitsOf(DecimalToExtended("1", -4952)), (ExtendedBits{0, 0}));
    EXPECT_EQ(BitsOf(DecimalToExtended("0000", 12)), (ExtendedBits{0, 0}));
    // 1000000000000000005 is exact in 64 bits and a tie at 18 digits: to the even digit.
    EXPECT_EQ(ToDecimalDigits(SoftExtended(1000000000000000005)),
              (DecimalDigits{"100000000000000000", 18}));
    // Here the 18th digit is an odd 1 followed by 5, so the tie goes up to 2. The second member is
    // the power of ten of the first digit.
    EXPECT_EQ(ToDecimalDigits(SoftExtended(1000000000000000015)),
              (DecimalDigits{"100000000000000002", 18}));
    EXPECT_EQ(ToDecimalDigits(Limits::max()), (DecimalDigits{"118973149535723177", 4932}));
    EXPECT_EQ(ToDecimalDigits(Limits::denorm_min()), (DecimalDigits{"364519953188247460", -4951}));
}

#if defined(KURVIX_X87_LONG_DOUBLE)
// The fuzzer does this at length; here a fixed stream keeps every build honest.
TEST(SoftExtended, AgreesWithTheX87Unit) {
    // The standard fixes this generator's output for a given seed, so a failure can be repeated
    // with the same operands.
    std::mt19937_64 random(20261222);
    const auto operand = [&] {
        std::uint64_t significand = random();
        // About one operand in five takes any 16-bit pattern, which brings in negatives,
        // infinities, NaNs and extreme exponents. The others stay between 2^-70 and 2^70, close
        // enough for their significands to overlap often, so that sums cancel and round.
        const auto field =
            static_cast<std::uint16_t>(random() % 5 == 0 ? random() : 16383 - 70 + random() % 140);
        const auto signExponent = static_cast<std::uint16_t>(field & 0xFFFF);
        // The leading bit has to agree with the exponent field, or the operand would be an
        // encoding that the x87 unit does not treat as an ordinary number.
        significand = (signExponent & 0x7FFF) == 0 ? significand & ~kLead : significand | kLead;
        return ExtendedBits{significand, signExponent};
    };
    // Turns either outcome into text, the result's bits or the exception's message, so one
    // comparison also catches a side that throws where the other returns.
    const auto fault = [](auto step) -> std::string {
        try {
            const ExtendedBits bits = step();
            return std::to_string(bits.significand) + "/" + std::to_string(bits.signExponent);
        } catch (const EMathError& e) {
            return e.Message();
        }
    };
    for (int i = 0; i < 200000; ++i) {
        const ExtendedBits a = operand(), b = operand();
        // Both types are loaded from the same bits, so no conversion between them can hide a
        // difference.
        const long double ha = hard::FromBits(a), hb = hard::FromBits(b);
        const SoftExtended sa = FromBits(a), sb = FromBits(b);
        ASSERT_EQ(fault([&] { return hard::BitsOf(hard::Add(ha, hb)); }),
                  fault([&] { return BitsOf(Add(sa, sb)); }));
        ASSERT_EQ(fault([&] { return hard::BitsOf(hard::Sub(ha, hb)); }),
                  fault([&] { return BitsOf(Sub(sa, sb)); }));
        ASSERT_EQ(fault([&] { return hard::BitsOf(hard::Mul(ha, hb)); }),
                  fault([&] { return BitsOf(Mul(sa, sb)); }));
        ASSERT_EQ(fault([&] { return hard::BitsOf(hard::Div(ha, hb)); }),
                  fault([&] { return BitsOf(Div(sa, sb)); }));
        ASSERT_EQ(fault([&] { return hard::BitsOf(hard::Sqrt(ha)); }),
                  fault([&] { return BitsOf(Sqrt(sa)); }));
        // This call is not wrapped in fault, so both sides must return a value even for NaN and
        // operands out of range.
        ASSERT_EQ(hard::RoundToInt64(ha), RoundToInt64(sa));
        ASSERT_EQ(ha < hb, sa < sb);
    }
}

// Near 2^62 the x87 path's shortcut for small values ends: values that round up to 2^62 there,
// and the largest and smallest around it, agree with the exact rounding.
TEST(SoftExtended, RoundsLikeTheX87UnitWhereItsShortcutEnds) {
    // At exponent 0x403C the last bit is worth 1/4, so all ones is 2^62 - 1/4, and taking 1 or 3
    // from the significand gives 2^62 - 1/2 or 2^62 - 1. At 0x403D it is worth 1/2; the last case
    // rounds to 2^63, which does not fit and gives the minimum.
    const std::pair<ExtendedBits, std::int64_t> cases[] = {
        {{~std::uint64_t{0}, 0x403C}, std::int64_t{1} << 62},            // 2^62 - 1/4
        {{~std::uint64_t{0} - 1, 0x403C}, std::int64_t{1} << 62},        // 2^62 - 1/2, to even
        {{~std::uint64_t{0} - 3, 0x403C}, (std::int64_t{1} << 62) - 1},  // 2^62 - 1
        {{~std::uint64_t{0}, 0xC03C}, -(std::int64_t{1} << 62)},         // -(2^62 - 1/4)
        {{kLead, 0x403D}, std::int64_t{1} << 62},                        // 2^62
        {{~std::uint64_t{0}, 0x403D}, std::numeric_limits<std::int64_t>::min()},  // 2^63 - 1/2
    };
    for (const auto& [bits, rounded] : cases) {
        // Each implementation is held to the written answer, not just to the other one.
        EXPECT_EQ(RoundToInt64(FromBits(bits)), rounded) << bits.signExponent;
        EXPECT_EQ(hard::RoundToInt64(hard::FromBits(bits)), rounded) << bits.signExponent;
    }
}
#endif

}  // namespace
}  // namespace kurvix::soft
