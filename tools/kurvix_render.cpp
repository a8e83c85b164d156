// kurvix-render: what "Draw" does in one entry window, headless, or many such scenes in one run.
// See render_options.h for the command line.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "scene/render_help.h"
#include "scene/render_options.h"
#include "tools/batch_run.h"
#include "tools/file_identity.h"
#include "tools/output_file.h"
#include "tools/quoted_name.h"
#include "tools/render_run.h"
#include "tools/worksheet_handover.h"

namespace {

// Whether this build has the worksheet program (tools/CMakeLists.txt): its help says so.
constexpr bool kWorksheets = KURVIX_WORKSHEETS;

void Report(const std::string& message) {
    std::fprintf(stderr, "kurvix-render: %s\n", kurvix::OneLine(message).c_str());
}

int RunBatchFile(const std::string& path, int jobs) {
    const bool standardInput = path == "-";
    std::FILE* in = standardInput ? stdin : std::fopen(path.c_str(), "r");
    if (in && kurvix::IsFolder(in)) {
        std::fclose(in);
        in = nullptr;
        errno = EISDIR;
    }
    if (!in) {
        Report("cannot read " + kurvix::QuotedName(path) + ": " + std::strerror(errno));
        return kurvix::kRenderBadUsage;
    }
    kurvix::WorksheetLines worksheets;
    // The worksheet program draws on as many threads as this batch.
    worksheets.handOver = [jobs](long line, const std::string& text, std::FILE* worksheetLines) {
        return kurvix::HandOverBatch(line, text, worksheetLines, jobs);
    };
    const int status = kurvix::RunBatch(in, stdout, stderr, worksheets, 1, jobs);
    if (!standardInput) std::fclose(in);
    return status;
}

int Run(const std::vector<std::string>& args, char** argv) {
    std::string error;
    const auto options = kurvix::ParseRenderOptions(args, error);
    if (options && (options->help || options->version)) {
        std::fputs(
            (options->help ? kurvix::RenderHelp(kWorksheets) : kurvix::RenderVersion()).c_str(),
            stdout);
        return kurvix::CheckStandardOutput(kurvix::kRenderOk);
    }
    if (options && options->batchPath)
        return kurvix::CheckStandardOutput(RunBatchFile(*options->batchPath, options->jobs));
    // The worksheet program checks its own command line and writes its own files.
    if (options && options->style == kurvix::RenderStyle::Worksheet)
        return kurvix::RunWorksheetInstead(argv);
    if (options) error = kurvix::RepeatedOutput(*options);
    if (!options || !error.empty()) {
        Report(error);
        std::fprintf(stderr, "%sTry 'kurvix-render --help' for more.\n",
                     kurvix::RenderUsage(kWorksheets).c_str());
        return kurvix::kRenderBadUsage;
    }
    // With the picture on standard output, the scene's lines go to standard error.
    std::FILE* const lines = kurvix::PictureToStandardOutput(*options) ? stderr : stdout;
    bool printed = false;
    const int status = kurvix::RenderAndWrite(
        *options,
        [lines, &printed](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), lines);
            std::fputc('\n', lines);
            printed = true;
        },
        Report);
    // A scene may print no line at all (a line, an ellipse): silence is not taken for a fault.
    if (!printed && !kurvix::WritesPicture(*options))
        std::fputs(
            "kurvix-render: the scene was drawn and printed nothing; --png, --svg or --ops "
            "give its picture or its drawing\n",
            stderr);
    return kurvix::CheckStandardOutput(status);
}

}  // namespace

int main(int argc, char** argv) {
    kurvix::OutputFile::GuardStandardDescriptors();
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc), argv);
    } catch (const std::bad_alloc&) {
        Report("out of memory");
        return kurvix::kRenderWriteFailed;
    }
}
