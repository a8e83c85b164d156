#pragma once
// kurvix-render draws no worksheet itself: it is linked statically for a fast start and loads
// neither Cairo nor FreeType nor HarfBuzz. A worksheet run is passed on to the program that
// links them, kurvix-worksheet, found beside kurvix-render (in the build, and always on Windows)
// or in its library folder (when installed elsewhere).

#include <cstdio>
#include <string>

namespace kurvix {

// The worksheet program's path.
std::string WorksheetProgram();

// Replaces this process by the worksheet program with the same arguments; returns only when
// that fails, with the exit status to end with after printing why.
int RunWorksheetInstead(char** argv);

// Runs the worksheet program on batch line `line` (its text) and everything after it in `in`,
// which is passed on as it is read, drawing on `jobs` threads (0: as many as it chooses); the
// program's exit status. When the program cannot be run, says so for the line and gives -1,
// having read nothing more.
int HandOverBatch(long line, const std::string& text, std::FILE* in, int jobs = 0);

}  // namespace kurvix
