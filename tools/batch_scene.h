#pragma once
// The lines of a batch, each on its way from the input to its answer: read, parsed, drawn, its
// pictures written ahead of its turn where nothing before it may still write them, then
// finished in line order. The batch (batch_run.cpp) takes them one after the other, or hands
// them to the ordering machine (parallel_batch.h).

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scene/render_options.h"
#include "tools/batch_lines.h"
#include "tools/render_run.h"

namespace kurvix {

// What reading a line gave.
enum class Read { kLine, kTooLong, kEndless, kOutOfMemory, kEnd, kEndOfBatch };

// One line of the input, without its newline. A line beyond kMaxBatchLine is read to its end
// but not kept, up to kMaxSkippedLine more. A `framed` batch's lines come escaped, and one ends
// it.
// Memory for the line that other threads hold is waited for with `waitForMemory`, which is
// false when there is nothing to wait for; then the line is read to its end, not kept.
Read ReadLine(std::FILE* in, std::string& line, bool framed,
              const std::function<bool()>& waitForMemory = {});

// One scene line on its way through the batch: read and parsed in line order, drawn by any
// thread, then printed in line order. Its files are written either by the thread that drew it,
// once no line before it may still write a file of the same name, or in its turn; everything
// that looks at files (the same-file check, the writes) waits as long, so that it sees what the
// lines before it left.
struct Scene {
    long number = 0;
    std::string prefix;  // "3: "
    std::string error;   // why the line is not a scene
    std::optional<RenderOptions> options;
    std::int64_t cost = 0;  // memory it takes while it is drawn
    std::string lines;      // what it printed, each line with its prefix and newline
    DrawnScene drawn;
    bool outOfMemory = false;
    bool inOrder = false;   // a worksheet line, run by the writing thread in its turn
    bool handOver = false;  // one passed with the rest of the batch to the worksheet program
    // A worksheet line prepared by any thread before its turn, and what that did.
    bool prepare = false;
    std::unique_ptr<PreparedLine> prepared;
    std::string text;  // the line, for that program
    // The names its files go under, which no two lines' files share unless these do; none
    // when it writes nothing. Without `ahead` the scene is written in its turn and no file of
    // a later line before it.
    std::vector<std::string> names;
    bool ahead = false;
    // Whether the thread that drew it wrote its pictures, and what that gave, to be reported in
    // its turn.
    bool writtenAhead = false;
    int writeStatus = kRenderOk;
    std::vector<std::string> failures;
    bool writeOutOfMemory = false;
};

// A bad line or a failed write, with the number of its line.
void ReportLine(std::FILE* out, std::FILE* err, long number, const std::string& message);

Scene Parse(Read read, const std::string& line, long number, const WorksheetLines& worksheets);

void Draw(Scene& scene, const WorksheetLines& worksheets);

// Writes the scene's pictures, keeping what is to be reported in its turn; false when they are
// left to that turn: a device, a pipe or anything else written in place keeps its order with
// the lines printed.
bool WriteAhead(Scene& scene);

// What the batch needs to finish its scenes in line order.
struct Finisher {
    std::FILE* in;
    std::FILE* out;
    std::FILE* err;
    const WorksheetLines& worksheets;
    bool handedOver = false;  // the rest of the batch went to the worksheet program
    bool ended = false;       // a framed batch's end-of-batch line was read

    // Prints the scene's lines and reports, writes its pictures (runs a worksheet line); the
    // scene's exit status.
    int operator()(Scene& scene);
    // A worksheet line in its turn: drawn here, or handed over with the rest of the batch.
    int RunInOrder(Scene& scene);
};

}  // namespace kurvix
