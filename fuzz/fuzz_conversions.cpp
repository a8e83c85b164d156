// The number conversions from arbitrary bytes, checked against properties rather than for mere
// survival:
// - ValInteger never fails; ErrorPos is 0 exactly for texts of its grammar, which then give their
//   value; otherwise ErrorPos lies in 1 .. length + 1.
// - ValReal fails only with EOverflow, and only when the digits or the denoted number pass the
//   extended range; ErrorPos is 0 exactly for texts of its grammar, whose value is the denoted
//   number (digits alone for a text that does not conform).
// - StoreReal48 rounds to 40 bits, halves away from zero; a second store changes nothing; a
//   refused store keeps the old bytes. Every six bytes load and store back to themselves.
// - RoundToInteger gives the nearest integer, ties to even, or fails with EInvalidOp off range.
// - FormatFixed stays within 255 characters and reads back to the value within its rounding.
//
// The whole input is the text; its first ten bytes also make an extended value, and the two after
// them a width and a count of decimals.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/real48.h"

namespace {

using kurvix::Extended;

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "property violated: %s\ntext (%zu bytes): '%.*s'\n", what, text.size(),
                 int(std::min<std::size_t>(text.size(), 200)), text.data());
    std::abort();
}

#define CHECK(condition, text)                    \
    do {                                          \
        if (!(condition)) Fail(#condition, text); \
    } while (0)

constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789ABCDEFabcdef";

std::size_t SpanOf(std::string_view text, std::size_t from, std::string_view set) {
    const std::size_t end = text.find_first_not_of(set, from);
    return end == std::string_view::npos ? text.size() : end;
}

// ---- ValInteger ---------------------------------------------------------------------------------

// The value of a digit run, or nothing when it reaches `limit`.
bool RunValue(std::string_view digits, unsigned base, std::uint64_t limit, std::uint64_t& value) {
    value = 0;
    for (char c : digits) {
        const unsigned d = c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        value = value * base + d;
        if (value >= limit) return false;
    }
    return true;
}

void CheckValInteger(std::string_view text) {
    kurvix::ValIntegerResult r;
    try {
        r = kurvix::ValInteger(text);
    } catch (...) {
        Fail("ValInteger never fails", text);
    }
    bool conforms = false;
    std::int64_t expected = 0;
    std::size_t i = SpanOf(text, 0, " ");
    if (i < text.size() && text[i] == '$') {
        const std::size_t end = SpanOf(text, i + 1, kHexDigits);
        std::uint64_t v;
        if (end == text.size() && end > i + 1 &&
            RunValue(text.substr(i + 1), 16, std::uint64_t{1} << 32, v)) {
            conforms = true;
            expected = std::int32_t(std::uint32_t(v));
        }
    } else {
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t end = SpanOf(text, i, kDecimalDigits);
        std::uint64_t v;
        if (end == text.size() && end > i &&
            RunValue(text.substr(i), 10, std::uint64_t{1} << 31, v)) {
            conforms = true;
            expected = negative ? -std::int64_t(v) : std::int64_t(v);
        }
    }
    CHECK(conforms == (r.ErrorPos == 0), text);
    if (conforms)
        CHECK(r.Value == expected, text);
    else
        CHECK(r.ErrorPos >= 1 && std::size_t(r.ErrorPos) <= text.size() + 1, text);
}

// ---- ValReal ------------------------------------------------------------------------------------

struct RealSyntax {
    bool conforms = false;
    bool negative = false;
    std::string digits;         // integer and fraction digits, point removed
    std::int64_t fraction = 0;  // count of fraction digits
    std::int64_t exponent = 0;  // saturated at +-10^12
};

RealSyntax ParseRealSyntax(std::string_view text) {
    RealSyntax s;
    std::size_t i = SpanOf(text, 0, " ");
    if (i == text.size()) return s;
    if (text[i] == '-' || text[i] == '+') s.negative = text[i++] == '-';
    if (i == text.size()) return s;
    std::size_t end = SpanOf(text, i, kDecimalDigits);
    s.digits = std::string(text.substr(i, end - i));
    i = end;
    if (i < text.size() && text[i] == '.') {
        if (i + 1 == text.size()) return s;
        end = SpanOf(text, i + 1, kDecimalDigits);
        s.digits += text.substr(i + 1, end - i - 1);
        s.fraction = std::int64_t(end - i - 1);
        i = end;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negativeExponent = text[i++] == '-';
        end = SpanOf(text, i, kDecimalDigits);
        if (end == i) return s;
        const std::string_view run = text.substr(i, end - i);
        const std::size_t first = std::min(run.find_first_not_of('0'), run.size());
        s.exponent = run.size() - first > 12 ? 1000000000000 : std::atoll(std::string(run).c_str());
        if (negativeExponent) s.exponent = -s.exponent;
        i = end;
    }
    s.conforms = i == text.size();
    return s;
}

std::size_t SignificantDigitCount(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? 0 : digits.size() - first;
}

// The digits read step by step, times ten per digit, round at most once per digit.
bool Near(Extended actual, Extended expected, std::size_t steps) {
    if (actual == expected) return true;
    const Extended tolerance = std::ldexp(Extended(steps + 1), -63) * std::fabs(expected);
    return std::fabs(actual - expected) <= tolerance;
}

Extended WholeNumber(const std::string& digits) {
    return digits.empty() ? 0 : std::strtold(digits.c_str(), nullptr);
}

void CheckValReal(std::string_view text) {
    const RealSyntax s = ParseRealSyntax(text);
    const Extended whole = WholeNumber(s.digits);  // inf when the digits pass the range
    const std::int64_t power = s.exponent - s.fraction;
    std::string decimal = "0" + s.digits + "e" + std::to_string(power);
    const Extended denoted = std::strtold(decimal.c_str(), nullptr);

    kurvix::ValRealResult r;
    try {
        r = kurvix::ValReal(text);
    } catch (const kurvix::EOverflow&) {
        // Either the digits alone or the denoted number pass the extended range.
        CHECK(std::isinf(whole) || (s.conforms && std::isinf(denoted) && power < 5120), text);
        return;
    } catch (...) {
        Fail("ValReal fails only with EOverflow", text);
    }
    CHECK(std::isfinite(whole), text);
    CHECK(s.conforms == (r.ErrorPos == 0), text);
    const std::size_t steps = SignificantDigitCount(s.digits);
    if (!s.conforms) {
        CHECK(r.ErrorPos >= 1 && std::size_t(r.ErrorPos) <= text.size() + 1, text);
        CHECK(Near(r.Value, whole, steps), text);
        CHECK(!std::signbit(r.Value), text);
        return;
    }
    CHECK(std::signbit(r.Value) == s.negative, text);
    const Extended magnitude = std::fabs(r.Value);
    if (power >= 5120)
        CHECK(std::isinf(magnitude), text);
    else if (power <= -5120)
        CHECK(magnitude == 0, text);
    else if (power == 0)
        CHECK(Near(magnitude, whole, steps), text);
    else
        CHECK(magnitude == denoted, text);
}

// ---- Real48 -------------------------------------------------------------------------------------

// x rounded to 40 significant bits, halves away from zero, by scaling into [2^39, 2^40).
Extended RoundedTo40Bits(Extended x) {
    if (x == 0) return 0;
    const int e = std::ilogb(x);
    const Extended scaled = std::ldexp(std::fabs(x), 39 - e);
    const Extended kept = std::floor(scaled + 0.5L);
    return std::copysign(std::ldexp(kept, e - 39), x);
}

void CheckReal48(Extended x, std::string_view text) {
    const kurvix::Real48 marker{{0x5A, 1, 2, 3, 4, 5}};
    kurvix::Real48 r = marker;
    const Extended rounded = std::isfinite(x) ? RoundedTo40Bits(x) : x;
    const bool fits = std::isfinite(x) && std::fabs(rounded) < std::ldexp(1.0L, 127);
    try {
        kurvix::StoreReal48(x, r);
    } catch (const kurvix::EOverflow&) {
        CHECK(!fits, text);
        CHECK(r == marker, text);
        return;
    } catch (...) {
        Fail("StoreReal48 fails only with EOverflow", text);
    }
    CHECK(fits, text);
    const Extended loaded = kurvix::LoadReal48(r);
    if (std::fabs(rounded) < std::ldexp(1.0L, -128)) {
        CHECK(r == kurvix::Real48{}, text);
    } else {
        CHECK(loaded == rounded, text);
    }
    CHECK(!(loaded == 0 && std::signbit(loaded)), text);
    kurvix::Real48 again = marker;
    kurvix::StoreReal48(loaded, again);
    CHECK(again == r, text);
}

void CheckReal48Bytes(const std::uint8_t* data, std::string_view text) {
    kurvix::Real48 r;
    std::memcpy(r.bytes.data(), data, 6);
    const Extended loaded = kurvix::LoadReal48(r);
    kurvix::Real48 back;
    kurvix::StoreReal48(loaded, back);
    CHECK(r.bytes[0] == 0 ? back == kurvix::Real48{} : back == r, text);
}

// ---- RoundToInteger -----------------------------------------------------------------------------

void CheckRoundToInteger(Extended x, std::string_view text) {
    const bool inRange = x >= -2147483648.5L && x < 2147483647.5L;  // NaN is neither
    std::int32_t n;
    try {
        n = kurvix::RoundToInteger(x);
    } catch (const kurvix::EInvalidOp&) {
        CHECK(!inRange, text);
        return;
    } catch (...) {
        Fail("RoundToInteger fails only with EInvalidOp", text);
    }
    CHECK(inRange, text);
    const Extended distance = std::fabs(x - Extended(n));
    CHECK(distance <= 0.5L, text);
    if (distance == 0.5L) CHECK(n % 2 == 0, text);
}

// ---- FormatFixed --------------------------------------------------------------------------------

void CheckFormatFixed(Extended x, int width, int decimals, std::string_view text) {
    std::string out;
    try {
        out = kurvix::FormatFixed(x, width, decimals);
    } catch (...) {
        Fail("FormatFixed never fails", text);
    }
    CHECK(out.size() <= 255, text);
    CHECK(out.size() >= std::size_t(std::min(std::max(width, 0), 255)), text);
    if (!std::isfinite(x)) return;

    const std::size_t start = out.find_first_not_of(' ');
    CHECK(start != std::string::npos, text);
    const std::string number = out.substr(start);
    const Extended magnitude = std::fabs(x);
    const Extended read = std::strtold(number.c_str(), nullptr);
    // Half a unit of the 18th significant digit, from the first rounding.
    const Extended digitUnit =
        magnitude == 0 ? 0 : std::pow(10.0L, std::floor(std::log10(magnitude)));
    const Extended first = 0.5L * digitUnit * 1e-17L * (1 + 1e-15L);
    const Extended readError = std::ldexp(std::fabs(read), -62);

    if (magnitude >= std::ldexp(1.0L, 120)) {
        // " d.dE+dddd"
        CHECK(out.size() == 10 || int(out.size()) == width, text);
        CHECK(number.size() == 10 || number.size() == 9, text);
        const std::string form = out.substr(out.size() - 10);
        CHECK(form[0] == (x < 0 ? '-' : ' '), text);
        CHECK(form[2] == '.' && form[4] == 'E' && form[5] == '+', text);
        CHECK(std::fabs(read - x) <= 0.05L * digitUnit + first + readError, text);
        return;
    }
    CHECK(x < 0 ? number[0] == '-' : std::isdigit((unsigned char)number[0]), text);
    const std::size_t point = number.find('.');
    const int kept = std::min(decimals, 215);
    if (kept <= 0) {
        CHECK(point == std::string::npos, text);
    } else {
        CHECK(point != std::string::npos && number.size() - point - 1 == std::size_t(kept), text);
    }
    const Extended second = 0.5L * std::pow(10.0L, -Extended(std::max(kept, 0)));
    CHECK(std::fabs(read - x) <= first + second + readError, text);
}

Extended ExtendedFromBytes(const std::uint8_t* data) {
    std::uint64_t significand = 0;
    std::memcpy(&significand, data, 8);
    const int exponent = (data[8] | (data[9] & 0x7F) << 8) % 33000 - 16500;
    const Extended magnitude = std::ldexp(Extended(significand), exponent - 63);
    return (data[9] & 0x80) ? -magnitude : magnitude;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckValInteger(text);
    CheckValReal(text);

    try {
        const Extended parsed = kurvix::ValReal(text).Value;
        CheckReal48(parsed, text);
        if (std::isfinite(parsed)) CheckFormatFixed(parsed, 5, 8, text);
    } catch (const kurvix::EOverflow&) {
    }

    if (size >= 6) CheckReal48Bytes(data, text);
    if (size >= 10) {
        const Extended x = ExtendedFromBytes(data);
        CheckReal48(x, text);
        CheckRoundToInteger(x, text);
        CheckRoundToInteger(x * 1e-9L, text);  // into the neighbourhood of the 32-bit range
        CheckFormatFixed(x, 5, 8, text);
        kurvix::Real48 stored;
        try {
            kurvix::StoreReal48(x, stored);
            CheckFormatFixed(kurvix::LoadReal48(stored), 5, 8, text);
        } catch (const kurvix::EOverflow&) {
        }
        if (size >= 12) CheckFormatFixed(x, int(data[10]) - 10, int(data[11] % 64) - 2, text);
    }
    return 0;
}
