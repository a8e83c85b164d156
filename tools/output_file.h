#pragma once
// A picture file that is either written whole or not at all. The data goes to a temporary file
// beside the target, which is renamed over the target only once every write and the close have
// succeeded; on any failure the temporary file is removed and an existing target is left as it
// was. A target that exists and is not a regular file (a device such as /dev/stdout, a pipe) is
// written in place, since renaming over it would replace the device rather than write to it.

#include <cstdio>
#include <string>

namespace kurvix {

class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~OutputFile();

    // False, with `error` set to a one-line message, when nothing can be written there.
    bool Open(const std::string& path, std::string& error);

    // Where the data goes; valid between a successful Open and Commit.
    std::FILE* Stream() const { return stream_; }

    // Records the error of a write that failed outside the stream (errno at the time).
    void Fail(int error) {
        if (!failure_) failure_ = error;
    }

    // Flushes and closes the stream, checking both, and moves the file into place. False, with
    // `error` set, when any write, the close or the rename failed.
    bool Commit(std::string& error);

  private:
    void Discard();
    std::string Message(int error) const;

    std::string path_;       // the target as given, for messages
    std::string target_;     // what is finally written: the target with symbolic links resolved
    std::string temporary_;  // empty when writing in place
    std::FILE* stream_ = nullptr;
    int failure_ = 0;
};

}  // namespace kurvix
