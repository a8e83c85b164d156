#pragma once
// Worksheet lines laid out on sheets (--sheet): the lines that name the same files are the
// exercises of one sheet, in their order, written when the run finishes. A PDF holds every
// page; a PNG or an SVG is written one file a page, NAME-1.png, NAME-2.png, … when there are
// several (one page keeps the name as given). --copy both writes the student copy under the
// given names and the solution with -solution before the extension.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/render_options.h"

namespace kurvix {

struct ExerciseScene;

// `path` with `suffix` before its extension: sheet.pdf, -solution: sheet-solution.pdf.
std::string WithSuffix(const std::string& path, const std::string& suffix);

class SheetRun {
  public:
    using FailSink = std::function<void(long line, const std::string& message)>;

    // Draws the files of its sheets on `jobs` threads (0: every processor).
    explicit SheetRun(int jobs = 1);
    ~SheetRun();

    // Adds the exercise of line `line` to its sheet: kRenderOk, or kRenderBadUsage when it is
    // refused (larger than a page at its unit without --fit, a title too long), having said why.
    // `captionWidth` is the exercise's CaptionWidth when it was measured ahead, else negative.
    int Add(long line, const RenderOptions& options, ExerciseScene scene, const FailSink& fail,
            double captionWidth = -1);

    // The first line of the sheet that writes `path` (a solution copy's name included), or 0.
    long LineWriting(const std::string& path) const;

    // Writes every sheet, its files drawn side by side and written in order; the worst status
    // of their writes.
    int Finish(const FailSink& fail);

  private:
    struct Sheet;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int jobs_;
};

}  // namespace kurvix
