#pragma once
// On Windows the program is a GUI program: started from the Start menu it opens no console.
// Started from a console, its answers to --help and --version go to that console.

namespace kurvix {

// Makes the standard output and error reach the console of the process that started the
// program when they lead nowhere (a GUI program gets none of its own). Does nothing when they
// were handed over (redirected to a file or a pipe), when the parent has no console, and on
// other systems.
void UseParentConsole();

}  // namespace kurvix
