#include "tools/batch_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "scene/render_options.h"
#include "tools/quoted_name.h"
#include "tools/render_run.h"
#include "tools/scene_line.h"

namespace kurvix {
namespace {

enum class Read { kLine, kTooLong, kEnd };

// One line of the input, without its newline. A line beyond kMaxBatchLine is read to its end
// but not kept.
Read ReadLine(std::FILE* in, std::string& line) {
    line.clear();
    bool any = false, tooLong = false;
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n') {
        any = true;
        if (line.size() < kMaxBatchLine)
            line += char(c);
        else
            tooLong = true;
    }
    // Nothing of a line that reading failed in is taken for a scene.
    if (c == EOF && (!any || std::ferror(in))) return Read::kEnd;
    if (tooLong) line = std::string();
    return tooLong ? Read::kTooLong : Read::kLine;
}

void PrintLine(std::FILE* to, const std::string& prefix, std::string_view text) {
    std::fwrite(prefix.data(), 1, prefix.size(), to);
    std::fwrite(text.data(), 1, text.size(), to);
    std::fputc('\n', to);
}

}  // namespace

int RunBatch(std::FILE* in, std::FILE* out, std::FILE* err, const WorksheetLines& worksheets,
             long firstLine) {
    int status = kRenderOk;
    std::string line;
    const auto reportLine = [&](long number, const std::string& message) {
        // Keeps the order of the two streams when both go to one terminal or file.
        std::fflush(out);
        PrintLine(err, "kurvix-render: line " + std::to_string(number) + ": ", OneLine(message));
    };
    long number = firstLine - 1;
    for (Read read; (read = ReadLine(in, line)) != Read::kEnd;) {
        ++number;
        if (read == Read::kLine && IsBlankSceneLine(line)) continue;
        const std::string prefix = std::to_string(number) + ": ";
        const auto report = [&](const std::string& message) { reportLine(number, message); };
        try {
            std::string error;
            const auto words = read == Read::kLine ? SplitSceneLine(line, error) : std::nullopt;
            if (read == Read::kTooLong) error = "longer than 1 MiB, the most a batch line may be";
            auto options =
                words ? ParseRenderOptions(*words, error, /*inBatch=*/true) : std::nullopt;
            if (options && !(error = RepeatedOutput(*options)).empty()) options.reset();
            if (!options) {
                report(error);
                status = std::max(status, kRenderBadUsage);
            } else if (options->style == RenderStyle::Worksheet && !worksheets.render &&
                       worksheets.handOver) {
                std::fflush(out);
                std::fflush(err);
                const int handed = worksheets.handOver(number, line, in);
                if (handed >= 0) return std::max(status, handed);
                status = std::max(status, kRenderWriteFailed);
            } else {
                // With the picture on standard output, the scene's lines go to standard error.
                std::FILE* const lines = PictureToStandardOutput(*options) ? err : out;
                const auto print = [&](std::string_view text) { PrintLine(lines, prefix, text); };
                const int result = options->style == RenderStyle::Worksheet && worksheets.render
                                       ? worksheets.render(number, *options, print, reportLine)
                                       : RenderAndWrite(*options, print, report);
                status = std::max(status, result);
            }
        } catch (const std::bad_alloc&) {
            report("out of memory");
            status = std::max(status, kRenderWriteFailed);
        }
        // Each scene's answer is out before the next line is read, for a program that sends
        // one line and waits for it.
        std::fflush(out);
        std::fflush(err);
    }
    if (worksheets.finish) status = std::max(status, worksheets.finish(reportLine));
    if (std::ferror(in)) {
        const int error = errno;
        std::fflush(out);
        std::fprintf(err, "kurvix-render: cannot read the batch: %s\n",
                     std::strerror(error ? error : EIO));
        status = std::max(status, kRenderBadUsage);
    }
    return status;
}

}  // namespace kurvix
