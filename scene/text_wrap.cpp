/*
 * Fills lines word by word up to 79 columns, starting a new one when the next word would not fit;
 * a word too long for any line is kept whole.
 */
#include "scene/text_wrap.h"

#include <algorithm>

namespace kurvix {
namespace {

// The columns a text takes on a terminal: one a character, "²" as well.
std::size_t Columns(std::string_view text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        // Skips UTF-8 continuation bytes: "²" is C2 B2, and only C2 counts.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

void AppendUsageLine(std::string& text, std::string_view lead, std::string_view program,
                     const std::vector<std::string>& words) {
    const std::string indent(lead.size() + program.size() + 1, ' ');
    std::string line = std::string(lead) + std::string(program);
    for (const std::string& word : words) {
        // A line without words is one shorter than the indent, so it is never broken off empty.
        if (line.size() + 1 + word.size() > 79 && line.size() > indent.size()) {
            text += line + '\n';
            // One blank short, since each word brings its own.
            line = indent.substr(0, indent.size() - 1);
        }
        line += ' ' + word;
    }
    text += line + '\n';
}

std::string Wrapped(const std::string& first, const std::string& indent, std::string_view text) {
    std::string wrapped;
    std::string line = first;
    bool empty = true;  // no word on the line yet
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        if (!empty && Columns(line) + 1 + Columns(word) > 79) {
            wrapped += line + '\n';
            line = indent;
            empty = true;
        }
        if (!empty) line += ' ';
        line += word;
        empty = false;
        // Steps over one blank only, so a double blank yields an empty word and survives within a
        // line.
        at = end + 1;
    }
    return wrapped + line + '\n';
}

}  // namespace kurvix
