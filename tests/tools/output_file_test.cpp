// A picture file is replaced whole or left as it was.

#include "tools/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kurvix {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. Counting its entries afterwards shows whether a
// temporary file was left beside the target.
class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests running in parallel apart. A folder left
        // by an earlier process with the same id is cleared before use.
        dir_ = fs::path(::testing::TempDir()) /
               ("output_file_test_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file that cannot be opened reads as an empty string, so the tests compare with texts that
    // are not empty.
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Counts names directly in the folder, hidden ones included, without going into subfolders. A
    // temporary file with a leading dot would be counted too.
    std::size_t Entries() const {
        return std::size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    fs::path dir_;
};

TEST_F(OutputFileTest, NothingShowsAtTheTargetUntilCommit) {
    const fs::path target = dir_ / "p.png";
    Put(target, "old");
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(target, error)) << error;
    file.Write("new picture");
    // The bytes handed to Write must not be visible under the target's name yet; a reader at this
    // point still gets the complete old file.
    EXPECT_EQ(Contents(target), "old");
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(Contents(target), "new picture");
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left";
}

TEST_F(OutputFileTest, FailureLeavesTheOldFileAndNoTemporaryOne) {
    const fs::path target = dir_ / "p.png";
    Put(target, "old");
    {
        // The inner scope ends the OutputFile's life before the folder is checked, so whatever its
        // destructor cleans up is already done.
        OutputFile file;
        std::string error;
        ASSERT_TRUE(file.Open(target, error)) << error;
        file.Write("half");
        // Reports an error from outside the file, as a picture writer would. Commit must then
        // refuse, and its message must hold both the target's name and the text for this error
        // number.
        file.Fail(ENOSPC);
        EXPECT_FALSE(file.Commit(error));
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    }
    {
        OutputFile file;  // abandoned without Commit
        std::string error;
        ASSERT_TRUE(file.Open(target, error)) << error;
        file.Write("half");
    }
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, AWriteBeyondTheFileSizeLimitFails) {
    const fs::path target = dir_ / "p.png";
    Put(target, "old");
    // By default SIGXFSZ ends a process that writes past its file size limit. Ignored, it lets the
    // write return EFBIG, which is the error to be tested.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowers the soft limit alone. The hard limit stays as it was, so an unprivileged process can
    // raise the soft one again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    OutputFile file;
    std::string error;
    // Results are kept in variables while the limit is in force: a failing ASSERT here would
    // return from the test and leave the 1000 byte limit and the ignored signal to the rest of the
    // process.
    bool opened = file.Open(target, error);
    bool committed = true;
    if (opened) {
        // 5000 bytes against a limit of 1000, so the data cannot fit however the writes are
        // divided. Write returns nothing that is checked here; the failure has to come out of
        // Commit.
        const std::string big(5000, 'x');
        file.Write(big);
        committed = file.Commit(error);
    }
    // Both settings go back before the first assertion on the results, whatever the outcome was.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_TRUE(opened) << error;
    EXPECT_FALSE(committed);
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsPermissionsWithoutSetuidOrSetgid) {
    const struct {
        // The plain modes come through unchanged, while 04755 loses setuid and 02775 loses setgid.
        // 0664 also shows that the mode is carried over from the old file: under a umask of 022 a
        // newly created file would lose the group's write bit.
        mode_t before, after;
    } cases[] = {{0640, 0640}, {0664, 0664}, {04755, 0755}, {02775, 0775}, {0600, 0600}};
    const fs::path target = dir_ / "p.png";
    for (const auto& c : cases) {
        Put(target, "old");
        // Set after the text is written, because a write may clear the setuid and setgid bits.
        // Unlike a mode given at creation, chmod is not reduced by the umask.
        ASSERT_EQ(chmod(target.c_str(), c.before), 0);
        OutputFile file;
        std::string error;
        ASSERT_TRUE(file.Open(target, error)) << error;
        file.Write("new");
        ASSERT_TRUE(file.Commit(error)) << error;
        EXPECT_EQ(Contents(target), "new");
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        // The mask drops the file type and keeps the permission bits together with setuid, setgid
        // and sticky, so a special bit that survived would show.
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before;
    }
}

