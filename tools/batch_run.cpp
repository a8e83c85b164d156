#include "tools/batch_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "tools/batch_scene.h"
#include "tools/parallel_batch.h"
#include "tools/scene_line.h"

namespace kurvix {
namespace {

int RunSerially(Finisher& finish, long firstLine, int& readFailure) {
    int status = kRenderOk;
    std::string line;
    long number = firstLine - 1;
    for (Read read; (read = ReadLine(finish.in, line, finish.worksheets.framed)) != Read::kEnd;) {
        if (read == Read::kEndOfBatch) {
            finish.ended = true;
            break;
        }
        ++number;
        if (read == Read::kLine && IsBlankSceneLine(line)) continue;
        Scene scene = Parse(read, line, number, finish.worksheets);
        Draw(scene, finish.worksheets);
        status = std::max(status, finish(scene));
        if (finish.handedOver) return status;
        if (read == Read::kEndless) {
            finish.ended = true;  // no more of the batch to come
            break;
        }
        // Each scene's answer is out before the next line is read, for a program that sends
        // one line and waits for it.
        std::fflush(finish.out);
        std::fflush(finish.err);
    }
    if (std::ferror(finish.in)) readFailure = errno ? errno : EIO;
    return status;
}

int DefaultBatchJobs() {
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int RunBatch(std::FILE* in, std::FILE* out, std::FILE* err, const WorksheetLines& worksheets,
             long firstLine, int jobs) {
    if (jobs <= 0) jobs = DefaultBatchJobs();
    // Far more threads than processors only take memory.
    jobs = std::min(jobs, std::max(256, 4 * DefaultBatchJobs()));
    Finisher finish{in, out, err, worksheets};
    // What follows the last line: the files that span lines written, what stopped the reading
    // reported. On a batch's threads it runs before they are joined, which are idle by then:
    // waking and joining a dozen threads took a sheet's drawing up to a millisecond and more.
    const auto conclude = [&](int status, int readFailure) {
        if (finish.handedOver) return status;
        if (worksheets.framed && !finish.ended) {
            // kurvix-render stopped before the end of the batch: the files that span lines are
            // left as they were rather than written with part of their pages.
            std::fflush(out);
            std::fputs(
                "kurvix-render: the batch was cut off before its end; its PDFs are not written\n",
                err);
            return std::max(status, kRenderWriteFailed);
        }
        if (worksheets.finish)
            status =
                std::max(status, worksheets.finish([&](long number, const std::string& message) {
                    ReportLine(out, err, number, message);
                }));
        if (readFailure) {
            std::fflush(out);
            std::fprintf(err, "kurvix-render: cannot read the batch: %s\n",
                         std::strerror(readFailure));
            status = std::max(status, kRenderBadUsage);
        }
        return status;
    };
    if (jobs > 1) {
        ParallelBatch batch(finish, firstLine, jobs);
        if (batch.Start()) {
            const int status = batch.Run();
            finish.ended = batch.Ended();
            return conclude(status, batch.ReadFailure());
        }
    }
    int readFailure = 0;
    const int status = RunSerially(finish, firstLine, readFailure);
    return conclude(status, readFailure);
}

}  // namespace kurvix
