/*
 * Works out which open descriptor, if any, an output path names, and words the failures to write
 * it. DescriptorOf collapses the path's spelling before comparing it, so that several spellings of
 * one descriptor are recognised alike. Message and Refuse both quote the path, and Refuse also
 * discards the output.
 */
#include "tools/output_file.h"

#include <cstring>

#include "tools/quoted_name.h"

namespace kurvix {
namespace {

#ifndef _WIN32
// N of "<prefix>N", a descriptor number without sign or leading zeros.
std::optional<int> NumberAfter(std::string_view path, std::string_view prefix) {
    if (!path.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = path.substr(prefix.size());
    // Nine digits, 999999999 at most, fit an int without overflow. 0 is accepted, 03 and an empty
    // rest are not.
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}
#endif

}  // namespace

OutputFile::~OutputFile() {
    Discard();
}

std::string OutputFile::Message(int error) const {
    // failureText_ belongs to the error kept in failure_; another error gets the system's own
    // text.
    return "cannot write " + QuotedName(path_) + ": " +
           (failureText_.empty() || error != failure_ ? std::strerror(error) : failureText_);
}

bool OutputFile::Refuse(std::string& error, const std::string& why) {
    error = "cannot write " + QuotedName(path_) + ": " + why;
    Discard();
    return false;
}

std::string OutputFile::Collapsed(std::string_view path) {
    std::string collapsed(path);
#ifndef _WIN32
    if (!path.starts_with('/') || path.ends_with('/')) return collapsed;
    collapsed.clear();
    for (std::size_t at = 0; at < path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(at, end - at);
        // Turns /dev//./fd/3 into /dev/fd/3. A .. is kept, since dropping it with the part before
        // could lead elsewhere when that part is a link.
        if (!part.empty() && part != ".") (collapsed += '/') += part;
        at = end + 1;
    }
    // Reached by a path such as /. whose parts were all dropped.
    if (collapsed.empty()) collapsed = "/";
#endif
    return collapsed;
}

std::optional<int> OutputFile::DescriptorOf(std::string_view given) {
    if (given == "-") return 1;
#ifndef _WIN32
    const std::string collapsed = Collapsed(given);
    const std::string_view path = collapsed;
    if (path == "/dev/stdin") return 0;
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"})
        if (const auto number = NumberAfter(path, prefix)) return number;
#endif
    return std::nullopt;
}

}  // namespace kurvix