// A link is refused whoever made it and wherever it points: following one would let a link
// planted in a shared folder send the picture to any file of the caller's.
TEST_F(OutputFileTest, SymbolicLinksAreRefusedAndLeftAsTheyAre) {
    const fs::path real = dir_ / "real.png";
    Put(real, "old");
    // One link leads to a file, one to a name that does not exist and one to a folder. The
    // dangling one matters because opening it for creation would make the file it points to.
    const struct {
        const char* name;
        fs::path to;
    } cases[] = {{"to-a-file", real}, {"dangling", dir_ / "nothing.png"}, {"to-a-folder", dir_}};
    for (const auto& c : cases) {
        const fs::path link = dir_ / c.name;
        fs::create_symlink(c.to, link);
        OutputFile file;
        std::string error;
        EXPECT_FALSE(file.Open(link, error)) << c.name;
        EXPECT_EQ(error, "cannot write '" + link.string() +
                             "': it is a symbolic link; name the file it points to");
        // is_symlink looks at the link itself, so this holds for the dangling link too and fails
        // if the link was replaced by a regular file.
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        // Takes the link away so that the final count of one entry stands for real.png alone.
        fs::remove(link);
    }
    EXPECT_EQ(Contents(real), "old");
    EXPECT_EQ(Entries(), 1u) << "no file is made where a link points nor beside it";
}

TEST_F(OutputFileTest, TheLongestNamesHaveRoomForTheTemporaryFile) {
    // 255 bytes is the usual limit for one file name. A temporary name made by adding a suffix to
    // the target's would pass that limit: at 248 there is room for 7 more bytes, at 255 for none.
    for (const std::size_t length : {248u, 255u}) {
        const fs::path target = dir_ / std::string(length, 'p');
        for (const char* picture : {"new", "newer"}) {  // made, then replaced
            OutputFile file;
            std::string error;
            ASSERT_TRUE(file.Open(target, error)) << error;
            file.Write(picture);
            ASSERT_TRUE(file.Commit(error)) << length << ": " << error;
            EXPECT_EQ(Contents(target), picture);
        }
        fs::remove(target);
    }
}

// A descriptor the process holds is written itself: where it stands, with nothing truncated.
TEST_F(OutputFileTest, DescriptorNamesWriteTheOpenFileAfterWhatItHolds) {
    const fs::path log = dir_ / "log.txt";
    Put(log, "earlier\n");
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        // Opened for appending and without O_TRUNC, so the picture lands after the text already in
        // the log. The second prefix then adds its line after the first one's.
        const int fd = open(log.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        OutputFile file;
        std::string error;
        ASSERT_TRUE(file.Open(prefix + std::to_string(fd), error)) << error;
        file.Write("picture\n");
        EXPECT_TRUE(file.Commit(error)) << error;
        // F_GETFD fails with -1 on a closed descriptor. The descriptor belongs to the caller, so
        // Commit must not close it.
        EXPECT_NE(fcntl(fd, F_GETFD), -1) << "the descriptor stays open";
        // From here the number refers to no open file. The same OutputFile is opened again after
        // its Commit, and this time must fail with the given prefix in its message.
        close(fd);
        // Closed now: an error, and nothing made in its place.
        EXPECT_FALSE(file.Open(prefix + std::to_string(fd), error));
        EXPECT_NE(error.find(prefix), std::string::npos) << error;
    }
    EXPECT_EQ(Contents(log), "earlier\npicture\npicture\n");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, NoNameIsMadeUnderDevProcOrSys) {
    // The first three would be new files in system folders, where a test run as root could really
    // make one. The last treats a device as if it were a folder.
    const std::string names[] = {"/dev/kurvix_output_file_test", "/proc/kurvix_output_file_test",
                                 "/sys/kurvix_output_file_test", "/dev/null/p.png"};
    for (const std::string& name : names) {
        OutputFile file;
        std::string error;
        if (file.Open(name, error)) {
            file.Write("picture");
            file.Commit(error);
            ADD_FAILURE() << name << " was opened";
        }
        // symlink_status reports a missing name as not found instead of throwing, also when part
        // of the path is no folder, as in /dev/null/p.png. It would also notice a dangling link.
        EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << name;
    }
    // An existing device there is written in place.
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open("/dev/null", error)) << error;
    file.Write("picture");
    EXPECT_TRUE(file.Commit(error)) << error;
    // Still a character device: replacing the target by a renamed file, as is done for pictures,
    // would have turned it into a regular file.
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(OutputFileTest, ANulInTheNameIsRefusedRatherThanCuttingTheName) {
    // The NUL is added as a string of length one, since a C string literal would end there. Passed
    // on as a C string, this name would be cut to p.png and the wrong file written.
    const std::string name = (dir_ / "p.png").string() + std::string(1, '\0') + "x";
    OutputFile file;
    std::string error;
    EXPECT_FALSE(file.Open(name, error));
    EXPECT_NE(error.find("p.png\\x00x'"), std::string::npos) << error;
    EXPECT_EQ(Entries(), 0u);
}

