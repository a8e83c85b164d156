#include "tools/worksheet_handover.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tools/batch_run.h"
#include "tools/output_file.h"
#include "tools/render_run.h"

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#else
#include <windows.h>
#endif

namespace kurvix {
namespace {

void Complain(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "kurvix-render: %s\n", message.c_str());
}

#ifndef _WIN32
// The worksheet program's exit status; one that a signal ended is reported, with the signal.
int ExitStatusOf(int wait, long line, const std::string& program) {
    if (WIFEXITED(wait)) return WEXITSTATUS(wait);
    if (WIFSIGNALED(wait)) {
        const int signal = WTERMSIG(wait);
        const char* name = strsignal(signal);
        Complain("line " + std::to_string(line) + ": " + program + " was ended by signal " +
                 std::to_string(signal) + (name ? std::string(" (") + name + ")" : "") +
                 "; the files of the rest of the batch may be missing");
    }
    return kRenderWriteFailed;
}

// Writes all of `data` to `fd`; false once the reader has gone.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}
#else
// A Win32 error as the errno value the messages use.
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_BAD_EXE_FORMAT:
            return ENOEXEC;
        default:
            return EIO;
    }
}

// This program's own path, in the system's wide characters; empty where it cannot be told.
std::wstring OwnPath() {
    std::wstring self(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
    if (length == 0 || length >= self.size()) return {};
    self.resize(length);
    return self;
}

std::wstring WorksheetProgramWide() {
    std::wstring self = OwnPath();
    if (self.empty()) return L"kurvix-worksheet.exe";
    return self.substr(0, self.find_last_of(L"\\/") + 1) + L"kurvix-worksheet.exe";
}

// Writes all of `data` to the pipe; false once the reader has gone.
bool WriteAll(HANDLE pipe, const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(size, 1 << 16));
        if (!WriteFile(pipe, data, chunk, &written, nullptr)) return false;
        data += written;
        size -= written;
    }
    return true;
}

// Starts the worksheet program with `arguments` (after its own name, as the system's command
// line has them) and `input` as its standard input, the standard output and error being this
// program's (none where this one started without them). 0, or the errno value of the failure.
int StartWorksheet(const std::wstring& arguments, HANDLE input, PROCESS_INFORMATION& started) {
    const std::wstring program = WorksheetProgramWide();
    std::wstring line = L"\"" + program + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    HANDLE* const slots[] = {&startup.hStdInput, &startup.hStdOutput, &startup.hStdError};
    const DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int fd = 0; fd <= 2; ++fd) {
        HANDLE handle = fd == 0 && input ? input : GetStdHandle(which[fd]);
        if (OutputFile::ClosedAtStart(fd) || handle == INVALID_HANDLE_VALUE) handle = nullptr;
        if (handle) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        *slots[fd] = handle;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started))
        return ErrnoOf(GetLastError());
    CloseHandle(started.hThread);
    return 0;
}

// The started program's exit status, once it has ended.
int WaitFor(const PROCESS_INFORMATION& started) {
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = DWORD(kRenderWriteFailed);
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hProcess);
    return int(status);
}

// This program's command line after its own name, with the space before the first argument:
// the arguments go on exactly as they were given, in whatever characters.
std::wstring OwnArguments() {
    const wchar_t* line = GetCommandLineW();
    // The name is quoted, or runs to the first blank (the system's own rule for it).
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') ++line;
        if (*line) ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t') ++line;
    }
    return line;
}
#endif

}  // namespace

