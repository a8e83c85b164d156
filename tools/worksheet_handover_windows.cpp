// The Windows form of the hand-over: kurvix-worksheet.exe, always beside kurvix-render.exe, runs
// as a child with this program's own arguments, or reads the rest of the batch from a pipe.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "tools/framed_batch.h"
#include "tools/output_file.h"
#include "tools/render_run.h"
#include "tools/worksheet_handover.h"

namespace kurvix {
namespace {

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

// The folder this program runs from, with its backslash, for messages: in the characters the
// console shows.
std::string OwnFolder() {
    const std::wstring self = OwnPath();
    const std::wstring folder = self.substr(0, self.find_last_of(L"\\/") + 1);
    const int size = WideCharToMultiByte(CP_ACP, 0, folder.data(), int(folder.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string narrow(std::size_t(std::max(size, 0)), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, folder.data(), int(folder.size()), narrow.data(), size,
                            nullptr, nullptr);
    return narrow;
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

}  // namespace

std::string WorksheetProgram() {
    // Installed or built, the two programs share a folder.
    return OwnFolder() + "kurvix-worksheet.exe";
}

int RunWorksheetInstead(char**) {
    PROCESS_INFORMATION started{};
    if (const int error = StartWorksheet(OwnArguments(), nullptr, started)) {
        ComplainOfWorksheet(CannotRunWorksheet(WorksheetProgram(), OwnFolder(), error));
        return kRenderWriteFailed;
    }
    return WaitFor(started);
}

int HandOverBatch(long line, const std::string& text, std::FILE* in, int jobs) {
    const auto refuse = [&](int error) {
        ComplainOfWorksheet("line " + std::to_string(line) + ": " +
                            CannotRunWorksheet(WorksheetProgram(), OwnFolder(), error));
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
    const int readFailure = SendFramedBatch(text, in, [&](const char* data, std::size_t size) {
        return WriteAll(writing, data, size);
    });
    CloseHandle(writing);
    const int status = WaitFor(started);
    if (readFailure) {
        // The program was told nothing of an end: it writes none of its PDFs.
        ComplainOfWorksheet(std::string("cannot read the batch: ") + std::strerror(readFailure));
        return std::max(status, kRenderBadUsage);
    }
    return status;
}

}  // namespace kurvix
