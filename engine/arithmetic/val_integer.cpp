#include <cstdint>

#include "engine/arithmetic/conversions.h"

namespace kurvix {

namespace {

// The value is built on unsigned 32 bits and only read as signed at the end, as the bit pattern.
std::int32_t AsSigned(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);
}

std::int32_t Position(std::size_t index) {
    return static_cast<std::int32_t>(index + 1);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

ValIntegerResult ParseHex(std::string_view text, std::size_t i) {
    constexpr std::uint32_t kLastRoom = 0x0FFFFFFF;  // one more digit would push bits out
    if (i == text.size()) return {0, Position(i)};
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || value > kLastRoom) return {AsSigned(value), Position(i)};
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return {AsSigned(value), 0};
}

ValIntegerResult ParseDecimal(std::string_view text, std::size_t i) {
    constexpr std::uint32_t kLastRoom = 214748364;  // one more digit could pass 2^31
    constexpr std::uint32_t kLimit = std::uint32_t{1} << 31;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return {0, Position(i)};
    std::uint32_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDecimalDigit(text[i]) || magnitude > kLastRoom)
            return {AsSigned(magnitude), Position(i)};
        magnitude = magnitude * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    const std::uint32_t bits = negative ? 0u - magnitude : magnitude;
    // -2147483648 is refused as well: its magnitude was judged before the sign.
    if (magnitude >= kLimit) return {AsSigned(bits), Position(text.size())};
    return {AsSigned(bits), 0};
}

}  // namespace

ValIntegerResult ValInteger(std::string_view text) {
    if (text.empty()) return {0, 1};
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '$') return ParseHex(text, i + 1);
    return ParseDecimal(text, i);
}

}  // namespace kurvix
