#pragma once
// kurvix-render --batch: one scene a line, each with a fresh program state, in one process.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "scene/render_options.h"

namespace kurvix {

// The longest batch line, newline not counted; a longer one is a bad line.
constexpr std::size_t kMaxBatchLine = std::size_t{1} << 20;

// What any thread did for a worksheet line before its turn.
struct PreparedLine {
    virtual ~PreparedLine() = default;
};

// What a batch does with its worksheet lines (--style worksheet), which only the program that
// links the worksheet drawing can draw.
struct WorksheetLines {
    using LineSink = std::function<void(std::string_view)>;
    using FailSink = std::function<void(long line, const std::string& message)>;
    // Draws line `line` in its turn, with what `prepare` did for it (or nullptr): its exit
    // status.
    std::function<int(long line, const RenderOptions&, PreparedLine*, const LineSink&,
                      const FailSink&)>
        render;
    // Optionally, what of a worksheet line any thread may do before its turn, drawing beside
    // the others; nothing it does may be seen outside until `render` takes it up.
    std::function<std::unique_ptr<PreparedLine>(const RenderOptions&)> prepare;
    // At the end of the batch: writes what spans lines (the pages of one PDF).
    std::function<int(const FailSink&)> finish;
    // Before a line of the exact frame writes a picture to `path`: writes now what spans lines
    // and would otherwise replace it later. Those lines are then written in their turn.
    std::function<int(const std::string& path, const FailSink&)> meet;
    // Or, without `render`: passes line `line` and the rest of the batch to that program, which
    // runs them; the exit status of that run, or -1 when it could not be run (then the batch
    // goes on here, with that line failed).
    std::function<int(long line, const std::string& text, std::FILE* in)> handOver;
    // Whether the batch is one handed over by kurvix-render, framed as below: then only its
    // end-of-batch line ends it, and a batch that stops short of it (kurvix-render killed)
    // writes nothing that spans lines.
    bool framed = false;
};

// How a batch is framed when it is handed over: a line that starts with a NUL byte is passed
// with another one in front, and the batch ends with a line of a single NUL byte, which no
// line passed on can be.
constexpr char kEndOfBatchLine[] = "\0\n";
constexpr std::size_t kEndOfBatchLineSize = 2;

// Runs every scene of `in`, printing each scene's lines to `out` with its line number in front
// ("3: INFO:root 1: 1.00000000") and each bad line or failed write to `err` with its number;
// the run goes on after either, as it does when a scene runs out of memory. Everything is
// flushed after each scene. Returns the worst exit status of the lines: kRenderOk when every
// line was valid and every picture written, kRenderBadUsage also when reading failed.
// `firstLine` is the number of the first line of `in`. `jobs` scenes are drawn side by side
// (0: DefaultBatchJobs()); what is printed and written, and in which order, is the same for any
// number. Worksheet lines are run by the calling thread, in their turn, after any thread has
// prepared them.
int RunBatch(std::FILE* in, std::FILE* out, std::FILE* err, const WorksheetLines& worksheets = {},
             long firstLine = 1, int jobs = 1);

}  // namespace kurvix
