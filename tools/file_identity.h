#pragma once
// Which file a name or an open descriptor leads to, as the system tells files apart: two names
// of one file (a link, ./x and x) are found out before both are written. One file a system:
// file_identity_posix.cpp and file_identity_windows.cpp.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace kurvix {

// The device (volume) and the file's number on it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file or folder at `path` now; none when there is none or it cannot be looked at.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);
// The file open on descriptor `fd`.
std::optional<FileIdentity> IdentityOfDescriptor(int fd);

// The working folder, for names relative to it; empty when it cannot be told.
std::string WorkingFolder();

// Whether `file`, just opened for reading, is a folder: one opens on some systems, and only its
// reading fails.
bool IsFolder(std::FILE* file);

// The name a file system may take for `path`'s directory entry, whatever folder the path goes
// through (./x, a linked folder, sub/..): its last part, with ASCII letters in one case and the
// trailing dots and spaces dropped, for file systems blind to them. False where two spellings
// of one entry could still differ: other bytes (which a file system may fold or normalise), a
// '~' (a short name), or on Windows at all (backslashes, streams, short names).
bool EntryName(const std::string& path, std::string& name);

}  // namespace kurvix
