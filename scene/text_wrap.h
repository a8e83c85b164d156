#pragma once
// Text for a terminal of 80 columns, as --help and the usage lines print it.

#include <string>
#include <string_view>
#include <vector>

namespace kurvix {

// `text` wrapped before 80 columns at its blanks: the first line after `first`, the others
// after `indent`; every line ends in a newline. A character takes one column, "²" as well.
std::string Wrapped(const std::string& first, const std::string& indent, std::string_view text);

// A usage line: `lead` and `program`, then `words`, wrapped before 80 columns under the first
// word after the program, appended to `text`.
void AppendUsageLine(std::string& text, std::string_view lead, std::string_view program,
                     const std::vector<std::string>& words);

}  // namespace kurvix