// A process ended by a signal while writing leaves no temporary file: an unnamed one has no
// name to leave, even under SIGKILL, and a named one (on systems without unnamed ones) is
// removed by the handler of the usual ending signals, which then ends the process as before.
TEST_F(OutputFileTest, ASignalDuringTheWriteLeavesNothingBehind) {
    // SIGKILL is paired with unnamed files alone: it cannot be caught, so no handler could remove
    // a named one.
    const struct {
        bool unnamed;
        int signal;
    } cases[] = {{true, SIGKILL}, {true, SIGTERM}, {false, SIGTERM},
                 {false, SIGINT}, {false, SIGHUP}, {false, SIGPIPE}};
    const fs::path target = dir_ / "p.png";
    Put(target, "old");
    for (const auto& c : cases) {
        // Each signal has to end a process, so each case gets a child. The child leaves by a
        // signal or by _exit and so does not run TearDown, which would remove the folder the
        // parent still checks.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A signal ignored where the tests run (SIGINT in a background job) ends nothing.
            struct sigaction inherited {};
            sigaction(c.signal, nullptr, &inherited);
            // The child's exit codes tell the parent what happened: 5 for an ignored signal, 3 for
            // a failed Open, 4 for a signal that did not end the process.
            if (inherited.sa_handler == SIG_IGN) _exit(5);
            // Called in the child, so the choice ends with it and the parent's later tests keep
            // their own setting.
            OutputFile::UseUnnamedTemporaries(c.unnamed);
            OutputFile file;
            std::string error;
            if (!file.Open(target, error)) _exit(3);
            file.Write("half a picture");
            // A signal a process sends itself is delivered before kill returns when it is not
            // blocked, so the _exit below is reached only if the signal failed to end the child.
            kill(getpid(), c.signal);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 5) continue;
        // The parent must see death by that very signal, not an ordinary exit. A handler that
        // cleans up and then calls exit would fail here.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
            << c.unnamed << " " << c.signal << ": status " << status;
        EXPECT_EQ(Contents(target), "old");
        EXPECT_EQ(Entries(), 1u) << "unnamed " << c.unnamed << ", signal " << c.signal;
    }
}

// The new file's owner and mode are set through its descriptor, never through a name: another
// program that can rename in the folder may swap the temporary file for a link to any file and
// make the target meanwhile, and the file the link points to keeps its mode.
TEST_F(OutputFileTest, AFileMadeMeanwhileChangesNoModeThroughALink) {
    const fs::path target = dir_ / "out.png";
    const fs::path secret = dir_ / "secret";
    Put(secret, "secret");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    OutputFile::UseUnnamedTemporaries(false);
    OutputFile file;
    std::string error;
    const bool opened = file.Open(target, error);
    OutputFile::UseUnnamedTemporaries(true);
    ASSERT_TRUE(opened) << error;
    file.Write("picture");
    fs::path temporary;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().starts_with(".k")) temporary = entry.path();
    ASSERT_FALSE(temporary.empty());
    fs::remove(temporary);
    fs::create_symlink(secret, temporary);
    Put(target, "made meanwhile");
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    EXPECT_FALSE(file.Commit(error)) << "the link moved into place is not the picture";
    struct stat st {};
    ASSERT_EQ(stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Contents(secret), "secret");
}

// A temporary file left by a process that was killed before it moved the file into place is
// removed by the next process that writes in the folder; one that a process still holds, one of
// another form or kind, and one being made are not.
TEST_F(OutputFileTest, LeftTemporaryFilesAreRemovedByTheNextWrite) {
    const fs::path held = dir_ / ".kHeld01";
    for (const char* name :
         {".kLeft01", ".kLeft02", ".kHeld01", ".kshort", "x.kLeft03", ".kMade01", ".kLeft04x"})
        Put(dir_ / name, "left");
    ASSERT_EQ(chmod((dir_ / ".kLeft02").c_str(), 0200), 0);  // a file the caller only writes
    ASSERT_EQ(chmod((dir_ / ".kMade01").c_str(), 0), 0);     // being made by a process
    fs::create_symlink(dir_ / "x.kLeft03", dir_ / ".kLink01");
    const int holder = open(held.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    // In a process of its own: a process looks at each folder once.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile file;
        std::string error;
        if (!file.Open(dir_ / "p.png", error)) _exit(3);
        file.Write("picture");
        _exit(file.Commit(error) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".kHeld01", ".kLeft04x", ".kLink01", ".kMade01",
                                              ".kshort", "p.png", "x.kLeft03"}));
}

// However many named temporary files a process has at once, a signal removes them all.
TEST_F(OutputFileTest, ASignalRemovesEveryNamedTemporaryFile) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile::UseUnnamedTemporaries(false);
        std::vector<OutputFile> files(200);
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::string error;
            if (!files[i].Open(dir_ / ("p" + std::to_string(i) + ".pdf"), error)) _exit(3);
            files[i].Write("half a page");
        }
        kill(getpid(), SIGTERM);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Entries(), 0u);
}

