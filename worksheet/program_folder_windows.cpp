#include <windows.h>

#include <string>

#include "worksheet/program_folder.h"

namespace kurvix {

std::filesystem::path RunningProgramFolder() {
    // Long paths too: the buffer grows until the whole name fits.
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
        if (length == 0) return {};
        if (length < self.size()) {
            self.resize(length);
            return std::filesystem::path(self).parent_path();
        }
        if (self.size() >= 32768) return {};
        self.resize(self.size() * 2);
    }
}

}  // namespace kurvix
