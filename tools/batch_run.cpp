#include "tools/batch_run.h"

#include <algorithm>
#include <string>

#include "scene/render_options.h"
#include "tools/render_run.h"
#include "tools/scene_line.h"

namespace kurvix {
namespace {

// One line of the input, without its newline; false at the end.
bool ReadLine(std::FILE* in, std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n') line += char(c);
    return c != EOF || !line.empty();
}

}  // namespace

int RunBatch(std::FILE* in, std::FILE* out, std::FILE* err, const WorksheetLines& worksheets,
             long firstLine) {
    int status = kRenderOk;
    std::string line;
    const auto reportLine = [&](long number, const std::string& message) {
        // Keeps the order of the two streams when both go to one terminal or file.
        std::fflush(out);
        std::fprintf(err, "kurvix-render: line %ld: %s\n", number, message.c_str());
    };
    for (long number = firstLine; ReadLine(in, line); ++number) {
        if (IsBlankSceneLine(line)) continue;
        const std::string prefix = std::to_string(number) + ": ";
        const auto report = [&](const std::string& message) { reportLine(number, message); };
        std::string error;
        const auto words = SplitSceneLine(line, error);
        const auto options =
            words ? ParseRenderOptions(*words, error, /*inBatch=*/true) : std::nullopt;
        if (!options) {
            report(error);
            status = std::max(status, kRenderBadUsage);
            continue;
        }
        const auto print = [&](std::string_view text) {
            std::fwrite(prefix.data(), 1, prefix.size(), out);
            std::fwrite(text.data(), 1, text.size(), out);
            std::fputc('\n', out);
        };
        if (options->style == RenderStyle::Worksheet && !worksheets.render && worksheets.handOver) {
            std::fflush(out);
            const int handed = worksheets.handOver(number, line, in);
            if (handed >= 0) return std::max(status, handed);
            status = std::max(status, kRenderWriteFailed);
            continue;
        }
        const int result = options->style == RenderStyle::Worksheet && worksheets.render
                               ? worksheets.render(number, *options, print, reportLine)
                               : RenderAndWrite(*options, print, report);
        status = std::max(status, result);
    }
    if (worksheets.finish) status = std::max(status, worksheets.finish(reportLine));
    if (std::ferror(in)) {
        std::fflush(out);
        std::fprintf(err, "kurvix-render: reading the batch failed\n");
        status = std::max(status, kRenderWriteFailed);
    }
    return status;
}

}  // namespace kurvix
