/*
 * Splits a batch line in one pass over its characters, building the current word piece by piece.
 * Quoted and plain pieces that touch join into one word: a'b c'd gives "ab cd".
 */
#include "tools/scene_line.h"

namespace kurvix {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<std::vector<std::string>> SplitSceneLine(std::string_view line, std::string& error) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (IsBlank(c)) {
            // `inWord`, not the word's length, decides, so '' yields an empty word.
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) {
                error = "unclosed ' quote";
                return std::nullopt;
            }
            word.append(line.substr(i + 1, close - i - 1));
            // The loop's own step then passes the closing quote.
            i = close;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= line.size()) {
                    error = "unclosed \" quote";
                    return std::nullopt;
                }
                if (line[i] == '"') break;
                // Skipping the backslash here keeps an escaped quote from ending the quoted piece;
                // before other characters, as in "a\n", the backslash stays.
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                word += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

bool IsBlankSceneLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    // The length test comes first, so that `line[i]` is not read past the end.
    return i == line.size() || line[i] == '#';
}

}  // namespace kurvix
