// Whole scenes from arbitrary bytes: a window, a frame size and the field texts, then "Draw" and a
// repaint on the raster. Only the three arithmetic failures may come out, as the error box text.
//
// Input, a header of nine bytes and then the field texts in reading order, separated by '\n':
//   byte 0      the window
//   bytes 1-2   the width code, bytes 3-4 the height code (little-endian), each mapped on a
//               steep curve to 1..4000 and 1..3000: small frames are the common case, the largest
//               ones still come up, and every size in between is reachable
//   byte 5      the field to stretch (none when it is past the window's last field)
//   byte 6      the character of that field to repeat (its position, modulo the field's length)
//   bytes 7-8   how many times more to repeat it, 0 or on a scale of powers of two up to 2^20
// so that a megabyte of digits, blanks or exponent digits is a few bytes of input away, while the
// texts themselves can be as long as the input.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scene/render_scene.h"

namespace {

bool IsErrorBoxText(std::string_view line) {
    return line == "ERROR Invalid floating point operation." ||
           line == "ERROR Floating point division by zero." ||
           line == "ERROR Floating point overflow.";
}

double slowestMilliseconds = 0;

void ReportSlowest() {
    std::fprintf(stderr, "slowest scene: %.3f ms\n", slowestMilliseconds);
}

constexpr std::size_t kHeaderSize = 9;
constexpr std::size_t kLongestStretch = std::size_t{1} << 20;

// 0..65535 onto 1..largest along the sixth power: half the codes give at most a 64th of the
// largest size, one in five more than a quarter of it, and no step of the code skips a size.
int FrameSize(std::uint8_t low, std::uint8_t high, int largest) {
    const long double share = (low | unsigned(high) << 8) / 65535.0L;
    const long double square = share * share;
    return 1 + int(square * square * square * (largest - 1));
}

// A 16-bit code as a count: the top five bits pick a power of two (none, then 1, 2, 4 and so on
// up to 2^20, evenly often), the rest the steps up to the next one.
std::size_t StretchCount(std::uint8_t low, std::uint8_t high) {
    const unsigned code = low | unsigned(high) << 8;
    const unsigned power = (code >> 11) % 22, steps = code & 0x7FF;
    if (power == 0) return 0;
    const std::size_t count = (std::size_t{2048 + steps} << (power - 1)) >> 11;
    return std::min(count, kLongestStretch);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) return 0;
    static const bool registered = (std::atexit(ReportSlowest), true);
    (void)registered;

    kurvix::RenderOptions options;
    options.window = kurvix::kFigures[data[0] % kurvix::kFigures.size()].window;
    options.width = FrameSize(data[1], data[2], 4000);
    options.height = FrameSize(data[3], data[4], 3000);
    options.repaint = true;
    const std::string_view rest(reinterpret_cast<const char*>(data + kHeaderSize),
                                size - kHeaderSize);
    const std::size_t fieldCount = kurvix::FieldsOf(options.window).size();
    for (std::size_t start = 0; start <= rest.size() && options.fields.size() < fieldCount;) {
        const std::size_t end = std::min(rest.find('\n', start), rest.size());
        options.fields.emplace_back(rest.substr(start, end - start));
        start = end + 1;
    }
    if (data[5] < options.fields.size() && !options.fields[data[5]].empty()) {
        std::string& text = options.fields[data[5]];
        const std::size_t at = data[6] % text.size();
        text.insert(at, StretchCount(data[7], data[8]), text[at]);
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
