#pragma once
// The offscreen platform notes on every call what it cannot do (raise a window, pass size
// hints); those notes say nothing about the program.

namespace kurvix::test {

// Drops those notes; every other message goes on to the handler installed before.
void QuietPlatformNotes();

}  // namespace kurvix::test
