// The batch's ordering machine on streams: whatever number of threads draws the scenes, what is
// printed, to which stream and in which order, and which picture a file ends up with, are what
// one thread gives.

#include "tools/parallel_batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/batch_run.h"

namespace kurvix {
namespace {

namespace fs = std::filesystem;

// A stream holding `text`, read from its start.
std::FILE* StreamOf(const std::string& text) {
    std::FILE* stream = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
    return stream;
}

std::string Contents(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    for (int c; (c = std::getc(stream)) != EOF;) text += char(c);
    return text;
}

struct Answer {
    int status = 0;
    std::string out, err;
    int readFailure = 0;
    bool ended = false;
};

// The batch through the machine on `jobs` threads, or, with jobs 1, as one thread runs it.
Answer RunLines(const std::string& batch, int jobs, bool framed = false) {
    std::FILE* in = StreamOf(batch);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    WorksheetLines worksheets;
    worksheets.framed = framed;
    Answer answer;
    if (jobs == 1) {
        answer.status = RunBatch(in, out, err, worksheets, 1, 1);
    } else {
        Finisher finish{in, out, err, worksheets};
        ParallelBatch batch(finish, 1, jobs);
        EXPECT_TRUE(batch.Start());
        answer.status = batch.Run();
        answer.readFailure = batch.ReadFailure();
        answer.ended = batch.Ended();
    }
    answer.out = Contents(out);
    answer.err = Contents(err);
    for (std::FILE* stream : {in, out, err}) std::fclose(stream);
    return answer;
}

// Scenes of every kind of answer: drawn, refused, failed, bad lines and blank ones between them.
std::string MixedBatch(int copies) {
    std::string batch;
    for (int i = 0; i < copies; ++i) {
        batch += "--figure parabola --field 1 --field -3 --field 2 --ops\n";
        batch += "\n";
        batch += "--figure fracline --field 1 --field 1 --field 0 --ops\n";
        batch += "--figure parabola --field 1e39 --ops --repaint\n";
        batch += "--figure nothing\n";
        batch += "   # a comment\n";
        batch += "--figure ellipse --field 3 --field " + std::to_string(i % 7 + 1) + " --ops\n";
        batch += "--figure line --field " + std::to_string(i) + " --size 40x30 --ops\n";
    }
    return batch;
}

TEST(ParallelBatch, PrintsWhatOneThreadPrintsInLineOrder) {
    // Far more lines than the machine holds at once, so that its window fills and drains.
    const std::string batch = MixedBatch(40);
    const Answer serial = RunLines(batch, 1);
    ASSERT_NE(serial.out.find("1: INFO:root 1: 1.00000000"), std::string::npos);
    ASSERT_NE(serial.err.find("line 5: unknown figure 'nothing'"), std::string::npos);
    for (int jobs : {2, 3, 8}) {
        SCOPED_TRACE(jobs);
        const Answer parallel = RunLines(batch, jobs);
        EXPECT_EQ(parallel.out, serial.out);
        EXPECT_EQ(parallel.err, serial.err);
        EXPECT_EQ(parallel.status, serial.status);
        EXPECT_EQ(parallel.readFailure, 0);
    }
}

TEST(ParallelBatch, EachFileEndsWithTheLastLineThatWritesIt) {
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("kurvix_parallel_batch_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string a = (folder / "a.svg").string(), b = (folder / "b.svg").string();
    // Lines writing the same two files in turn, the later ones drawn while the earlier wait.
    std::string batch;
    for (int i = 1; i <= 30; ++i)
        batch += "--figure line --field " + std::to_string(i) + " --svg " + (i % 2 ? a : b) +
                 (i % 3 ? "\n" : " --size 900x700\n");
    const auto read = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    ASSERT_EQ(RunLines(batch, 1).status, kRenderOk);
    const std::string lastA = read(a), lastB = read(b);
    for (int jobs : {2, 8}) {
        fs::remove(a), fs::remove(b);
        EXPECT_EQ(RunLines(batch, jobs).status, kRenderOk);
        EXPECT_EQ(read(a), lastA) << jobs;
        EXPECT_EQ(read(b), lastB) << jobs;
    }
    fs::remove_all(folder);
}

TEST(ParallelBatch, AFramedBatchEndsAtItsEndLineAndReadsNoFurther) {
    const std::string line = "--figure line --field 2 --ops\n";
    const std::string batch =
        line + line + std::string(kEndOfBatchLine, kEndOfBatchLineSize) + "--figure nothing\n";
    const Answer answer = RunLines(batch, 4, /*framed=*/true);
    EXPECT_TRUE(answer.ended);
    EXPECT_EQ(answer.status, kRenderOk);
    EXPECT_NE(answer.out.find("2: "), std::string::npos);
    EXPECT_EQ(answer.err, "") << "the line after the end is not read";
}

}  // namespace
}  // namespace kurvix
