#pragma once
// File names and messages as one line of text: a name may hold newlines, control characters
// and, in a batch line, NUL bytes, none of which may break or cut short the line it is shown in.

#include <string>
#include <string_view>

namespace kurvix {

// `name` in single quotes, with \\, \', \n, \t, \r and \xHH for the other control bytes; a
// name longer than 256 bytes is shown by its first 256 and "...".
std::string QuotedName(std::string_view name);

// `message` with its control bytes written as in QuotedName, so that it stays one whole line;
// beyond 4096 bytes it is cut short with "...".
std::string OneLine(std::string_view message);

}  // namespace kurvix
