/*
 * Turns the argument words into one options value in a single pass from left to right, starting
 * from the defaults. The first bad word ends the pass with a message; the checks that need several
 * options together wait until the pass is over, so the options may come in any order.
 */
#include "tools/render_options.h"

#include <charconv>
#include <cstdint>

namespace kurvix {
namespace {

constexpr std::int64_t kMaxPngPixels = std::int64_t{1} << 27;  // 512 MiB of pixels at most

std::optional<EntryWindow> WindowNamed(const std::string& figure) {
    if (figure == "parabola") return EntryWindow::Parabel;
    if (figure == "fracparabola") return EntryWindow::FracParabel;
    if (figure == "line") return EntryWindow::Line;
    if (figure == "fracline") return EntryWindow::FracLine;
    if (figure == "ellipse") return EntryWindow::Ellipse;
    return std::nullopt;
}

// from_chars takes no leading blank or plus sign, and an overflow shows in `ec`. For "12a" it
// stops at the 'a', so `ptr` falls short of `end` and the text is refused; an empty text fails
// too.
bool ParsePositive(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    // The first 'x' splits: "393x353x2" leaves "353x2" as the height, which ParsePositive refuses.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParsePositive(std::string_view(text).substr(0, x), width) &&
           ParsePositive(std::string_view(text).substr(x + 1), height);
}

}  // namespace

std::optional<RenderOptions> ParseRenderOptions(std::span<const std::string> args,
                                                std::string& error) {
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
            // A repeated --png or --size replaces the earlier value, unlike --figure, which is
            // refused the second time.
            options.pngPath = args[++i];
        } else {
            return fail("unknown argument '" + arg + "'");
        }
    }
    if (!haveFigure) return fail("--figure is required");
    // This waits for the end because --field may come before the --figure that sets the limit.
    if (options.fields.size() > FieldsOf(options.window).size())
        return fail("too many --field texts for this figure");
    // Widened before multiplying: 65536x65536 is 2^32, which a 32-bit int cannot hold.
    if (options.pngPath && std::int64_t{options.width} * options.height > kMaxPngPixels)
        return fail("--size too large for --png");
    return options;
}

}  // namespace kurvix
