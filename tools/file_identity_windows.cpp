// The Windows form of the file identity: the C runtime's stat gives every file the number 0, so
// the volume's serial number and the file's index come from the file's own handle.
#include <io.h>
#include <windows.h>

#include "tools/file_identity.h"

namespace kurvix {
namespace {

std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
    // Opened for no access at all, which also opens a folder and one another program holds.
    const HANDLE handle =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    CloseHandle(handle);
    return identity;
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
    return IdentityOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

std::string WorkingFolder() {
    char here[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryA(sizeof here, here);
    return length > 0 && length < sizeof here ? std::string(here, length) : std::string();
}

bool IsFolder(std::FILE* file) {
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool EntryName(const std::string&, std::string&) {
    return false;
}

}  // namespace kurvix
