// kurvix-render: what "Draw" does in one entry window, headless, or many such scenes in one run.
// See render_options.h for the command line.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene/render_options.h"
#include "tools/batch_run.h"
#include "tools/render_run.h"
#include "tools/worksheet_handover.h"

namespace {

// The printed lines are output too: losing them must not pass as success.
int CheckStandardOutput(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "kurvix-render: cannot write standard output: %s\n",
                     std::strerror(errno ? errno : EIO));
        return std::max(status, kurvix::kRenderWriteFailed);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = kurvix::ParseRenderOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "kurvix-render: %s\n%sTry 'kurvix-render --help' for more.\n",
                     error.c_str(), kurvix::RenderUsage().c_str());
        return kurvix::kRenderBadUsage;
    }
    if (options->help || options->version) {
        std::fputs((options->help ? kurvix::RenderHelp() : kurvix::RenderVersion()).c_str(),
                   stdout);
        return CheckStandardOutput(kurvix::kRenderOk);
    }

    if (options->batchPath) {
        const bool standardInput = *options->batchPath == "-";
        std::FILE* in = standardInput ? stdin : std::fopen(options->batchPath->c_str(), "r");
        if (!in) {
            std::fprintf(stderr, "kurvix-render: cannot read %s: %s\n", options->batchPath->c_str(),
                         std::strerror(errno));
            return kurvix::kRenderBadUsage;
        }
        kurvix::WorksheetLines worksheets;
        worksheets.handOver = kurvix::HandOverBatch;
        const int status = kurvix::RunBatch(in, stdout, stderr, worksheets);
        if (!standardInput) std::fclose(in);
        return CheckStandardOutput(status);
    }

    if (options->style == kurvix::RenderStyle::Worksheet) return kurvix::RunWorksheetInstead(argv);

    bool printed = false;
    const int status = kurvix::RenderAndWrite(
        *options,
        [&printed](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            printed = true;
        },
        [](const std::string& message) {
            std::fprintf(stderr, "kurvix-render: %s\n", message.c_str());
        });
    // A scene may print no line at all (a line, an ellipse): silence is not taken for a fault.
    if (!printed && !kurvix::WritesPicture(*options))
        std::fputs(
            "kurvix-render: the scene was drawn and printed nothing; --png, --svg or --ops "
            "give its picture or its drawing\n",
            stderr);
    return CheckStandardOutput(status);
}
