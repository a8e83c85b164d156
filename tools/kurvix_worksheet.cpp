// kurvix-worksheet: the worksheet pictures of kurvix-render (--style worksheet), which hands
// them over to this program; it takes kurvix-render's command line. A batch handed over in the
// middle is told the number of its first line, and the threads to draw on when they were given:
// --batch - --first-line N [--jobs N].

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if !defined(_WIN32)
#include <pthread.h>
#include <signal.h>
#endif
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include "scene/render_help.h"
#include "scene/render_options.h"
#include "tools/batch_run.h"
#include "tools/output_file.h"
#include "tools/render_run.h"
#include "tools/worksheet_run.h"
#include "worksheet/draw.h"

namespace {

void PrintLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// A batch's worksheets need the fonts, its sheets the bold one too: read and shaped with once
// on a thread of their own while the batch's threads start and its first lines are read, not
// by the first line's thread while the others wait for it. None when no thread can be started.
std::thread ReadFontsAhead() {
#if !defined(_WIN32)
    // Signals stay with the threads that take them.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
#endif
    std::thread reading;
    try {
        reading = std::thread([] {
            if (kurvix::CheckWorksheetFonts().empty()) kurvix::NumberWidth("1");
        });
    } catch (const std::system_error&) {
    }
#if !defined(_WIN32)
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
#endif
    return reading;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // The strips of a PNG and Cairo's scratch images are a few hundred kilobytes each: kept in
    // the heap they are reused, where mapped afresh each time they cost fresh pages (measured:
    // a tenth of a 300 dpi run).
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TOP_PAD, 8 << 20);
#endif
    kurvix::OutputFile::GuardStandardDescriptors();
    std::vector<std::string> args(argv + 1, argv + argc);
    long firstLine = 1;
    bool handedOver = false;
    if ((args.size() == 4 || (args.size() == 6 && args[4] == "--jobs")) && args[0] == "--batch" &&
        args[2] == "--first-line") {
        firstLine = std::strtol(args[3].c_str(), nullptr, 10);
        args.erase(args.begin() + 2, args.begin() + 4);  // --jobs N stays
        handedOver = true;
#if defined(__linux__)
        // A batch kurvix-render no longer waits for is not finished: the signal removes what
        // this program has not yet moved into place.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    }
    std::string error;
    const auto options = kurvix::ParseRenderOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "kurvix-render: %s\n", error.c_str());
        return kurvix::kRenderBadUsage;
    }

    if (options->help || options->version) {
        std::fputs((options->help ? kurvix::RenderHelp() : kurvix::RenderVersion()).c_str(),
                   stdout);
        return kurvix::CheckStandardOutput(kurvix::kRenderOk);
    }

    // A batch's pictures and a sheet's pages are drawn on every processor, or on --jobs; one
    // worksheet's files on every processor.
    kurvix::WorksheetRun worksheets(options->jobs);
    if (options->batchPath) {
        const bool standardInput = *options->batchPath == "-";
        std::FILE* in = standardInput ? stdin : std::fopen(options->batchPath->c_str(), "r");
        if (!in) {
            std::fprintf(stderr, "kurvix-render: cannot read %s: %s\n", options->batchPath->c_str(),
                         std::strerror(errno));
            return kurvix::kRenderBadUsage;
        }
        std::thread fonts = ReadFontsAhead();
        kurvix::WorksheetLines lines;
        lines.render = [&](long line, const kurvix::RenderOptions& scene,
                           kurvix::PreparedLine* prepared,
                           const kurvix::WorksheetLines::LineSink& out,
                           const kurvix::WorksheetLines::FailSink& fail) {
            return worksheets.Render(line, scene, prepared, out, fail);
        };
        // Each line's scene and pictures are drawn ahead, side by side, on --jobs threads.
        lines.prepare = kurvix::WorksheetRun::Prepare;
        lines.finish = [&](const kurvix::WorksheetLines::FailSink& fail) {
            return worksheets.Finish(fail);
        };
        lines.meet = [&](const std::string& path, const kurvix::WorksheetLines::FailSink& fail) {
            return worksheets.Meet(path, fail);
        };
        lines.framed = handedOver;
        const int status = kurvix::RunBatch(in, stdout, stderr, lines, firstLine, options->jobs);
        if (fonts.joinable()) fonts.join();
        if (!standardInput) std::fclose(in);
        return kurvix::CheckStandardOutput(status);
    }

    const auto fail = [](long, const std::string& message) {
        std::fflush(stdout);
        std::fprintf(stderr, "kurvix-render: %s\n", message.c_str());
    };
    if (const std::string repeated = kurvix::RepeatedOutput(*options); !repeated.empty()) {
        std::fprintf(stderr, "kurvix-render: %s\n%sTry 'kurvix-render --help' for more.\n",
                     repeated.c_str(), kurvix::RenderUsage().c_str());
        return kurvix::kRenderBadUsage;
    }
    int status;
    if (options->style == kurvix::RenderStyle::Worksheet) {
        status = worksheets.Render(0, *options, nullptr, PrintLine, fail);
        status = std::max(status, worksheets.Finish(fail));
    } else {
        status = kurvix::RenderAndWrite(*options, PrintLine,
                                        [&](const std::string& message) { fail(0, message); });
    }
    return kurvix::CheckStandardOutput(status);
}
