// The conversions under locales whose decimal point is not ".": a comma, and a point of more than
// one byte. The C library's own conversions would write and read those; the program's digits and
// point are fixed.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/real48.h"
#include "tests/engine/arithmetic/extended_literal.h"

namespace kurvix {
namespace {

// One locale by the names of both systems: Windows' C library knows no POSIX names.
struct LocaleCase {
    const char* posix;
    const char* windows;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.posix;
}

const char* NameHere(const LocaleCase& c) {
#ifdef _WIN32
    return c.windows;
#else
    return c.posix;
#endif
}

class ConversionsUnderLocale : public ::testing::TestWithParam<LocaleCase> {
  protected:
    void SetUp() override {
        if (std::setlocale(LC_ALL, NameHere(GetParam())) == nullptr) {
            // The locale test step makes the locales first and asks for them.
            if (std::getenv("KURVIX_REQUIRE_LOCALES") != nullptr)
                FAIL() << NameHere(GetParam()) << " is not installed";
            GTEST_SKIP() << NameHere(GetParam()) << " is not installed";
        }
        ASSERT_STRNE(std::localeconv()->decimal_point, ".") << "the locale is in effect";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

Extended Stored(Extended value) {
    Real48 r;
    StoreReal48(value, r);
    return LoadReal48(r);
}

TEST_P(ConversionsUnderLocale, FormatWritesAsciiDigitsAndPoint) {
    EXPECT_EQ(FormatFixed(1, 5, 8), "1.00000000");
    EXPECT_EQ(FormatFixed(12.5_x, 5, 8), "12.50000000");
    EXPECT_EQ(FormatFixed(Stored(Div(-2, 3)), 5, 8), "-0.66666667");
    EXPECT_EQ(FormatFixed(Stored(1.5e36_x), 5, 8), " 1.5E+0036");
    EXPECT_EQ(FormatFixed(Stored(1e30_x), 5, 8), "999999999999534742000000000000.00000000");
}

TEST_P(ConversionsUnderLocale, ReadingTakesOnlyThePoint) {
    EXPECT_EQ(ValReal("1.5").Value, 1.5_x);
    EXPECT_EQ(ValReal("12.345678905").Value, 12.345678905_x);
    EXPECT_EQ(ValReal("-2.5e-3").Value, -0.0025_x);
    EXPECT_EQ(ValReal("1e-4950").Value, 1e-4950_x);
    // A comma is no decimal point, whatever the locale says.
    EXPECT_EQ(ValReal("1,5").Value, 1);
    EXPECT_EQ(ValReal("1,5").ErrorPos, 2);
}

TEST_P(ConversionsUnderLocale, DecimalConversionsAreThoseOfTheCLocale) {
    EXPECT_EQ(ToDecimalDigits(0.1_x), (DecimalDigits{"100000000000000000", -1}));
    EXPECT_EQ(ToDecimalDigits(12.5_x), (DecimalDigits{"125000000000000000", 1}));
    EXPECT_EQ(BitsOf(DecimalToExtended("15", -1)), BitsOf(1.5_x));
    EXPECT_EQ(BitsOf(DecimalToExtended("1", -1)), (ExtendedBits{0xCCCCCCCCCCCCCCCD, 0x3FFB}));
}

INSTANTIATE_TEST_SUITE_P(Locales, ConversionsUnderLocale,
                         ::testing::Values(LocaleCase{"de_DE.UTF-8", "German_Germany"},
                                           LocaleCase{"ps_AF.UTF-8", "Pashto_Afghanistan"}),
                         [](const auto& info) {
                             return std::string(info.param.posix).substr(0, 5);
                         });

}  // namespace
}  // namespace kurvix
