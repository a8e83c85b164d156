// What the X server says about a window, on a bare X server (no window manager): the frame
// extents a manager announces, read from the window's property and given in the program's
// pixels; no answer where none is announced and no manager takes the request; where the
// server has the client area.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <xcb/xcb.h>

#include "windows/form/x11_frame_extents.h"

using namespace kurvix;

namespace {

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        Connection(), xcb_intern_atom(Connection(), 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Writes _NET_FRAME_EXTENTS on the window as a manager would.
void Announce(QWidget& window, xcb_atom_t type, std::uint8_t format,
              const std::vector<std::uint32_t>& values) {
    xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        Atom("_NET_FRAME_EXTENTS"), type, format, std::uint32_t(values.size()),
                        values.data());
    xcb_flush(Connection());
}

int InProgramPixels(std::uint32_t device, const QWidget& window) {
    return int(std::lround(device / window.devicePixelRatioF()));
}

struct ExtentsCase {
    std::vector<std::uint32_t> leftRightTopBottom;
    bool announced;
};

TEST(X11FrameExtentsTest, ReadsTheAnnouncedExtentsInTheProgramsPixels) {
    const ExtentsCase cases[] = {
        {{0, 0, 0, 0}, true},
        {{1, 1, 24, 1}, true},
        {{5, 7, 30, 3}, true},
        {{4, 4, 4}, false},  // not the four values
    };
    for (const ExtentsCase& c : cases) {
        QWidget window;
        Announce(window, XCB_ATOM_CARDINAL, 32, c.leftRightTopBottom);
        const std::optional<QMargins> frame = AnnouncedFrameExtents(&window, 0);
        ASSERT_EQ(frame.has_value(), c.announced) << c.leftRightTopBottom.size() << " values";
        if (!frame) continue;
        const auto& v = c.leftRightTopBottom;
        EXPECT_EQ(*frame, QMargins(InProgramPixels(v[0], window), InProgramPixels(v[2], window),
                                   InProgramPixels(v[1], window), InProgramPixels(v[3], window)));
    }
}

TEST(X11FrameExtentsTest, NoAnswerWhereNothingIsAnnouncedAndNoManagerIsAsked) {
    QWidget window;
    window.winId();
    EXPECT_EQ(AnnouncedFrameExtents(&window, 500), std::nullopt);
    Announce(window, XCB_ATOM_ATOM, 32, {1, 1, 1, 1});  // not cardinals
    EXPECT_EQ(AnnouncedFrameExtents(&window, 0), std::nullopt);
    QWidget notMade;
    EXPECT_EQ(AnnouncedFrameExtents(&notMade, 0), std::nullopt);
}

TEST(X11FrameExtentsTest, TheClientOriginIsWhereTheServerHasTheWindow) {
    QWidget window;
    EXPECT_EQ(ServerClientOrigin(&window), std::nullopt) << "no native window yet";
    EXPECT_FALSE(ConfigureAsIs(&window));
    window.setGeometry(100, 80, 50, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(ServerClientOrigin(&window), QPoint(100, 80));
    EXPECT_TRUE(ConfigureAsIs(&window));
    EXPECT_EQ(ServerClientOrigin(&window), QPoint(100, 80)) << "the request changes nothing";
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "these tests need an X server (DISPLAY)\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
