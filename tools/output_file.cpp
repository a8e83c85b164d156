#include <cerrno>
#include <cstring>

#include "tools/output_file.h"

namespace kurvix {

OutputFile::~OutputFile() {
    Discard();
}

std::string OutputFile::Message(int error) const {
    return "cannot write " + path_ + ": " + std::strerror(error);
}

bool OutputFile::Commit(std::string& error) {
    if (fd_ < 0) {
        error = Message(failure_ ? failure_ : EBADF);
        return false;
    }
    // The close reports what a network file system held back until then.
    if (const int closeError = CloseDescriptor(fd_)) Fail(closeError);
    fd_ = -1;
    if (!failure_ && !temporary_.empty()) {
        if (const int renameError = MoveIntoPlace(temporary_, target_)) Fail(renameError);
    }
    if (failure_) {
        error = Message(failure_);
        Discard();
        return false;
    }
    temporary_.clear();
    return true;
}

void OutputFile::Discard() {
    if (fd_ >= 0) {
        CloseDescriptor(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        RemoveFile(temporary_);
        temporary_.clear();
    }
    regular_ = false;
}

}  // namespace kurvix