// A name under /dev is taken by the folder it really is, however it is spelt: a link in
// /dev/shm, where anyone may make one, is refused as a link, not followed as one in /dev would
// be to the pipe it points to; the descriptor names are known in any spelling.
TEST_F(OutputFileTest, EverySpellingOfASystemNameIsTakenForWhatItIs) {
    if (access("/dev/shm", W_OK) != 0) GTEST_SKIP() << "no /dev/shm to write in";
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string link = "kurvix_output_file_test_" + std::to_string(getpid());
    fs::create_symlink(fifo, "/dev/shm/" + link);
    for (const std::string& spelling :
         {"/dev/shm/" + link, "/dev//shm/" + link, "/dev/./shm/" + link, "//dev/shm//" + link}) {
        OutputFile file;
        std::string error;
        EXPECT_FALSE(file.Open(spelling, error)) << spelling;
        EXPECT_NE(error.find("symbolic link"), std::string::npos) << spelling << ": " << error;
    }
    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0) << "nothing reached the pipe";
    close(reader);
    fs::remove("/dev/shm/" + link);
    for (const char* spelling :
         {"/dev//stdout", "/dev/./stdout", "//dev/fd//2", "/proc//self/fd/2"})
        EXPECT_TRUE(OutputFile::DescriptorOf(spelling)) << spelling;
    EXPECT_FALSE(OutputFile::DescriptorOf("/dev/stdout/"));
}

// A deferred file is checked when opened but holds no descriptor until it is committed: any
// number of them may wait at once, and one abandoned leaves nothing.
TEST_F(OutputFileTest, DeferredFilesHoldNoDescriptorUntilCommitted) {
    const auto descriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    Put(dir_ / "p0.pdf", "old");
    std::vector<OutputFile> files(100);
    std::string error;
    ASSERT_TRUE(files[0].OpenDeferred(dir_ / "p0.pdf", error)) << error;
    files[0].Write("first ");  // the holding file is made
    const auto before = descriptors();
    for (std::size_t i = 1; i < files.size(); ++i) {
        ASSERT_TRUE(files[i].OpenDeferred(dir_ / ("p" + std::to_string(i) + ".pdf"), error))
            << error;
        files[i].Write("page of " + std::to_string(i));
    }
    EXPECT_EQ(descriptors(), before);
    files[0].Write("second");
    EXPECT_EQ(Contents(dir_ / "p0.pdf"), "old");
    ASSERT_TRUE(files[0].Commit(error)) << error;
    EXPECT_EQ(Contents(dir_ / "p0.pdf"), "first second");
    ASSERT_TRUE(files[7].Commit(error)) << error;
    EXPECT_EQ(Contents(dir_ / "p7.pdf"), "page of 7");
    files.clear();  // abandoned
    EXPECT_EQ(Entries(), 2u);
    OutputFile missing;
    EXPECT_FALSE(missing.OpenDeferred(dir_ / "no" / "p.pdf", error)) << "checked when opened";
}

// A file opened before the process ran out of descriptors is still committed: the flush before
// it gets its name needs none.
TEST_F(OutputFileTest, ACommitNeedsNoSpareDescriptor) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile file;
        std::string error;
        if (!file.Open(dir_ / "p.png", error)) _exit(3);
        file.Write("picture");
        rlimit few{};
        getrlimit(RLIMIT_NOFILE, &few);
        few.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &few);
        while (dup(0) >= 0) {
        }
        _exit(file.Commit(error) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Contents(dir_ / "p.png"), "picture");
}

TEST_F(OutputFileTest, DeviceIsWrittenInPlaceAndItsErrorsReported) {
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open("/dev/full", error)) << error;
    // /dev/full takes the open but refuses the data, so the error has to be kept until Commit
    // returns it, with the device's name in the message.
    file.Write("picture");
    EXPECT_FALSE(file.Commit(error));
    EXPECT_EQ(error, std::string("cannot write '/dev/full': ") + std::strerror(ENOSPC));
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still there";
}

TEST_F(OutputFileTest, UnwritablePlacesAreReportedAtOpen) {
    // A file in a folder that does not exist, a folder given as the file, and an empty name. The
    // final count of 0 also shows that the missing folder was not created.
    const std::string paths[] = {(dir_ / "missing" / "p.png").string(), dir_.string(), ""};
    for (const std::string& path : paths) {
        OutputFile file;
        std::string error;
        EXPECT_FALSE(file.Open(path, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    EXPECT_EQ(Entries(), 0u);
}

}  // namespace
}  // namespace kurvix
