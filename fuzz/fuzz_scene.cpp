// Whole scenes from arbitrary bytes: a window, a frame size and the field texts, then "Draw" and a
// repaint on the raster. Only the three arithmetic failures may come out, as the error box text.
//
// Input: byte 0 picks the window, bytes 1-2 the width (1..4000), bytes 3-4 the height (1..3000);
// the rest are the field texts in reading order, separated by '\n'.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scene/render_scene.h"

namespace {

const kurvix::EntryWindow kWindows[] = {
    kurvix::EntryWindow::Parabel, kurvix::EntryWindow::FracParabel, kurvix::EntryWindow::Line,
    kurvix::EntryWindow::FracLine, kurvix::EntryWindow::Ellipse};

bool IsErrorBoxText(std::string_view line) {
    return line == "ERROR Invalid floating point operation." ||
           line == "ERROR Floating point division by zero." ||
           line == "ERROR Floating point overflow.";
}

double slowestMilliseconds = 0;

void ReportSlowest() {
    std::fprintf(stderr, "slowest scene: %.3f ms\n", slowestMilliseconds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    static const bool registered = (std::atexit(ReportSlowest), true);
    (void)registered;

    kurvix::RenderOptions options;
    options.window = kWindows[data[0] % 5];
    options.width = 1 + (data[1] | data[2] << 8) % 4000;
    options.height = 1 + (data[3] | data[4] << 8) % 3000;
    options.repaint = true;
    const std::string_view rest(reinterpret_cast<const char*>(data + 5), size - 5);
    const std::size_t fieldCount = kurvix::FieldsOf(options.window).size();
    for (std::size_t start = 0; start <= rest.size() && options.fields.size() < fieldCount;) {
        const std::size_t end = std::min(rest.find('\n', start), rest.size());
        options.fields.emplace_back(rest.substr(start, end - start));
        start = end + 1;
    }

    // One surface for every scene, as the program keeps one for its whole run; it covers the
    // largest frame, so smaller frames are drawn with their surroundings in reach of the canvas.
    static kurvix::RasterCanvas surface(4000, 3000);
    const auto began = std::chrono::steady_clock::now();
    kurvix::RenderScene scene(
        options,
        [](std::string_view line) {
            if (line.starts_with("ERROR") && !IsErrorBoxText(line)) {
                std::fprintf(stderr, "unexpected failure: %.*s\n", int(line.size()), line.data());
                std::abort();
            }
        },
        &surface);
    scene.Run();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    if (took.count() > slowestMilliseconds) slowestMilliseconds = took.count();
    return 0;
}
