// kurvix-render as a process: killed at any moment of a batch that replaces files, what it leaves
// behind is gone once the folder is written again; a batch that never ends a line stops.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

#if !KURVIX_UNDER_SANITIZER  // whose allocator takes more address space than the limits leave
// Under a limit on the address space, threads that would take the memory the scenes need are
// not started, and reading waits for memory the other threads hold: what the batch prints and
// writes is what one thread gives.
TEST(BatchUnderAMemoryLimit, PrintsAndWritesWhatOneThreadDoes) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("kurvix_memory_batch_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream batch(dir / "batch.txt");
        for (int i = 1; i <= 300; ++i)
            batch << "--figure parabola --field 1 --field -" << i << " --field 2 --png p" << i % 20
                  << ".png\n";
    }
    const auto run = [&](const char* limit, int jobs) {
        const std::string command = "cd '" + dir.string() + "' && (ulimit -v " + limit + "; " +
                                    KURVIX_RENDER + " --batch batch.txt --jobs " +
                                    std::to_string(jobs) + " >out 2>&1; echo $? >status)";
        std::system(command.c_str());
        std::ifstream in(dir / "out");
        std::ifstream status(dir / "status");
        std::string text{std::istreambuf_iterator<char>(status), {}};
        text += "\n" + std::string{std::istreambuf_iterator<char>(in), {}};
        for (int i = 0; i < 20; ++i) {
            std::ifstream png(dir / ("p" + std::to_string(i) + ".png"), std::ios::binary);
            text += std::string{std::istreambuf_iterator<char>(png), {}};
        }
        return text;
    };
    for (const char* limit : {"16000", "20000", "30000", "40000"}) {
        const std::string one = run(limit, 1);
        if (!one.starts_with("0\n")) continue;  // too little for one thread too
        const std::string many = run(limit, 15);
        EXPECT_TRUE(many == one) << "ulimit -v " << limit << ":\n" << many.substr(0, 400);
    }
    fs::remove_all(dir);
}
#endif

// A line without end, such as all of /dev/zero, is not read for ever: the batch stops, with the
// line reported, after the lines before it have run.
TEST(EndlessBatchLine, StopsTheBatch) {
    const std::string command =
        std::string(
            "(echo '--figure parabola --field 1 --field -3 --field 2'; cat /dev/zero) | "
            "timeout 60 ") +
        KURVIX_RENDER + " --batch - 2>&1";
    FILE* const pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    EXPECT_EQ(out,
              "1: INFO:\n1: INFO:root 1: 1.00000000\n1: INFO:root 2: 2.00000000\n"
              "kurvix-render: line 2: longer than 1 MiB, the most a batch line may be, and no end "
              "of it in 16 MiB: the rest of the batch is not read\n");
}

}  // namespace
}  // namespace kurvix
