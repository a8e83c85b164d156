#pragma once
// The folder of the running program, where a portable installation keeps what it ships beside
// the program (the worksheet's fonts on Windows).

#include <filesystem>

namespace kurvix {

// The folder the running program's file is in; empty where the system cannot tell.
std::filesystem::path RunningProgramFolder();

}  // namespace kurvix
