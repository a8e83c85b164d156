// What the X server says about a window, on a bare X server (no window manager): the frame
// extents a manager announces, read from the window's property and given in the program's
// pixels; no answer where none is announced and no manager takes the request; where the
// server has the client area; whether a manager has let a window go, and the gravity it asks
// for; a window off the screen moved.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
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

// Writes a property of 32-bit values on the window, as a manager or Qt would.
void Write(QWidget& window, const char* property, xcb_atom_t type,
           const std::vector<std::uint32_t>& values) {
    xcb_change_property(Connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        Atom(property), type, 32, std::uint32_t(values.size()), values.data());
    xcb_flush(Connection());
}

TEST(X11FrameExtentsTest, AWindowIsWithdrawnOnceNoStateButWithdrawnAndNoFrameHoldIt) {
    QWidget notMade;
    EXPECT_EQ(ServerWithdrawn(&notMade), std::nullopt);
    QWidget window;
    window.winId();
    EXPECT_EQ(ServerWithdrawn(&window), true) << "never managed";
    const xcb_atom_t state = Atom("WM_STATE");
    Write(window, "WM_STATE", state, {1, 0});  // NormalState, as a manager writes it
    EXPECT_EQ(ServerWithdrawn(&window), false);
    Write(window, "WM_STATE", state, {3, 0});  // IconicState
    EXPECT_EQ(ServerWithdrawn(&window), false);
    Write(window, "WM_STATE", state, {0, 0});  // WithdrawnState
    EXPECT_EQ(ServerWithdrawn(&window), true);
    // In a frame of a manager's it is not let go yet.
    QWidget frame;
    frame.winId();
    xcb_reparent_window(Connection(), xcb_window_t(window.winId()), xcb_window_t(frame.winId()), 0,
                        0);
    xcb_flush(Connection());
    EXPECT_EQ(ServerWithdrawn(&window), false);
}

TEST(X11FrameExtentsTest, StaticGravityIsReadFromTheNormalHints) {
    QWidget notMade;
    EXPECT_EQ(AsksStaticGravity(&notMade), std::nullopt);
    struct Case {
        std::uint32_t flags, gravity;
        bool isStatic;
    };
    constexpr std::uint32_t kGravityGiven = 1u << 9;
    const Case cases[] = {
        {kGravityGiven, 10, true},      // StaticGravity
        {kGravityGiven, 1, false},      // NorthWestGravity
        {0, 10, false},                 // a gravity not given is NorthWest
        {kGravityGiven | 4, 10, true},  // with a program position
    };
    for (const Case& c : cases) {
        QWidget window;
        window.winId();
        std::vector<std::uint32_t> hints(18, 0);
        hints[0] = c.flags;
        hints[17] = c.gravity;
        Write(window, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, hints);
        EXPECT_EQ(AsksStaticGravity(&window), c.isStatic) << c.flags << " " << c.gravity;
    }
    // What the form relies on: Qt announces a place given to the native window as its client
    // area's with static gravity, one given before the native window is made with NorthWest.
    QWidget placedBefore;
    placedBefore.move(40, 30);
    placedBefore.winId();
    EXPECT_EQ(AsksStaticGravity(&placedBefore), false);
    placedBefore.windowHandle()->setGeometry(QRect(50, 60, 70, 80));
    EXPECT_EQ(AsksStaticGravity(&placedBefore), true);
}

TEST(X11FrameExtentsTest, AWindowOffTheScreenIsMovedWhereTheServerHasIt) {
    QWidget window;
    EXPECT_FALSE(MoveOffScreenWindow(&window, {1, 2})) << "no native window yet";
    window.setGeometry(10, 20, 50, 40);
    window.winId();
    ASSERT_TRUE(MoveOffScreenWindow(&window, {200, 150}));
    EXPECT_EQ(ServerClientOrigin(&window), QPoint(200, 150));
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
