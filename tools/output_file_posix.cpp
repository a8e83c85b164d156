#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kurvix {
namespace {

// The permissions a new file gets from fopen: 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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
    // Through a symbolic link the file it points to is replaced, not the link.
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        target_ = resolved;
        std::free(resolved);
    }

    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    // /dev/stdout and /proc/self/fd/N name an open file of this process, which a rename would
    // not reach, whatever kind of file it is.
    const bool opened = path.starts_with("/dev/") || path.starts_with("/proc/");
    if (exists && (!S_ISREG(existing.st_mode) || opened)) {
        fd_ = S_ISDIR(existing.st_mode)
                  ? (errno = EISDIR, -1)
                  : open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            error = Message(errno);
            return false;
        }
        return true;
    }

    const auto slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string name = dir + "." + base + ".XXXXXX";
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error = Message(errno);
        return false;
    }
    temporary_ = name;
    regular_ = true;
    // A replaced file keeps its permissions; a new one gets those of any new file.
    if (fchmod(fd_, exists ? existing.st_mode & 07777 : NewFileMode()) != 0) {
        error = Message(errno);
        Discard();
        return false;
    }
    return true;
}

void OutputFile::Write(std::string_view data) {
    if (fd_ < 0 || failure_) return;
    // Allocating the blocks before writing spares the file system from allocating them when
    // the file is renamed over an existing one, which it would otherwise do at once, waiting
    // for the disk. Where this is not supported the write goes ahead all the same.
    if (regular_ && !data.empty()) {
        const off_t at = lseek(fd_, 0, SEEK_CUR);
        if (at >= 0) (void)fallocate(fd_, 0, at, off_t(data.size()));
    }
    while (!data.empty()) {
        const ssize_t written = write(fd_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
            return;
        }
        data.remove_prefix(std::size_t(written));
    }
}

int OutputFile::CloseDescriptor(int fd) {
    return close(fd) == 0 ? 0 : errno;
}

int OutputFile::MoveIntoPlace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void OutputFile::RemoveFile(const std::string& path) {
    unlink(path.c_str());
}

}  // namespace kurvix
