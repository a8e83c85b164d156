// A picture file is replaced whole or left as it was.

#include "tools/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("output_file_test_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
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
    std::fputs("new picture", file.Stream());
    std::fflush(file.Stream());
    EXPECT_EQ(Contents(target), "old");
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(Contents(target), "new picture");
    EXPECT_EQ(Entries(), 1u) << "no temporary file is left";
}

TEST_F(OutputFileTest, FailureLeavesTheOldFileAndNoTemporaryOne) {
    const fs::path target = dir_ / "p.png";
    Put(target, "old");
    {
        OutputFile file;
        std::string error;
        ASSERT_TRUE(file.Open(target, error)) << error;
        std::fputs("half", file.Stream());
        file.Fail(ENOSPC);
        EXPECT_FALSE(file.Commit(error));
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    }
    {
        OutputFile file;  // abandoned without Commit
        std::string error;
        ASSERT_TRUE(file.Open(target, error)) << error;
        std::fputs("half", file.Stream());
    }
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, AWriteBeyondTheFileSizeLimitFailsAtCommit) {
    const fs::path target = dir_ / "p.png";
    Put(target, "old");
    // The failure shows at the write that crosses the limit or, when buffered, at Commit.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    OutputFile file;
    std::string error;
    bool opened = file.Open(target, error);
    bool committed = true;
    if (opened) {
        const std::string big(5000, 'x');
        if (std::fwrite(big.data(), 1, big.size(), file.Stream()) != big.size()) file.Fail(errno);
        committed = file.Commit(error);
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    ASSERT_TRUE(opened) << error;
    EXPECT_FALSE(committed);
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsPermissionsAndLinksStay) {
    const fs::path real = dir_ / "real.png", link = dir_ / "link.png";
    Put(real, "old");
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink(real, link);
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(link, error)) << error;
    std::fputs("new", file.Stream());
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(real), "new");
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(OutputFileTest, DeviceIsWrittenInPlaceAndItsErrorsReported) {
    OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open("/dev/full", error)) << error;
    std::fputs("picture", file.Stream());
    EXPECT_FALSE(file.Commit(error));
    EXPECT_EQ(error, std::string("cannot write /dev/full: ") + std::strerror(ENOSPC));
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still there";
}

TEST_F(OutputFileTest, UnwritablePlacesAreReportedAtOpen) {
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
