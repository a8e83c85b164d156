#pragma once
// What --version prints, for kurvix and kurvix-render alike: the program's name, the release,
// the copyright and the licence.

#include <string>
#include <string_view>

namespace kurvix {

// "kurvix-render (Kurvix) 1.2.0", then the copyright and licence lines; every line ends in a
// newline.
std::string VersionText(std::string_view program);

}  // namespace kurvix
