/*
 * Makes text printable byte by byte: both public functions cut their input at a byte limit first
 * and hand each remaining byte to one helper, whose flag says whether the text stands in single
 * quotes. The limits count input bytes, so the escaped text can be longer.
 */
#include "tools/quoted_name.h"

namespace kurvix {
namespace {

void AppendEscaped(std::string& out, char c, bool inQuotes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\\':
            out += inQuotes ? "\\\\" : "\\";
            return;
        case '\'':
            out += inQuotes ? "\\'" : "'";
            return;
        default:
            break;
    }
    // 0x1b becomes \x1b: its high half is digit 1, its low half, 11, is 'b'. The unsigned copy
    // keeps bytes from 0x80 up out of this range where char is signed.
    if (byte < 0x20 || byte == 0x7f) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    } else {
        out += c;
    }
}

}  // namespace

std::string QuotedName(std::string_view name) {
    constexpr std::size_t kShown = 256;
    std::string out = "'";
    for (char c : name.substr(0, kShown)) AppendEscaped(out, c, true);
    out += '\'';
    if (name.size() > kShown) out += "...";
    return out;
}

std::string OneLine(std::string_view message) {
    constexpr std::size_t kShown = 4096;
    std::string out;
    for (char c : message.substr(0, kShown)) AppendEscaped(out, c, false);
    if (message.size() > kShown) out += "...";
    return out;
}

}  // namespace kurvix
