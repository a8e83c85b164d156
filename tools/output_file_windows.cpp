// The Windows form of OutputFile: the same rules with the C runtime's descriptors, as far as they
// go there. A rename onto an existing file needs MoveFileEx, devices (NUL, CON) are written in
// place, and "-" is standard output, switched to binary.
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
    name_ = path;
    failure_ = 0;
    failureText_.clear();
    if (path.empty()) {
        error = "cannot write an empty file name";
        return false;
    }
    if (path.find('\0') != std::string::npos)
        return Refuse(error, "a file name cannot hold a NUL byte");
    if (const auto descriptor = DescriptorOf(path)) {
        if (_setmode(*descriptor, _O_BINARY) == -1) return Refuse(error, "it is not open");
        fd_ = *descriptor;
        return true;
    }

    struct _stat64 existing {};
    const bool exists = _stat64(name_.c_str(), &existing) == 0;
    if (exists && (existing.st_mode & _S_IFMT) == _S_IFDIR) {
        error = Message(EISDIR);
        return false;
    }
    if (exists && (existing.st_mode & _S_IFMT) != _S_IFREG) {
        fd_ = _open(name_.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
        if (fd_ < 0) {
            error = Message(errno);
            return false;
        }
        ownsFd_ = true;
        return true;
    }

    const auto slash = name_.find_last_of("/\\");
    const std::string dir = slash == std::string::npos ? "" : name_.substr(0, slash + 1);
    // A fresh name for each try: another program may take one between the choice and the open.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        std::string name = dir + ".kXXXXXX";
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
    ownsFd_ = temporaryFd_ = true;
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

bool OutputFile::Commit(std::string& error) {
    if (fd_ < 0) {
        error = Message(failure_ ? failure_ : EBADF);
        Discard();
        return false;
    }
    if (ownsFd_) {
        // The close reports what a network file system held back until then.
        if (_close(fd_) != 0) Fail(errno);
        fd_ = -1;
        ownsFd_ = false;
    }
    // rename() refuses an existing target here.
    if (!failure_ && temporaryFd_ &&
        !MoveFileExA(temporary_.c_str(), name_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        Fail(ErrnoOf(GetLastError()));
    if (failure_) error = Message(failure_);
    const bool written = !failure_;
    if (written) temporary_.clear();
    Discard();
    return written;
}

void OutputFile::Discard() {
    if (fd_ >= 0 && ownsFd_) _close(fd_);
    fd_ = -1;
    ownsFd_ = temporaryFd_ = false;
    if (!temporary_.empty()) {
        _unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void OutputFile::GuardStandardDescriptors() {}

bool OutputFile::OpenDeferred(const std::string& path, std::string& error) {
    return Open(path, error);
}

bool OutputFile::ClosedAtStart(int) {
    return false;
}

bool OutputFile::WrittenInPlace(const std::string& path) {
    struct _stat64 st {};
    return DescriptorOf(path) ||
           (_stat64(path.c_str(), &st) == 0 && (st.st_mode & _S_IFMT) != _S_IFREG);
}

void OutputFile::UseUnnamedTemporaries(bool) {}

}  // namespace kurvix
