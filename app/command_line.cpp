/*
 * Scans the arguments for the requests the program answers itself and builds the text for each.
 * main runs the scan first and, on any result but None, prints the text and exits. The scan only
 * reads argv, so Qt later receives it unchanged.
 */
#include "app/command_line.h"

#include <string_view>

#include "app/qt_options.h"
#include "engine/program_version.h"

namespace kurvix {

OwnArgument OwnArgumentOf(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h") return OwnArgument::Help;
        if (word == "--version") return OwnArgument::Version;
        // Steps over the option's value: with "-style --version", i goes from 1 to 2 here and to 3
        // in the loop, giving None. An option in last place ends the loop without reading past
        // argc.
        if (QtOptionTakesValue(word, QtOptionsRead::All)) ++i;
    }
    return OwnArgument::None;
}

// main prints this with fputs, which adds no newline, so the last literal must end in one.
std::string ProgramHelp() {
    // Only the options of the system it runs on: Windows has one Qt platform and no X display.
    return "Usage: kurvix [QT-OPTION]...\n"
           "Draws parabolas, straight lines and ellipses on a coordinate grid: choose a figure\n"
           "from the Function menu, type its coefficients into the window laid out as its\n"
           "formula and press Draw.\n"
           "\n"
           "Options:\n"
           "  -h, --help          print this help and exit\n"
           "      --version       print the name and version and exit\n"
#ifdef _WIN32
           "Every other argument goes to Qt.\n"
           "\n"
           "Exit status: 0 when the main window was closed.\n"
#else
           "Every other argument goes to Qt, among them:\n"
           "      -platform NAME  the Qt platform: xcb (X11) or wayland\n"
           "      -display NAME   the X display to open, with xcb\n"
           "\n"
           "Exit status: 0 when the main window was closed, 1 without a display.\n"
#endif
           "kurvix-render draws the same figures without a display.\n";
}

std::string ProgramVersion() {
    return VersionText("kurvix");
}

}  // namespace kurvix
