#pragma once
// One line of a batch: the words of a kurvix-render command line, split as a shell would for
// the simple cases. Words are separated by blanks; 'single quotes' keep everything literally,
// "double quotes" keep everything but \" and \\, and a backslash outside quotes keeps the next
// character. So an empty field is --field '' and a field with blanks --field "1 2".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kurvix {

// The words of `line`; nullopt, with `error` set, for an unclosed quote.
std::optional<std::vector<std::string>> SplitSceneLine(std::string_view line, std::string& error);

// Whether a batch line holds no scene: blank, or a comment starting with '#'.
bool IsBlankSceneLine(std::string_view line);

}  // namespace kurvix
