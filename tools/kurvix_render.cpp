// kurvix-render: what "Draw" does in one entry window, headless, or many such scenes in one run.
// See render_options.h for the command line.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "scene/render_options.h"
#include "tools/batch_run.h"
#include "tools/output_file.h"
#include "tools/quoted_name.h"
#include "tools/render_run.h"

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

void Report(const std::string& message) {
    std::fprintf(stderr, "kurvix-render: %s\n", kurvix::OneLine(message).c_str());
}

int RunBatchFile(const std::string& path, int jobs) {
    const bool standardInput = path == "-";
    std::FILE* in = standardInput ? stdin : std::fopen(path.c_str(), "r");
    struct stat st {};
    // A folder opens on some systems, and only its reading fails.
    if (in && fstat(fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(in);
        in = nullptr;
        errno = EISDIR;
    }
    if (!in) {
        Report("cannot read " + kurvix::QuotedName(path) + ": " + std::strerror(errno));
        return kurvix::kRenderBadUsage;
    }
    const int status = kurvix::RunBatch(in, stdout, stderr, jobs);
    if (!standardInput) std::fclose(in);
    return status;
}

int Run(const std::vector<std::string>& args) {
    std::string error;
    const auto options = kurvix::ParseRenderOptions(args, error);
    if (options && options->batchPath)
        return CheckStandardOutput(RunBatchFile(*options->batchPath, options->jobs));
    if (options) error = kurvix::RepeatedOutput(*options);
    if (!options || !error.empty()) {
        Report(error);
        return kurvix::kRenderBadUsage;
    }
    // With the picture on standard output, the scene's lines go to standard error.
    std::FILE* const lines = kurvix::PictureToStandardOutput(*options) ? stderr : stdout;
    const int status = kurvix::RenderAndWrite(
        *options,
        [lines](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), lines);
            std::fputc('\n', lines);
        },
        Report);
    return CheckStandardOutput(status);
}

}  // namespace

int main(int argc, char** argv) {
    kurvix::OutputFile::GuardStandardDescriptors();
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        Report("out of memory");
        return kurvix::kRenderWriteFailed;
    }
}
