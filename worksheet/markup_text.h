#pragma once
// Text put into XML: the worksheet's text markup and the SVG writer's text elements.

#include <string>

namespace kurvix {

// `text` with the characters that XML gives a meaning to, &, < and >, escaped.
std::string EscapedXml(const std::string& text);

}  // namespace kurvix
