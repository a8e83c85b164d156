#pragma once
// A picture file that is either written whole or not at all. The data goes to a temporary file
// beside the target, which is renamed over the target only once every write and the close have
// succeeded; on any failure the temporary file is removed and an existing target is left as it
// was. A target that exists and is not a regular file (a device, a pipe), or that is named
// under /dev or /proc (/dev/stdout), is written in place, since renaming over it would replace
// the name rather than write to the file it stands for.

#include <string>
#include <string_view>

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

    // Appends to the file; a failure is kept for Commit to report.
    void Write(std::string_view data);

    // Records a failure found elsewhere (an errno value), for Commit to report.
    void Fail(int error) {
        if (!failure_) failure_ = error;
    }

    // Closes the file, checking the close too, and moves it into place. False, with `error`
    // set, when Open, any write, the close or the rename failed.
    bool Commit(std::string& error);

  private:
    void Discard();
    std::string Message(int error) const;

    // What differs between systems; each gives 0 or an errno value.
    static int CloseDescriptor(int fd);
    static int MoveIntoPlace(const std::string& from, const std::string& to);
    static void RemoveFile(const std::string& path);

    std::string path_;       // the target as given, for messages
    std::string target_;     // what is finally written: the target with symbolic links resolved
    std::string temporary_;  // empty when writing in place
    int fd_ = -1;
    bool regular_ = false;  // whether the file written is a regular file
    int failure_ = 0;
};

}  // namespace kurvix
