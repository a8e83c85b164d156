// The window tests run on Qt's offscreen platform with a fixed screen: 1920 x 1080 at 120 pixels
// per inch (the windows' design density, so designed sizes stay as designed), device pixel ratio
// 1, two-pixel window frames, and window-system events delivered at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <vector>

#include "tests/support/platform_notes.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    kurvix::test::QuietPlatformNotes();
    // KURVIX_TEST_SCREEN names another screen file, for the runs at other densities.
    const QByteArray screen = qEnvironmentVariableIsSet("KURVIX_TEST_SCREEN")
                                  ? qgetenv("KURVIX_TEST_SCREEN")
                                  : QByteArray(KURVIX_TEST_SCREEN);
    QByteArray platform = "offscreen:configfile=" + screen;
    char platformOption[] = "-platform";
    std::vector<char*> arguments{argv[0], platformOption, platform.data()};
    int argumentCount = int(arguments.size());
    QApplication application(argumentCount, arguments.data());
    return RUN_ALL_TESTS();
}
