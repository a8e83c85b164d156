#pragma once
// kurvix-render --batch: one scene a line, each with a fresh program state, in one process.

#include <cstdio>

namespace kurvix {

// Runs every scene of `in`, printing each scene's lines to `out` with its line number in front
// ("3: INFO:root 1: 1.00000000") and each bad line or failed write to `err` with its number;
// the run goes on after either. Returns the worst exit status of the lines: kRenderOk when every
// line was valid and every picture written.
int RunBatch(std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace kurvix
