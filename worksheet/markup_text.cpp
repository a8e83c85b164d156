/*
 * Turns plain text into XML element content, byte by byte, leaving UTF-8 sequences whole.
 */
#include "worksheet/markup_text.h"

namespace kurvix {

std::string EscapedXml(const std::string& text) {
    std::string out;
    // Reading only the input means the & of an entity just written is not escaped again.
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace kurvix
