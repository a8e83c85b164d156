#pragma once
// The window tests replace the event loop by explicit flushes.

namespace kurvix::test {

// Handles everything that is pending: posted events and repaints.
void FlushEvents();

}  // namespace kurvix::test
