// kurvix-render killed at any moment of a batch that replaces files: what it leaves behind is
// gone once the folder is written again.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kurvix {
namespace {

namespace fs = std::filesystem;

int Temporaries(const fs::path& dir) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        count += entry.path().filename().string().starts_with(".k");
    return count;
}

TEST(KilledBatch, LeavesNoTemporaryFileOnceTheFolderIsWrittenAgain) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("kurvix_killed_batch_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream batch(dir / "batch.txt");
        for (int i = 0; i < 2000; ++i)
            batch << "--figure line --field " << i % 7 << " --size 64x48 --png f" << i % 40
                  << ".png\n";
    }
    std::string command = std::string("cd '") + dir.string() + "' && exec " + KURVIX_RENDER +
                          " --batch batch.txt --jobs 4 >/dev/null 2>&1";
    for (int run = 0; run < 40; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // At a different moment each time, while it replaces the files.
        usleep(useconds_t(20000 + run * 1500));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    const std::string again = std::string("cd '") + dir.string() + "' && " + KURVIX_RENDER +
                              " --figure line --png f0.png";
    EXPECT_EQ(std::system(again.c_str()), 0);
    EXPECT_EQ(Temporaries(dir), 0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kurvix
