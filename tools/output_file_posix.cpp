#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/random.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "tools/output_file.h"

namespace kurvix {
namespace {

// The signals that end the process and would otherwise leave a named temporary file behind.
constexpr int kCleanupSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};

// The named temporary files of the process, for the signal handler to remove. Where the system
// has unnamed temporary files a name exists only for the moment of the move, with these
// signals held. A list that only grows, its entries reused, so that the handler may walk it
// while other threads add to it, and as many files as the process writes at once fit.
struct Pending {
    std::atomic<bool> taken{false};
    std::atomic<int> folder{-1};
    char name[16] = {};
    Pending* next = nullptr;  // set before the entry is in the list, never changed after
};
std::atomic<Pending*> g_pending{nullptr};

mode_t g_newFileMode = 0644;
bool g_unnamedTemporaries = true;

// Threads in the moment between a temporary file getting a name and that name being recorded
// or moved into place, and whether a signal is ending the process. A batch writes on several
// threads while one takes the signals: the handler waits those moments out, as the signals
// held in the writing thread itself would have.
std::atomic<int> g_placing{0};
std::atomic<bool> g_ending{false};

void RemovePendingAndDie(int caught) {
    g_ending.store(true);
    while (g_placing.load() != 0) sched_yield();
    for (Pending* pending = g_pending.load(); pending; pending = pending->next) {
        const int folder = pending->folder.load();
        if (folder >= 0) unlinkat(folder, pending->name, 0);
    }
    std::signal(caught, SIG_DFL);
    std::raise(caught);  // delivered once the handler returns, with the signal's own status
}

// False when there was no memory for the entry.
bool Register(int folder, const std::string& name) {
    Pending* entry = g_pending.load();
    for (; entry; entry = entry->next) {
        bool expected = false;
        if (entry->taken.compare_exchange_strong(expected, true)) break;
    }
    if (!entry) {
        entry = new (std::nothrow) Pending;
        if (!entry) return false;
        entry->taken.store(true);
        entry->next = g_pending.load();
        while (!g_pending.compare_exchange_weak(entry->next, entry)) {
        }
    }
    std::memcpy(entry->name, name.c_str(), name.size() + 1);
    entry->folder.store(folder);
    return true;
}

void Unregister(int folder, const std::string& name) {
    for (Pending* pending = g_pending.load(); pending; pending = pending->next) {
        if (pending->folder.load() != folder || name != pending->name) continue;
        pending->folder.store(-1);
        pending->taken.store(false);
        return;
    }
}

// Holds the cleanup signals while a named temporary file comes and goes, in this thread and, for
// the handler in another one, by counting the moment in g_placing.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : kCleanupSignals) sigaddset(&set, sig);
        pthread_sigmask(SIG_BLOCK, &set, &saved_);
        g_placing.fetch_add(1);
        if (g_ending.load()) {
            // The process is ending on another thread: nothing more is named here.
            g_placing.fetch_sub(1);
            for (;;) pause();
        }
    }
    ~SignalsHeld() {
        g_placing.fetch_sub(1);
        pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t saved_;
};

void PrepareProcess() {
    static const bool prepared = [] {
        // A write beyond the file size limit then fails with EFBIG and is reported.
        std::signal(SIGXFSZ, SIG_IGN);
        for (int sig : kCleanupSignals) {
            struct sigaction old {};
            // A signal the caller ignores or handles stays so.
            if (sigaction(sig, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) ||
                old.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_handler = RemovePendingAndDie;
            sigemptyset(&action.sa_mask);
            for (int other : kCleanupSignals) sigaddset(&action.sa_mask, other);
            sigaction(sig, &action, nullptr);
        }
        // The permissions a new file gets from the shell's `>`: 0666 less the umask.
        const mode_t mask = umask(0);
        umask(mask);
        g_newFileMode = 0666 & ~mask;
        return true;
    }();
    (void)prepared;
}

// A short name for a temporary file, so that a target of the longest name still has one.
std::string RandomName() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    bool random = false;
#if defined(__linux__)
    random = getrandom(bytes, sizeof bytes, 0) == ssize_t(sizeof bytes);
#endif
    if (!random) {
        static std::atomic<unsigned> counter{0};
        auto mixed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     (std::uint64_t(getpid()) << 32) ^ counter.fetch_add(0x9e3779b9u);
        for (unsigned char& byte : bytes) {
            mixed = mixed * 6364136223846793005u + 1442695040888963407u;
            byte = static_cast<unsigned char>(mixed >> 56);
        }
    }
    std::string name = ".k";
    for (unsigned char byte : bytes) name += kLetters[byte % 62];
    return name;
}

