#pragma once
// What kurvix-render prints of itself: the usage lines, --help and --version, all made from the
// option table (render_options.h) and the figure table (engine/plot/figures.h).

#include <string>

namespace kurvix {

// The two usage lines, each ending in a newline, as bad usage prints them.
std::string RenderUsage();
// What --help prints: the usage, every option of the table, the figures and their fields.
std::string RenderHelp();
// What --version prints.
std::string RenderVersion();

}  // namespace kurvix
