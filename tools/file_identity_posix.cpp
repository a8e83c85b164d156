/*
 * Tells files apart by the device and inode numbers that stat and fstat report, and reduces a path
 * to a name that can be compared.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "tools/file_identity.h"

namespace kurvix {
namespace {

FileIdentity IdentityOf(const struct stat& st) {
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link and its target give the same identity; lstat would
    // tell them apart.
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return IdentityOf(st);
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return std::nullopt;
    return IdentityOf(st);
}

std::string WorkingFolder() {
    char here[4096];
    return getcwd(here, sizeof here) ? std::string(here) : std::string();
}

bool IsFolder(std::FILE* file) {
    struct stat st {};
    return fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EntryName(const std::string& path, std::string& name) {
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole path is kept. sub/A.PNG.
    // ends up as a.png.
    name = path.substr(path.rfind('/') + 1);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    for (char& c : name) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == '~') return false;
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return true;
}

}  // namespace kurvix
