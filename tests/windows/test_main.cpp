// The window tests run on Qt's offscreen platform with a fixed screen: 1920 x 1080 at 120 pixels
// per inch (the windows' design density, so designed sizes stay as designed), device pixel ratio
// 1, two-pixel window frames, and window-system events delivered at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <vector>

namespace {

// The offscreen platform reports what it cannot do (raise a window, pass size hints) on every
// call; those notes say nothing about the program.
void QuietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("This plugin does not support")) ||
        message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qInstallMessageHandler(QuietPlatformNotes);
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
