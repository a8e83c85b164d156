// The program's entry: --help and --version are answered without Qt (on Windows in the console
// it was started from); otherwise start-up, then the event loop shows the main window and runs
// until the main window is closed. Without a display there is nothing to show: the program says
// so and ends. On a Wayland session the
// platform is chosen first (app/platform_choice.h).

#include <QApplication>
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/display.h"
#include "app/parent_console.h"
#include "app/platform_choice.h"
#include "app/startup.h"
#include "windows/form/application.h"

int main(int argc, char** argv) {
    if (const auto own = kurvix::OwnArgumentOf(argc, argv); own != kurvix::OwnArgument::None) {
        const std::string text =
            own == kurvix::OwnArgument::Help ? kurvix::ProgramHelp() : kurvix::ProgramVersion();
        kurvix::UseParentConsole();
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (!kurvix::HasDisplay(argc, argv)) {
        std::fputs("kurvix: no display to show the windows on (set DISPLAY or WAYLAND_DISPLAY)\n",
                   stderr);
        return 1;
    }
    kurvix::ApplyPlatformChoice(argc, argv);
    QApplication qtApplication(argc, argv);
    // The installed desktop entry's name: a Wayland compositor matches the windows to the menu
    // entry and its icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kurvix.Kurvix"));
    TApplication application;
    kurvix::StartUp(application);
    return application.Run();
}
