#include "scene/render_options.h"

#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace kurvix {
namespace {

// libpng refuses wider or higher images unless its user limits are raised; a frame that could
// not be written is refused before anything is drawn. The SVG keeps to the same sizes, which
// bounds the number of grid lines it holds.
constexpr std::int64_t kMaxPictureSide =
    std::min<std::int64_t>({PNG_USER_WIDTH_MAX, PNG_USER_HEIGHT_MAX, PNG_UINT_31_MAX});

std::optional<EntryWindow> WindowNamed(const std::string& figure) {
    if (figure == "parabola") return EntryWindow::Parabel;
    if (figure == "fracparabola") return EntryWindow::FracParabel;
    if (figure == "line") return EntryWindow::Line;
    if (figure == "fracline") return EntryWindow::FracLine;
    if (figure == "ellipse") return EntryWindow::Ellipse;
    return std::nullopt;
}

bool ParsePositive(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParsePositive(std::string_view(text).substr(0, x), width) &&
           ParsePositive(std::string_view(text).substr(x + 1), height);
}

}  // namespace

std::int64_t PngRunBytes(std::int64_t width, std::int64_t height) {
    // 4 bytes a pixel for the frame; a row of 4-byte pixels for the waiting fill; one index row
    // of ours and libpng's own row; five bytes a row for the fill's bookkeeping. The compressed
    // file, held until it is written, is well under 1 % of this for these pictures (measured:
    // within 0.5 % of a run's peak beyond the program's own 1.4 MiB).
    return 4 * width * height + 4 * width + 2 * (width + 1) + 5 * height;
}

std::optional<RenderOptions> ParseRenderOptions(std::span<const std::string> args,
                                                std::string& error, bool inBatch) {
    RenderOptions options;
    bool haveFigure = false;
    const auto fail = [&](std::string message) {
        error = std::move(message);
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--figure") {
            if (!hasValue) return fail("--figure needs a figure name");
            const auto window = WindowNamed(args[++i]);
            if (!window) return fail("unknown figure '" + args[i] + "'");
            if (haveFigure) return fail("--figure given twice");
            options.window = *window;
            haveFigure = true;
        } else if (arg == "--field") {
            // The next word is the text, whatever it looks like.
            if (!hasValue) return fail("--field needs a text");
            options.fields.push_back(args[++i]);
        } else if (arg == "--size") {
            if (!hasValue || !ParseSize(args[++i], options.width, options.height))
                return fail("--size takes WxH with two positive whole numbers");
        } else if (arg == "--repaint") {
            options.repaint = true;
        } else if (arg == "--ops") {
            options.ops = true;
        } else if (arg == "--png") {
            if (!hasValue) return fail("--png needs a file name");
            options.pngPath = args[++i];
        } else if (arg == "--svg") {
            if (!hasValue) return fail("--svg needs a file name");
            options.svgPath = args[++i];
        } else if (arg == "--batch") {
            if (inBatch) return fail("--batch cannot be used in a batch line");
            if (!hasValue) return fail("--batch needs a file name or -");
            options.batchPath = args[++i];
        } else if (arg == "--jobs") {
            if (inBatch) return fail("--jobs cannot be used in a batch line");
            if (!hasValue || !ParsePositive(args[++i], options.jobs))
                return fail("--jobs takes a positive whole number");
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    if (options.batchPath) {
        if (args.size() != (options.jobs ? 4u : 2u))
            return fail("--batch takes no other arguments but --jobs");
        return options;
    }
    if (options.jobs) return fail("--jobs is for --batch");
    if (!haveFigure) return fail("--figure is required");
    if (options.fields.size() > FieldsOf(options.window).size())
        return fail("too many --field texts for this figure");
    if ((options.pngPath || options.svgPath) &&
        std::max(options.width, options.height) > kMaxPictureSide)
        return fail("--size: a picture is at most " + std::to_string(kMaxPictureSide) +
                    " pixels wide and high");
    if (options.pngPath && PngRunBytes(options.width, options.height) > kMaxPngRunBytes)
        return fail(
            "--size too large for --png: it would take " +
            std::to_string((PngRunBytes(options.width, options.height) + (1 << 20) - 1) >> 20) +
            " MiB, the limit is " + std::to_string(kMaxPngRunBytes >> 20) + " MiB");
    return options;
}

}  // namespace kurvix
