// The POSIX form of the hand-over: the worksheet program replaces this one (execv), or runs as a
// child that reads the rest of the batch from a pipe (posix_spawn).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tools/framed_batch.h"
#include "tools/output_file.h"
#include "tools/render_run.h"
#include "tools/worksheet_handover.h"

extern char** environ;

namespace kurvix {
namespace {

void Complain(const std::string& message) {
    ComplainOfWorksheet(message);
}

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

// The folder this program runs from, with its slash; empty where that cannot be told.
std::string OwnFolder() {
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length > 0) {
        self.resize(std::size_t(length));
        return self.substr(0, self.rfind('/') + 1);
    }
    return {};
}

std::string CannotRun(const std::string& program, int error) {
    return CannotRunWorksheet(program, OwnFolder(), error);
}

}  // namespace

std::string WorksheetProgram() {
    const std::string folder = OwnFolder();
    if (folder.empty()) return KURVIX_WORKSHEET_INSTALLED;
    const std::string beside = folder + "kurvix-worksheet";
    // One there is the one meant, even when it cannot be run: the message names it.
    if (access(beside.c_str(), F_OK) == 0) return beside;
    return folder + KURVIX_WORKSHEET_FROM_BIN;
}

int RunWorksheetInstead(char** argv) {
    const std::string program = WorksheetProgram();
    std::fflush(stdout);
    std::fflush(stderr);
    // A descriptor that was closed goes closed to the program, which guards it as this one
    // does: what stands in for it here would be taken there for an open one.
    for (int fd = 0; fd <= 2; ++fd)
        if (OutputFile::ClosedAtStart(fd)) close(fd);
    execv(program.c_str(), argv);
    Complain(CannotRun(program, errno));
    return kRenderWriteFailed;
}

int HandOverBatch(long line, const std::string& text, std::FILE* in, int jobs) {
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
    // A program that has gone takes no more: the pipe's signal is held off meanwhile.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    const int readFailure = SendFramedBatch(text, in, [&](const char* data, std::size_t size) {
        return WriteAll(channel[1], data, size);
    });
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
}

}  // namespace kurvix
