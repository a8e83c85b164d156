// The Windows form of OutputFile: the same rules with the C runtime's descriptors. A rename onto
// an existing file needs MoveFileEx there, and devices (NUL, CON) are written in place.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "tools/output_file.h"

namespace kurvix {
namespace {

// A Win32 error as the errno value the messages use.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        default:
            return EIO;
    }
}

}  // namespace

bool OutputFile::Open(const std::string& path, std::string& error) {
    Discard();
    path_ = path;
    target_ = path;
    failure_ = 0;
    if (path.empty()) {
        error = "cannot write an empty file name";
        return false;
    }

    struct _stat64 existing {};
    const bool exists = _stat64(target_.c_str(), &existing) == 0;
    if (exists && (existing.st_mode & _S_IFMT) == _S_IFDIR) {
        error = Message(EISDIR);
        return false;
    }
    if (exists && (existing.st_mode & _S_IFMT) != _S_IFREG) {
        fd_ = _open(target_.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
        if (fd_ < 0) {
            error = Message(errno);
            return false;
        }
        return true;
    }

    const auto slash = target_.find_last_of("/\\");
    const std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // A fresh name for each try: another program may take one between the choice and the open.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        std::string name = dir + "." + base + ".XXXXXX";
        if (_mktemp_s(name.data(), name.size() + 1) != 0) break;
        fd_ = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
        if (fd_ >= 0)
            temporary_ = name;
        else if (errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        error = Message(errno);
        return false;
    }
    regular_ = true;
    return true;
}

void OutputFile::Write(std::string_view data) {
    if (fd_ < 0 || failure_) return;
    while (!data.empty()) {
        const unsigned chunk = data.size() > (1u << 30) ? (1u << 30) : unsigned(data.size());
        const int written = _write(fd_, data.data(), chunk);
        if (written < 0) {
            Fail(errno);
            return;
        }
        data.remove_prefix(std::size_t(written));
    }
}

int OutputFile::CloseDescriptor(int fd) {
    return _close(fd) == 0 ? 0 : errno;
}

// rename() refuses an existing target here.
int OutputFile::MoveIntoPlace(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : ErrnoOf(GetLastError());
}

void OutputFile::RemoveFile(const std::string& path) {
    _unlink(path.c_str());
}

}  // namespace kurvix
