#pragma once
// kurvix-render --batch: one scene a line, each with a fresh program state, in one process.

#include <cstddef>
#include <cstdio>

namespace kurvix {

// The longest batch line, newline not counted; a longer one is a bad line.
constexpr std::size_t kMaxBatchLine = std::size_t{1} << 20;

// The scenes a batch draws at once unless told: one for each processor.
int DefaultBatchJobs();

// Runs every scene of `in`, printing each scene's lines to `out` with its line number in front
// ("3: INFO:root 1: 1.00000000") and each bad line or failed write to `err` with its number;
// the run goes on after either, as it does when a scene runs out of memory. Everything is
// flushed after each scene. Returns the worst exit status of the lines: kRenderOk when every
// line was valid and every picture written, kRenderBadUsage also when reading failed.
// `jobs` scenes are drawn side by side (0: DefaultBatchJobs()); what is printed and written,
// and in which order, is the same for any number.
int RunBatch(std::FILE* in, std::FILE* out, std::FILE* err, int jobs = 1);

}  // namespace kurvix