namespace {

// The folder this program runs from, with its slash; empty where that cannot be told.
std::string OwnFolder() {
#ifndef _WIN32
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length > 0) {
        self.resize(std::size_t(length));
        return self.substr(0, self.rfind('/') + 1);
    }
#else
    // For messages: in the characters the console shows.
    const std::wstring self = OwnPath();
    const std::wstring folder = self.substr(0, self.find_last_of(L"\\/") + 1);
    const int size = WideCharToMultiByte(CP_ACP, 0, folder.data(), int(folder.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string narrow(std::size_t(std::max(size, 0)), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, folder.data(), int(folder.size()), narrow.data(), size,
                            nullptr, nullptr);
    return narrow;
#endif
    return {};
}

// Why the worksheet program cannot be run. One that is nowhere was looked for beside this
// program first: both places are named.
std::string CannotRun(const std::string& program, int error) {
    const std::string beside = OwnFolder() + "kurvix-worksheet";
    const std::string where =
        error == ENOENT && beside != program && !OwnFolder().empty()
            ? "the worksheet program, neither " + beside + " nor " + program + ","
            : program;
    return "cannot run " + where + " for the worksheet: " + std::strerror(error);
}

}  // namespace

std::string WorksheetProgram() {
    const std::string folder = OwnFolder();
#ifdef _WIN32
    // Installed or built, the two programs share a folder.
    return folder + "kurvix-worksheet.exe";
#endif
    if (folder.empty()) return KURVIX_WORKSHEET_INSTALLED;
    const std::string beside = folder + "kurvix-worksheet";
#ifndef _WIN32
    // One there is the one meant, even when it cannot be run: the message names it.
    if (access(beside.c_str(), F_OK) == 0) return beside;
#endif
    return folder + KURVIX_WORKSHEET_FROM_BIN;
}

int RunWorksheetInstead(char** argv) {
#ifndef _WIN32
    const std::string program = WorksheetProgram();
    std::fflush(stdout);
    std::fflush(stderr);
    // A descriptor that was closed goes closed to the program, which guards it as this one
    // does: what stands in for it here would be taken there for an open one.
    for (int fd = 0; fd <= 2; ++fd)
        if (OutputFile::ClosedAtStart(fd)) close(fd);
    execv(program.c_str(), argv);
    Complain(CannotRun(program, errno));
#else
    (void)argv;
    PROCESS_INFORMATION started{};
    if (const int error = StartWorksheet(OwnArguments(), nullptr, started)) {
        Complain(CannotRun(WorksheetProgram(), error));
        return kRenderWriteFailed;
    }
    return WaitFor(started);
#endif
    return kRenderWriteFailed;
}

int HandOverBatch(long line, const std::string& text, std::FILE* in, int jobs) {
#ifndef _WIN32
    const std::string program = WorksheetProgram();
    int channel[2];
    const auto refuse = [&](int error) {
        Complain("line " + std::to_string(line) + ": " + CannotRun(program, error));
        return -1;
    };
    if (pipe(channel) != 0) return refuse(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_addclose(&actions, channel[1]);
    for (int fd = 1; fd <= 2; ++fd)
        if (OutputFile::ClosedAtStart(fd)) posix_spawn_file_actions_addclose(&actions, fd);
    const std::string first = std::to_string(line), threads = std::to_string(jobs);
    std::vector<char*> args{const_cast<char*>(program.c_str()), const_cast<char*>("--batch"),
                            const_cast<char*>("-"), const_cast<char*>("--first-line"),
                            const_cast<char*>(first.c_str())};
    if (jobs > 0)
        args.insert(args.end(), {const_cast<char*>("--jobs"), const_cast<char*>(threads.c_str())});
    args.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[0]);
    if (spawned != 0) {
        close(channel[1]);
        return refuse(spawned);
    }
    // The rest of the batch is passed on as it arrives, so that a batch fed line by line is
    // still answered line by line. A program that has gone takes no more: the pipe's signal is
    // held off meanwhile.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    // The lines go framed (see kEndOfBatchLine): only the end-of-batch line, sent once the whole
    // batch is read, tells the program that its PDFs are complete.
    const auto escape = [](std::string& to) {
        if (!to.empty() && to[0] == '\0') to.insert(to.begin(), '\0');
    };
    std::string chunk = text;
    escape(chunk);
    chunk += '\n';
    bool open = WriteAll(channel[1], chunk.data(), chunk.size());
    chunk.clear();
    bool lineStart = true;
    for (int c; open && (c = std::getc(in)) != EOF;) {
        if (lineStart && c == '\0') chunk += '\0';
        chunk += char(c);
        lineStart = c == '\n';
        if (lineStart || chunk.size() >= 4096) {
            open = WriteAll(channel[1], chunk.data(), chunk.size());
            chunk.clear();
        }
    }
    const int readFailure = std::ferror(in) ? (errno ? errno : EIO) : 0;
    if (!readFailure) {
        if (!lineStart) chunk += '\n';
        chunk.append(kEndOfBatchLine, kEndOfBatchLineSize);
        if (open) WriteAll(channel[1], chunk.data(), chunk.size());
    }
    close(channel[1]);
    sigaction(SIGPIPE, &previous, nullptr);
    int wait = 0;
    while (waitpid(child, &wait, 0) < 0 && errno == EINTR) {
    }
    const int status = ExitStatusOf(wait, line, program);
    if (readFailure) {
        // The program was told nothing of an end: it writes none of its PDFs.
        Complain(std::string("cannot read the batch: ") + std::strerror(readFailure));
        return std::max(status, kRenderBadUsage);
    }
    return status;
#else
    const auto refuse = [&](int error) {
        Complain("line " + std::to_string(line) + ": " + CannotRun(WorksheetProgram(), error));
        return -1;
    };
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reading = nullptr, writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherited, 0)) return refuse(ErrnoOf(GetLastError()));
    // Only the reading end goes to the program: it sees the end of the batch once this one
    // closes the other.
    SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0);
    PROCESS_INFORMATION started{};
    std::wstring arguments = L" --batch - --first-line " + std::to_wstring(line);
    if (jobs > 0) arguments += L" --jobs " + std::to_wstring(jobs);
    const int error = StartWorksheet(arguments, reading, started);
    CloseHandle(reading);
    if (error) {
        CloseHandle(writing);
        return refuse(error);
    }
    // As on other systems: the lines go framed, passed on as they arrive.
    std::string chunk = text;
    if (!chunk.empty() && chunk[0] == '\0') chunk.insert(chunk.begin(), '\0');
    chunk += '\n';
    bool open = WriteAll(writing, chunk.data(), chunk.size());
    chunk.clear();
    bool lineStart = true;
    for (int c; open && (c = std::getc(in)) != EOF;) {
        if (lineStart && c == '\0') chunk += '\0';
        chunk += char(c);
        lineStart = c == '\n';
        if (lineStart || chunk.size() >= 4096) {
            open = WriteAll(writing, chunk.data(), chunk.size());
            chunk.clear();
        }
    }
    const int readFailure = std::ferror(in) ? (errno ? errno : EIO) : 0;
    if (!readFailure) {
        if (!lineStart) chunk += '\n';
        chunk.append(kEndOfBatchLine, kEndOfBatchLineSize);
        if (open) WriteAll(writing, chunk.data(), chunk.size());
    }
    CloseHandle(writing);
    const int status = WaitFor(started);
    if (readFailure) {
        Complain(std::string("cannot read the batch: ") + std::strerror(readFailure));
        return std::max(status, kRenderBadUsage);
    }
    return status;
#endif
}

}  // namespace kurvix
