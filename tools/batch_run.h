#pragma once
// kurvix-render --batch: one scene a line, each with a fresh program state, in one process.

#include <cstdio>

#include "tools/batch_lines.h"

namespace kurvix {

// Runs every scene of `in`, printing each scene's lines to `out` with its line number in front
// ("3: INFO:root 1: 1.00000000") and each bad line or failed write to `err` with its number;
// the run goes on after either, as it does when a scene runs out of memory. Everything is
// flushed after each scene. Returns the worst exit status of the lines: kRenderOk when every
// line was valid and every picture written, kRenderBadUsage also when reading failed.
// `firstLine` is the number of the first line of `in`. `jobs` scenes are drawn side by side
// (0: one for each processor); what is printed and written, and in which order, is the same for any
// number. Worksheet lines are run by the calling thread, in their turn.
int RunBatch(std::FILE* in, std::FILE* out, std::FILE* err, const WorksheetLines& worksheets = {},
             long firstLine = 1, int jobs = 1);

}  // namespace kurvix
