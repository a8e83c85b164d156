// The window tests run on Qt's offscreen platform with a fixed screen: 1920 x 1080 at 120 pixels
// per inch (the windows' design density, so designed sizes stay as designed), device pixel ratio
// 1, two-pixel window frames, and window-system events delivered at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPluginLoader>
#include <QStaticPlugin>
#include <cstdio>
#include <vector>

#include "tests/support/platform_notes.h"

namespace {

// A static Qt has only the plugins linked into the program. Without the offscreen one Qt would
// end the run, and on Windows first show a box that waits for a click: say so instead.
bool OffscreenPlatformAtHand() {
    // A shared Qt links none and loads the plugins from its folder.
    const QList<QStaticPlugin> plugins = QPluginLoader::staticPlugins();
    if (plugins.isEmpty()) return true;
    for (const QStaticPlugin& plugin : plugins) {
        const QJsonArray keys = plugin.metaData()
                                    .value(QLatin1String("MetaData"))
                                    .toObject()
                                    .value(QLatin1String("Keys"))
                                    .toArray();
        if (keys.contains(QLatin1String("offscreen"))) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!OffscreenPlatformAtHand()) {
        std::fputs("windows_tests: Qt's offscreen platform plugin is not linked into the program\n",
                   stderr);
        return 2;
    }
    kurvix::test::QuietPlatformNotes();
    // KURVIX_TEST_SCREEN names another screen file, for the runs at other densities.
    const QByteArray screen = qEnvironmentVariableIsSet("KURVIX_TEST_SCREEN")
                                  ? qgetenv("KURVIX_TEST_SCREEN")
                                  : QByteArray(KURVIX_TEST_SCREEN);
    QByteArray platform = "offscreen:configfile=" + screen;
    char platformOption[] = "-platform";
    std::vector<char*> arguments{argv[0], platformOption, platform.data()};
    int argumentCount = int(arguments.size());
    // The offscreen platform of Windows has only the fonts of the folder QT_QPA_FONTDIR names.
    // Wine hands no QT_ variable on to its programs, so the folder can come by a name of ours.
    if (qEnvironmentVariableIsSet("KURVIX_TEST_FONTDIR"))
        qputenv("QT_QPA_FONTDIR", qgetenv("KURVIX_TEST_FONTDIR"));
    QApplication application(argumentCount, arguments.data());
    if (QFontDatabase::families().isEmpty()) {
        std::fputs(
            "windows_tests: no fonts (on Windows, set KURVIX_TEST_FONTDIR or QT_QPA_FONTDIR "
            "to a font folder)\n",
            stderr);
        return 2;
    }
    return RUN_ALL_TESTS();
}
