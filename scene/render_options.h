#pragma once
// The command line of kurvix-render:
//   kurvix-render --figure parabola|fracparabola|line|fracline|ellipse [--field TEXT]...
//                 [--size WxH] [--repaint] [--ops] [--png FILE] [--svg FILE]
//   kurvix-render --batch FILE|- [--jobs N]

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/plot/entry_windows.h"

namespace kurvix {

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
    int jobs = 0;  // scenes of a batch drawn at once; 0: as many as there are processors
};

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
