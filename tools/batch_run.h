#pragma once
// kurvix-render --batch: one scene a line, each with a fresh program state, in one process.

#include <cstddef>
#include <cstdio>

namespace kurvix {

// The longest batch line, newline not counted; a longer one is a bad line.
constexpr std::size_t kMaxBatchLine = std::size_t{1} << 20;

// Runs every scene of `in`, printing each scene's lines to `out` with its line number in front
// ("3: INFO:root 1: 1.00000000") and each bad line or failed write to `err` with its number;
// the run goes on after either, as it does when a scene runs out of memory. Everything is
// flushed after each scene. Returns the worst exit status of the lines: kRenderOk when every
// line was valid and every picture written, kRenderBadUsage also when reading failed.
int RunBatch(std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace kurvix
