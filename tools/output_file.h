#pragma once
// A picture file that is either written whole or not at all.
//
// A regular file, new or existing, is written to a temporary file in the target's folder (an
// unnamed one where the system has them, so that not even a killed process leaves it behind)
// and moved into place only once every write and the close have succeeded; on any failure an
// existing target is left as it was. The replaced file keeps the old one's owner and group
// where the caller may set them and its permissions without setuid and setgid, and it is
// refused when the caller could not have opened it for writing, as the shell's `>` refuses.
//
// The target's name is never a symbolic link: one is refused, whoever made it, so that a link
// planted in a shared folder cannot send the picture to a file of the caller's elsewhere.
// "-", /dev/stdout, /dev/stderr and /dev/fd/N (or /proc/self/fd/N) name a descriptor of this
// process, which is written itself, in place and without truncating; a closed one is an error.
// Under /dev, /proc and /sys (but for /dev/shm), by the folder's real path, no name is created,
// renamed or replaced, and no link followed: an existing device or pipe is written in place,
// anything else there is refused. A link among the folders of the name that sits in a sticky
// folder everyone may write in is followed only when it is the caller's or the folder owner's. An
// existing device or pipe elsewhere is written in place as well, unless it is another user's in a
// sticky folder that everyone may write in (the kernel's rule for pipes there).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

    // As Open, but a file to be replaced or made then holds no descriptor until Commit: its
    // bytes wait in a file of the process's own, so that any number of such files (the PDFs of
    // a batch) may be open at once. A name written in place (a descriptor, a device, a pipe) is
    // opened as by Open.
    bool OpenDeferred(const std::string& path, std::string& error);

    // Appends to the file; a failure is kept for Commit to report.
    void Write(std::string_view data);

    // Records a failure found elsewhere (an errno value), for Commit to report.
    void Fail(int error) {
        if (!failure_) failure_ = error;
    }

    // Closes the file, checking the close too, and moves it into place. False, with `error`
    // set, when Open, any write, the close or the move failed.
    bool Commit(std::string& error);

    // The descriptor of this process that `path` names ("-" and /dev/stdout: 1, however spelt:
    // /dev//stdout, /dev/./stdout), if any.
    static std::optional<int> DescriptorOf(std::string_view path);

    // An absolute `path` without empty and "." parts, which name the same file; else `path`.
    static std::string Collapsed(std::string_view path);

    // Whether `path` is written in place: a descriptor of the process, a name under /dev, /proc
    // or /sys, or anything there now but a regular file (a device, a pipe, a link, a folder).
    // Such writes keep their order with the process's other output; files are replaced.
    static bool WrittenInPlace(const std::string& path);

    // Gives the standard descriptors 0, 1 and 2, where they are closed, a file that fails
    // every read or write on them, so that no file opened later takes their number and is
    // mistaken for standard output. Called first thing in main.
    static void GuardStandardDescriptors();

    // Whether standard descriptor `fd` was closed when the process started (and is guarded
    // now): a program this one runs is to be given it closed again.
    static bool ClosedAtStart(int fd);

    // Whether unnamed temporary files are used where the system has them (the default); tests
    // reach the named ones, which other systems use, this way.
    static void UseUnnamedTemporaries(bool use);

  private:
    void Discard();
    std::string Message(int error) const;
    bool Refuse(std::string& error, const std::string& why);
    bool PlaceTemporary();
    bool ClosePlaced();

    std::string path_;       // the target as given, for messages
    int folder_ = -1;        // the target's folder, where the temporary file is made
    std::string name_;       // the target's name in that folder
    std::string temporary_;  // the temporary file's name there once it has one
    int fd_ = -1;
    bool ownsFd_ = false;       // false for a descriptor of the process's own
    bool temporaryFd_ = false;  // whether fd_ is a temporary file to be moved into place
    bool newFile_ = false;      // whether nothing was at the target when it was opened
    int failure_ = 0;
    // Whether the file is opened only at Commit, and its bytes till then: pieces of the
    // process's holding file (a place, a size) or, at -1, of `heldBytes_`, in order.
    bool deferred_ = false;
    std::vector<std::pair<long long, std::size_t>> heldPieces_;
    std::string heldBytes_;
    std::string failureText_;  // said in place of failure_'s text, where that would mislead
};

}  // namespace kurvix
