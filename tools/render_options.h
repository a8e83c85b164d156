#pragma once
// The command line of kurvix-render:
//   kurvix-render --figure parabola|fracparabola|line|fracline|ellipse [--field TEXT]...
//                 [--size WxH] [--repaint] [--ops] [--png FILE]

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
};

// On bad usage returns nullopt and sets `error` to a one-line message.
std::optional<RenderOptions> ParseRenderOptions(std::span<const std::string> args,
                                                std::string& error);

}  // namespace kurvix
