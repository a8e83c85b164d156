#pragma once
// The command line of kurvix-render:
//   kurvix-render --figure parabola|fracparabola|line|fracline|ellipse [--field TEXT]...
//                 [--size WxH] [--repaint] [--ops] [--png FILE] [--svg FILE]
//                 [--style exact|worksheet] [--pdf FILE] [--unit LENGTH] [--dpi N]
//   kurvix-render --batch FILE|-

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/plot/entry_windows.h"

namespace kurvix {

// The frame as the program shows it, or the picture for paper made of the same figure.
enum class RenderStyle { Exact, Worksheet };

// A length on paper as given: a positive number and its unit.
struct PaperLength {
    double value = 1;
    enum class Unit { Centimetre, Millimetre, Inch, Point, Pixel } unit = Unit::Centimetre;
};

struct RenderOptions {
    EntryWindow window = EntryWindow::Parabel;
    std::vector<std::string> fields;  // in the window's reading order; the rest keep their texts
    int width = 393;
    int height = 353;
    bool repaint = false;
    bool ops = false;
    std::optional<std::string> pngPath;
    std::optional<std::string> svgPath;
    std::optional<std::string> batchPath;  // "-" for standard input; then nothing else is set
    RenderStyle style = RenderStyle::Exact;
    // Worksheets only: a PDF file, the length of one unit of the plane on paper, and the
    // resolution of the PNG.
    std::optional<std::string> pdfPath;
    PaperLength unit;
    int dpi = 300;
};

// "1cm", "5mm", "0.5in", "12pt", "40px": a positive number followed by its unit.
std::optional<PaperLength> ParsePaperLength(std::string_view text);

// The memory a run with a PNG takes at its peak beyond the program itself, for a frame of this
// size: the frame's pixels and the rows the drawing and the encoder keep.
std::int64_t PngRunBytes(std::int64_t width, std::int64_t height);
// The most PngRunBytes may be.
constexpr std::int64_t kMaxPngRunBytes = std::int64_t{512} << 20;

// On bad usage returns nullopt and sets `error` to a one-line message. `inBatch` refuses
// --batch, for the lines of a batch.
std::optional<RenderOptions> ParseRenderOptions(std::span<const std::string> args,
                                                std::string& error, bool inBatch = false);

}  // namespace kurvix
