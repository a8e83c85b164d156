#pragma once
// Worksheet scenes from their options to their files: the scene's lines as for the exact frame,
// then, when "Draw" neither refused a field nor failed, the worksheet pictures it asks for. The
// pages of one PDF may come from several scenes (the lines of a batch that name the same file);
// such a file is written when the run finishes, or before a later line's picture replaces it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/render_options.h"
#include "tools/batch_run.h"

namespace kurvix {

class OutputFile;
class SheetRun;
class WorksheetPdf;

class WorksheetRun {
  public:
    using LineSink = std::function<void(std::string_view)>;
    // A failure, as a one-line message, with the number of the batch line it belongs to.
    using FailSink = std::function<void(long line, const std::string& message)>;

    // Draws on `jobs` threads what can be drawn side by side (0: every processor).
    explicit WorksheetRun(int jobs = 1);
    ~WorksheetRun();

    // What of a line any thread may do before its turn, beside the others: its scene, and its
    // PNG and SVG pictures drawn into memory. Nothing is printed, reported or written.
    static std::unique_ptr<PreparedLine> Prepare(const RenderOptions& options);

    // Runs one scene (line `line` of a batch, or 0), with what Prepare did for it if anything:
    // kRenderOk, kRenderWriteFailed, kRenderBadUsage for a picture too large, or
    // kRenderNoFigure. What is printed, reported and written is the same either way.
    int Render(long line, const RenderOptions& options, PreparedLine* prepared, const LineSink& out,
               const FailSink& fail);

    // Writes the PDFs; the worst status of their writes.
    int Finish(const FailSink& fail);

    // Writes now the PDFs that a picture of a later line is about to replace at `path`, so that
    // the last line's picture is what is left there; the worst status of their writes.
    int Meet(const std::string& path, const FailSink& fail);

  private:
    struct Book;
    struct Prepared;
    int Commit(Book& book, const FailSink& fail);

    std::vector<std::unique_ptr<Book>> books_;
    std::unique_ptr<SheetRun> sheets_;  // the lines laid out on sheets
};

}  // namespace kurvix
