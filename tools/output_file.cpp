#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

OutputFile::~OutputFile() {
    Discard();
}

std::string OutputFile::Message(int error) const {
    return "cannot write " + path_ + ": " + std::strerror(error);
}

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
    if (exists && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) {
            error = Message(EISDIR);
            return false;
        }
        stream_ = std::fopen(target_.c_str(), "wb");
        if (!stream_) {
            error = Message(errno);
            return false;
        }
        return true;
    }

    const auto slash = target_.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string name = dir + "." + base + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Message(errno);
        return false;
    }
    temporary_ = name;
    // A replaced file keeps its permissions; a new one gets those of any new file.
    const mode_t mode = exists ? existing.st_mode & 07777 : NewFileMode();
    if (fchmod(fd, mode) != 0 || !(stream_ = fdopen(fd, "wb"))) {
        error = Message(errno);
        if (!stream_) close(fd);
        Discard();
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    if (!stream_) {
        error = Message(failure_ ? failure_ : EBADF);
        return false;
    }
    if (std::fflush(stream_) != 0 && !failure_) failure_ = errno;
    if (std::ferror(stream_) && !failure_) failure_ = EIO;
    // The close reports what a device or a network file system held back until then.
    if (std::fclose(stream_) != 0 && !failure_) failure_ = errno;
    stream_ = nullptr;
    if (!failure_ && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
        failure_ = errno;
    if (failure_) {
        error = Message(failure_);
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void OutputFile::Discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace kurvix
