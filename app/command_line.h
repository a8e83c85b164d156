#pragma once
// The program's own arguments: --help and --version, answered before Qt starts, so that they
// need no display. Every other argument is Qt's (-platform NAME, -display DISPLAY, ...), and Qt
// takes what it knows and leaves the rest.

#include <string>

namespace kurvix {

enum class OwnArgument { None, Help, Version };

// The first of -h, --help and --version among the arguments after the program's name; the value
// that follows one of Qt's options is not looked at ("-display --help" names a display).
OwnArgument OwnArgumentOf(int argc, const char* const* argv);

// What --help and --version print.
std::string ProgramHelp();
std::string ProgramVersion();

}  // namespace kurvix
