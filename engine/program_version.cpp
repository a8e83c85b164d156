/*
 * Puts the caller's program name in front of a fixed release and licence notice.
 */
#include "engine/program_version.h"

namespace kurvix {

std::string VersionText(std::string_view program) {
    // KURVIX_VERSION must expand to a string literal, since adjacent literals are joined at
    // compile time.
    return std::string(program) +
           " (Kurvix) " KURVIX_VERSION
           "\n"
           "Copyright (C) 2026 the Kurvix developers\n"
           "Licence GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace kurvix