// Gives the new file `fd` the permissions `mode`. A file system without Unix permissions (FAT)
// keeps at most whether a file may be written, and refuses the call or does not have it: that
// is no failure when the file's write permission is already what `mode` asks for, as it is
// where the shell's `>` makes the file.
int SetMode(int fd, mode_t mode) {
    if (fchmod(fd, mode) == 0) return 0;
    const int error = errno;
    struct stat st {};
    const bool unsupported =
        error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
    if (unsupported && fstat(fd, &st) == 0 && ((st.st_mode & 0222) != 0) == ((mode & 0222) != 0))
        return 0;
    return error;
}

// A temporary file is locked for as long as this process has it, from before it has a name: one
// that is not locked was left by a process that ended between giving it its name and moving
// it into place (`kill -9`), and is removed by the next run that writes in the folder.
void Claim(int fd) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// A new temporary file with a fresh name in `folder`; -1 with errno on failure. It is made with
// no permissions at all, which a file left behind never has, and given its own once claimed.
int CreateNamed(int folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = RandomName();
        const int fd = openat(folder, name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd >= 0) {
            Claim(fd);
            if (SetMode(fd, 0600) != 0) {
                const int error = errno;
                unlinkat(folder, name.c_str(), 0);
                close(fd);
                errno = error;
                return -1;
            }
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Whether `name` is of the form of this program's temporary files: a dot, a 'k' and six
// letters or digits.
bool TemporaryName(const char* name) {
    if (name[0] != '.' || name[1] != 'k') return false;
    for (int i = 2; i < 8; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return name[8] == '\0';
}

// Removes the temporary files of the caller's in `folder` that no process holds, once a
// process for each folder: those that a process ended by `kill -9` left behind.
void RemoveLeftTemporaries(int folder) {
    struct stat dir {};
    if (fstat(folder, &dir) != 0) return;
    static std::mutex mutex;
    static std::set<std::pair<dev_t, ino_t>> cleaned;
    static pid_t cleaner = 0;
    try {
        std::lock_guard lock(mutex);
        if (cleaner != getpid()) {  // a child of a fork is a process of its own
            cleaned.clear();
            cleaner = getpid();
        }
        if (!cleaned.emplace(dir.st_dev, dir.st_ino).second) return;
    } catch (const std::bad_alloc&) {
        return;  // left for a run that has the memory
    }
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* const entries = fdopendir(listing);
    if (!entries) {
        close(listing);
        return;
    }
    const uid_t self = geteuid();
    while (const dirent* entry = readdir(entries)) {
        const char* const name = entry->d_name;
        struct stat st {};
        if (!TemporaryName(name) || fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != self || (st.st_mode & 07777) == 0)
            continue;
        int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            fd = openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {
        }, now{};
        // Not held by any process, and still the file of that name.
        if (fstat(fd, &held) == 0 && held.st_ino == st.st_ino && held.st_dev == st.st_dev &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == held.st_ino &&
            now.st_dev == held.st_dev)
            unlinkat(folder, name, 0);
        close(fd);
    }
    closedir(entries);
}

// Gives the unnamed file `fd` the name `name` in `folder`, which must be free; 0 or an errno
// value (EEXIST when it is not).
int LinkAs(int fd, int folder, const std::string& name) {
    // AT_EMPTY_PATH needs a privilege; /proc serves everyone else.
    if (linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// Gives the unnamed file `fd` a fresh name in `folder`; 0 or an errno value.
int LinkNamed(int fd, int folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = RandomName();
        if (const int linked = LinkAs(fd, folder, name); linked != EEXIST) return linked;
    }
    return EEXIST;
}

// What is at `name` in `folder` now: 0 with `old` set for a regular file the caller could
// open for writing; ENOENT for nothing; ELOOP for a symbolic link; EEXIST for another kind of
// file; else the errno value that opening it for writing gave.
int InspectTarget(int folder, const std::string& name, struct stat& old) {
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (S_ISLNK(st.st_mode)) return ELOOP;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EEXIST;
    const int probe =
        openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return errno;
    const int result = fstat(probe, &old) == 0 ? 0 : errno;
    close(probe);
    return result;
}

// The replaced file's owner and group, where the caller may set them, and its permissions
// without setuid, setgid or sticky bits, given to the new file `fd` through its descriptor: a
// name in the folder could meanwhile be another program's link to any file.
int Adopt(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)fchown(fd, uid_t(-1), old.st_gid);
    return SetMode(fd, old.st_mode & 0777);
}

// Whether `name` belongs to neither the caller nor the owner of `folder`, a sticky folder that
// everyone may write in (such as /tmp): the kernel's rule for links and pipes there.
bool OthersInSharedFolder(int folder, const std::string& name) {
    struct stat dir {};
    struct stat file {};
    if (fstat(folder, &dir) != 0 || fstatat(folder, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return shared && file.st_uid != geteuid() && file.st_uid != dir.st_uid;
}

// The standard descriptors that were closed when the process started.
std::atomic<unsigned> g_closedAtStart{0};

// Names of the system's devices and processes, where nothing is created or replaced.
bool UnderSystemFolder(std::string_view path) {
    if (path.starts_with("/dev/shm/")) return false;
    return path.starts_with("/dev/") || path.starts_with("/proc/") || path.starts_with("/sys/");
}

// Whether the folder open as `folder` is one of the system's, by the path it really has.
bool FolderIsSystemFolder(int folder, const std::string& name) {
    std::string real(4096, '\0');
    const std::string self = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t length = readlink(self.c_str(), real.data(), real.size());
    if (length <= 0 || std::size_t(length) >= real.size()) {
        // Without /proc, the folder's path as the system resolves it.
        char* const resolved = realpath(name.c_str(), nullptr);
        if (!resolved) return false;
        real = resolved;
        std::free(resolved);
    } else {
        real.resize(std::size_t(length));
    }
    return UnderSystemFolder(real == "/" ? real : real + "/");
}

// Opens the folder `path` as the system would, following the links among its parts, but not a
// link in a sticky folder that everyone may write in (such as /tmp) unless it is the caller's or
// the folder owner's: the kernel's rule for such links, which a system may not apply. -1 with
// errno set, EXDEV for such a link.
int OpenFolder(const std::string& path) {
    std::vector<std::string> parts;  // the parts still to go, the next one last
    const auto push = [&](const std::string& text) {
        std::size_t end = text.size();
        for (std::size_t at = text.size(); at-- > 0;)
            if (text[at] == '/') {
                if (at + 1 < end) parts.push_back(text.substr(at + 1, end - at - 1));
                end = at;
            }
        if (end > 0) parts.push_back(text.substr(0, end));
    };
    // The root is not opened: a part of it is looked up by its absolute name, "/tmp". That is the
    // same on any system, and also right under an emulator that shows a root of its own to an
    // opened "/" (qemu-user's -L) but the real files to absolute names that it does not hold.
    constexpr int kRoot = -2;
    int dir = path.starts_with('/') ? kRoot : open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir == -1) return -1;
    push(path);
    const auto release = [&] {
        if (dir >= 0) close(dir);
    };
    const auto fail = [&](int error) {
        release();
        errno = error;
        return -1;
    };
    // Where `part` of the current folder is found: a descriptor and a name relative to it.
    const auto at = [&](const std::string& part) {
        return std::pair<int, std::string>{dir == kRoot ? AT_FDCWD : dir,
                                           dir == kRoot ? "/" + part : part};
    };
    for (int links = 0; !parts.empty();) {
        const std::string part = std::move(parts.back());
        parts.pop_back();
        if (part == ".") continue;
        const auto [base, name] = at(part);
        struct stat st {};
        if (fstatat(base, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return fail(errno);
        if (S_ISLNK(st.st_mode)) {
            struct stat here {};
            if (++links > 40 || (dir == kRoot ? stat("/", &here) : fstat(dir, &here)) != 0)
                return fail(ELOOP);
            if ((here.st_mode & S_ISVTX) && (here.st_mode & S_IWOTH) && st.st_uid != geteuid() &&
                st.st_uid != here.st_uid)
                return fail(EXDEV);
            std::string target(4096, '\0');
            const ssize_t length = readlinkat(base, name.c_str(), target.data(), target.size());
            if (length < 0) return fail(errno);
            if (std::size_t(length) >= target.size()) return fail(ENAMETOOLONG);
            target.resize(std::size_t(length));
            if (target.starts_with('/')) {
                release();
                dir = kRoot;
            }
            push(target);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
        const int next = openat(base, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return fail(errno);
        release();
        dir = next;
    }
    return dir == kRoot ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : dir;
}

// The bytes of the files that are opened only when committed, in one unnamed file of the
// process's own in the temporary folder, so that they take no descriptor each.
class HoldingFile {
  public:
    static HoldingFile& Get() {
        static HoldingFile holding;
        return holding;
    }
    // Appends `data`; its place, or -1 where there is no holding file or it is full.
    long long Append(std::string_view data) {
        std::lock_guard lock(mutex_);
        if (fd_ == -2) fd_ = Make();
        if (fd_ < 0) return -1;
        const long long at = end_;
        for (std::size_t done = 0; done < data.size();) {
            const ssize_t n = pwrite(fd_, data.data() + done, data.size() - done, off_t(at + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return -1;  // what was written there is written over next time
            done += std::size_t(n);
        }
        end_ += (long long)data.size();
        return at;
    }
    // Reads `size` bytes from `at` into `into`; false on failure, with errno set.
    bool Read(long long at, std::size_t size, char* into) const {
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = pread(fd_, into + done, size - done, off_t(at + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                return false;
            }
            done += std::size_t(n);
        }
        return true;
    }
    // Gives the space back to the file system, where it can.
    void Release(long long at, std::size_t size) const {
        if (fd_ >= 0)
            (void)fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, off_t(at),
                            off_t(size));
    }

  private:
    static int Make() {
        const char* folder = std::getenv("TMPDIR");
        if (!folder || !*folder) folder = "/tmp";
#ifdef O_TMPFILE
        const int fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
#endif
        static std::FILE* const file = std::tmpfile();  // kept open, unnamed, for the process
        return file ? fileno(file) : -1;
    }

    std::mutex mutex_;
    int fd_ = -2;  // not yet made
    long long end_ = 0;
};

}  // namespace

bool OutputFile::OpenDeferred(const std::string& path, std::string& error) {
    // Opened as for writing, so that what would fail then fails now, with this line.
    if (!Open(path, error)) return false;
    if (!temporaryFd_) return true;  // written in place
    Discard();
    path_ = path;
    deferred_ = true;
    return true;
}

void OutputFile::GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        g_closedAtStart.fetch_or(1u << fd);
        // The write end of a pipe fails every read with EBADF, the read end every write.
        int ends[2];
        if (pipe(ends) != 0) continue;
        const int keep = fd == 0 ? ends[1] : ends[0];
        if (keep != fd) dup2(keep, fd);
        for (int end : ends)
            if (end != fd) close(end);
    }
}

bool OutputFile::ClosedAtStart(int fd) {
    return fd >= 0 && fd <= 2 && (g_closedAtStart.load() >> fd & 1);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
    Discard();
    path_ = path;
    failure_ = 0;
    failureText_.clear();
    PrepareProcess();
    if (path.empty()) {
        error = "cannot write an empty file name";
        return false;
    }
    if (path.find('\0') != std::string::npos)
        return Refuse(error, "a file name cannot hold a NUL byte");

    if (const auto descriptor = DescriptorOf(path)) {
        const int flags = fcntl(*descriptor, F_GETFL);
        const bool closedAtStart = *descriptor <= 2 && (g_closedAtStart.load() >> *descriptor & 1);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY || closedAtStart)
            return Refuse(error, "it is not open for writing");
        fd_ = *descriptor;
        return true;
    }

    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name_.empty() || name_ == "." || name_ == "..") return Refuse(error, std::strerror(EISDIR));
    folder_ = OpenFolder(folder);
    if (folder_ < 0 && errno == EXDEV)
        return Refuse(error, "a folder of its name is another user's link in a shared folder");
    if (folder_ < 0) return Refuse(error, std::strerror(errno));

    if (FolderIsSystemFolder(folder_, folder)) {
        // Whatever the spelling: a link there, such as another user's in /dev/shm, is not
        // followed.
        fd_ = openat(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0 && errno == ELOOP)
            return Refuse(error, "it is a symbolic link; name the file it points to");
        if (fd_ < 0) return Refuse(error, std::strerror(errno));
        ownsFd_ = true;
        struct stat st {};
        if (fstat(fd_, &st) != 0 || S_ISREG(st.st_mode))
            return Refuse(error, "under /dev, /proc and /sys only devices and pipes are written");
        return true;
    }

    struct stat old {};
    switch (const int state = InspectTarget(folder_, name_, old)) {
        case 0:
            break;
        case ENOENT:
            newFile_ = true;
            break;
        case ELOOP:
            return Refuse(error, "it is a symbolic link; name the file it points to");
        case EEXIST:
            // A device or a pipe is written in place, but not one that another user put in a
            // shared folder, which could take the picture or keep the writer waiting.
            if (OthersInSharedFolder(folder_, name_))
                return Refuse(error, "it is another user's device or pipe in a shared folder");
            fd_ = openat(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0) return Refuse(error, std::strerror(errno));
            ownsFd_ = true;
            return true;
        default:
            return Refuse(error, std::strerror(state));
    }

    RemoveLeftTemporaries(folder_);
#ifdef O_TMPFILE
    if (g_unnamedTemporaries) {
        fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            Claim(fd_);
            ownsFd_ = temporaryFd_ = true;
            return true;
        }
        // Where the file system has no unnamed files, a named one serves.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Refuse(error, std::strerror(errno));
    }
#endif
    {
        SignalsHeld held;
        fd_ = CreateNamed(folder_, temporary_);
        if (fd_ >= 0 && !Register(folder_, temporary_)) {
            unlinkat(folder_, temporary_.c_str(), 0);
            close(fd_);
            fd_ = -1;
            errno = ENOMEM;
        }
    }
    if (fd_ < 0) {
        temporary_.clear();
        return Refuse(error, std::strerror(errno));
    }
    ownsFd_ = temporaryFd_ = true;
    return true;
}

void OutputFile::Write(std::string_view data) {
    if (deferred_) {
        if (failure_ || data.empty()) return;
        const long long at = HoldingFile::Get().Append(data);
        try {
            if (at < 0) heldBytes_ += data;
            // A piece that follows on from the last one, as the pieces of one file mostly do,
            // makes that one longer.
            auto* const last = heldPieces_.empty() ? nullptr : &heldPieces_.back();
            if (last &&
                ((at < 0 && last->first < 0) ||
                 (at >= 0 && last->first >= 0 && last->first + (long long)last->second == at)))
                last->second += data.size();
            else
                heldPieces_.emplace_back(at, data.size());
        } catch (const std::bad_alloc&) {
            Fail(ENOMEM);
        }
        return;
    }
    if (fd_ < 0 || failure_) return;
    // Allocating the blocks before writing spares the file system from allocating them when
    // the file is renamed over an existing one, which it would otherwise do at once, waiting
    // for the disk. Where this is not supported the write goes ahead all the same.
    if (temporaryFd_ && !newFile_ && !data.empty()) {
        const off_t at = lseek(fd_, 0, SEEK_CUR);
        if (at >= 0) (void)fallocate(fd_, 0, at, off_t(data.size()));
    }
    while (!data.empty()) {
        const ssize_t written = write(fd_, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            // A descriptor handed over non-blocking is waited for.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd ready{fd_, POLLOUT, 0};
                if (poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
            }
            Fail(errno);
            return;
        }
        data.remove_prefix(std::size_t(written));
    }
}

// Sets the owner and permissions, gives the file its name and moves it into place; false with
// the failure recorded. The descriptor stays open until the file is in place: everything about
// the file is set through it, and it shows whether the name now holds this file.
bool OutputFile::PlaceTemporary() {
    struct stat old {};
    // A file that was not there is still taken for new: one made meanwhile makes the link or the
    // move fail with EEXIST, and is looked at then.
    int state = newFile_ ? ENOENT : InspectTarget(folder_, name_, old);
    const auto adopt = [&] {
        const int adopted = state == 0        ? Adopt(fd_, old)
                            : state == ENOENT ? SetMode(fd_, g_newFileMode)
                                              : state;
        if (adopted) Fail(adopted);
        return adopted == 0;
    };
    if (!adopt()) return false;
    // The data is flushed through a second descriptor before the file has its name, for a file
    // system that reports a failure only when a descriptor is closed.
    const int flush = dup(fd_);
    if (flush >= 0 ? close(flush) != 0
                   : (errno != EMFILE && errno != ENFILE) || fdatasync(fd_) != 0) {
        // With no descriptor to spare, the data is synced instead, which reports as much.
        Fail(errno);
        return false;
    }
    if (temporary_.empty() && state == ENOENT) {
        // A new file is given its name at once, with no temporary name to move from.
        const int linked = LinkAs(fd_, folder_, name_);
        if (linked == 0) return ClosePlaced();
        if (linked != EEXIST) {
            Fail(linked);
            return false;
        }
        // Another program made the file meanwhile: it is replaced as an existing one is.
        state = InspectTarget(folder_, name_, old);
        if (!adopt()) return false;
    }
    if (temporary_.empty()) {
        if (const int linked = LinkNamed(fd_, folder_, temporary_)) {
            temporary_.clear();
            Fail(linked);
            return false;
        }
        if (!Register(folder_, temporary_)) {
            unlinkat(folder_, temporary_.c_str(), 0);
            temporary_.clear();
            Fail(ENOMEM);
            return false;
        }
    }

    int moved = 0;
    if (state == ENOENT) {
        // A new file does not replace one that another program made meanwhile unseen.
        moved = renameat2(folder_, temporary_.c_str(), folder_, name_.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && errno == EEXIST) {
            state = InspectTarget(folder_, name_, old);
            if (state == ENOENT) state = EEXIST;  // come and gone: not taken for new again
            if (!adopt()) return false;
            moved = renameat(folder_, temporary_.c_str(), folder_, name_.c_str());
        } else if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
            moved = renameat(folder_, temporary_.c_str(), folder_, name_.c_str());
        }
    } else {
        moved = renameat(folder_, temporary_.c_str(), folder_, name_.c_str());
    }
    if (moved != 0) {
        Fail(errno);
        return false;
    }
    Unregister(folder_, temporary_);
    temporary_.clear();
    // What was moved is what the temporary name held then: another program that may rename in
    // the folder could have put something else there.
    struct stat mine {
    }, there{};
    if (fstat(fd_, &mine) == 0 &&
        (fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
         there.st_dev != mine.st_dev || there.st_ino != mine.st_ino)) {
        failureText_ = "another program put a file of its own in its place while it was written";
        Fail(EEXIST);
        return false;
    }
    return ClosePlaced();
}

// Closes the file now in place; its data was flushed before it had its name.
bool OutputFile::ClosePlaced() {
    const int fd = fd_;
    fd_ = -1;
    ownsFd_ = temporaryFd_ = false;
    if (close(fd) != 0) Fail(errno);
    return !failure_;
}

bool OutputFile::Commit(std::string& error) {
    if (deferred_) {
        // Opened now, and given the bytes held for it.
        deferred_ = false;
        const auto pieces = std::move(heldPieces_);
        const std::string bytes = std::move(heldBytes_);
        const int failure = failure_;
        const auto release = [&] {
            for (const auto& [at, size] : pieces)
                if (at >= 0) HoldingFile::Get().Release(at, size);
        };
        if (failure || !Open(path_, error)) {
            if (failure) {
                error = Message(failure);
                Discard();
            }
            release();
            return false;
        }
        std::size_t inMemory = 0;
        std::string buffer;
        for (const auto& [at, size] : pieces) {
            if (at < 0) {
                Write(std::string_view(bytes).substr(inMemory, size));
                inMemory += size;
                continue;
            }
            for (std::size_t done = 0; done < size && !failure_;) {
                const std::size_t piece = std::min<std::size_t>(size - done, 1 << 16);
                buffer.resize(piece);
                if (!HoldingFile::Get().Read(at + (long long)done, piece, buffer.data())) {
                    Fail(errno);
                    break;
                }
                Write(buffer);
                done += piece;
            }
        }
        release();
    }
    if (fd_ < 0) {
        error = Message(failure_ ? failure_ : EBADF);
        Discard();
        return false;
    }
    if (temporaryFd_) {
        SignalsHeld held;
        if (!failure_) PlaceTemporary();
    } else if (ownsFd_) {
        if (close(fd_) != 0) Fail(errno);
        fd_ = -1;
        ownsFd_ = false;
    }
    if (failure_) error = Message(failure_);
    const bool written = !failure_;
    Discard();
    return written;
}

void OutputFile::Discard() {
    if (deferred_) {
        for (const auto& [at, size] : heldPieces_)
            if (at >= 0) HoldingFile::Get().Release(at, size);
        heldPieces_.clear();
        heldBytes_.clear();
        deferred_ = false;
    }
    if (fd_ >= 0 && ownsFd_) close(fd_);
    fd_ = -1;
    ownsFd_ = temporaryFd_ = newFile_ = false;
    if (!temporary_.empty()) {
        SignalsHeld held;
        unlinkat(folder_, temporary_.c_str(), 0);
        Unregister(folder_, temporary_);
        temporary_.clear();
    }
    if (folder_ >= 0) {
        close(folder_);
        folder_ = -1;
    }
}

bool OutputFile::WrittenInPlace(const std::string& path) {
    if (DescriptorOf(path) || UnderSystemFolder(Collapsed(path))) return true;
    struct stat st {};
    // A folder on the way that is a link into /dev shows its device here too.
    return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

void OutputFile::UseUnnamedTemporaries(bool use) {
    g_unnamedTemporaries = use;
}

}  // namespace kurvix
