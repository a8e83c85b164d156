#pragma once
// What kurvix-render prints of itself: the usage lines, --help and --version, all made from the
// option table (render_options.h) and the figure table (engine/plot/figures.h).

#include <string>
#include <string_view>

namespace kurvix {

// The two usage lines, each ending in a newline, as bad usage prints them.
std::string RenderUsage(bool worksheets = true);
// What --help prints: the usage, every option of the table, the figures and their fields.
// Without `worksheets` (a build without the worksheet program), the options that only
// worksheets take, --style among them, and the worksheet's exit status are left out.
std::string RenderHelp(bool worksheets = true);
// Whether only worksheets take the option (--style worksheet and what goes with it).
bool IsWorksheetOption(std::string_view name);
// What --version prints.
std::string RenderVersion();

}  // namespace kurvix
