/*
 * Makes texts to enter into number fields, from ordinary to hopeless. One draw picks the kind:
 * half are fixed samples, four in ten are short random strings and one in ten is a very long
 * number. All further draws come from the caller's generator, so each call moves its sequence on.
 */
#include "tests/soak/soak_text.h"

#include <array>
#include <string_view>

namespace {

// Plain numbers come first, then values around the limits of floating point and 32-bit integers,
// such as 2147483647 and its successor, then dollar and 0x forms, broken numbers and stray blanks.
// The array size is fixed: raising it without adding texts would fill the rest with empty ones.
constexpr std::array<std::string_view, 40> kSamples = {"1",
                                                       "-3",
                                                       "2",
                                                       "0",
                                                       "-0",
                                                       "0.5",
                                                       "1.5",
                                                       "-1",
                                                       "4",
                                                       "10",
                                                       "0.025",
                                                       "-2.5E1",
                                                       "1e4932",
                                                       "1e-4951",
                                                       "-1.18973149535723176502e+4932",
                                                       "9e9999",
                                                       "1e99999999999",
                                                       "1e-99999",
                                                       "3.4e38",
                                                       "2147483647",
                                                       "2147483648",
                                                       "-2147483649",
                                                       "99999999999999999999999",
                                                       "$7fffffff",
                                                       "$80000000",
                                                       "$",
                                                       "0x10",
                                                       "1.",
                                                       ".5",
                                                       "1e",
                                                       "e5",
                                                       "+-1",
                                                       "--1",
                                                       "1..2",
                                                       "12abc",
                                                       "abc",
                                                       "",
                                                       " ",
                                                       " 1",
                                                       "1 "};

// Characters that make or break number texts, and some that have no business there.
constexpr std::string_view kAlphabet = "0123456789000111+-.eE$xX \t\x01\x7f\xa0\xe9\xff,;";

}  // namespace

// The bytes are Latin-1, one per character, and the soak decodes them that way; \xe9 alone would
// not be valid UTF-8.
std::string SoakText(SoakRandom& random) {
    const int kind = random.Below(10);
    if (kind < 5) return std::string(kSamples[std::size_t(random.Below(int(kSamples.size())))]);
    std::string text;
    if (kind < 9) {
        // About half the characters are digits, 16 of the 33 in the alphabet, because 0 and 1 are
        // listed four times each. Short strings therefore often come close to a number.
        const int length = random.Between(1, 12);
        for (int i = 0; i < length; ++i)
            text += kAlphabet[std::size_t(random.Below(int(kAlphabet.size())))];
        return text;
    }
    // A long run of digits with an exponent: far past every range the conversions know.
    text = random.Percent(50) ? "-" : "";
    // One digit from 1 to 9 repeated, so there is no leading zero: a count of 20 and a draw of 4
    // give twenty fives.
    text.append(std::size_t(random.Between(20, 300)), char('1' + random.Below(9)));
    // A negative exponent brings its own minus sign. Twenty digits with e6000 come to about
    // 10^6019, while e-6000 leaves even 300 digits near 10^-5700.
    text += "e" + std::to_string(random.Between(-6000, 6000));
    return text;
}
