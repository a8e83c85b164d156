/*
 * Finds the program's folder by resolving the /proc/self/exe link.
 */
#include <unistd.h>

#include <string>

#include "worksheet/program_folder.h"

namespace kurvix {

std::filesystem::path RunningProgramFolder() {
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) return {};
    // readlink writes no terminator, so its count sets the length.
    self.resize(std::size_t(length));
    return std::filesystem::path(self).parent_path();
}

}  // namespace kurvix
