// The program's windows from bottom to top: which window is topmost, and which windows repaint
// the area a hidden or moved window uncovers (the visible ones below it, and nothing else).

#include <gtest/gtest.h>

#include <QRegion>
#include <memory>
#include <vector>

#include "windows/form/window_stack.h"

using namespace kurvix;

namespace {

class FakeWindow final : public StackedWindow {
  public:
    explicit FakeWindow(bool visible = true) : visible(visible) {}
    bool Visible() const override { return visible; }
    void ScreenAreaUncovered(const QRegion& area) override { uncovered += area; }

    bool visible;
    QRegion uncovered;
    StackEntry entry{*this};
};

const QRect kFrame(10, 10, 100, 50);

TEST(WindowStackTest, ANewWindowStartsAtTheBottomAndComesToTheTopWhenRaised) {
    FakeWindow first, second;
    EXPECT_EQ(TopmostVisible(), &first);
    second.entry.BringToTop();
    EXPECT_EQ(TopmostVisible(), &second);
    EXPECT_EQ(TopmostVisible(&second), &first);
    first.visible = false;
    EXPECT_EQ(TopmostVisible(&second), nullptr);
}

TEST(WindowStackTest, HidingUncoversOnlyTheVisibleWindowsBelow) {
    FakeWindow below, hiddenBelow(false), moving, above;
    for (FakeWindow* w : {&below, &hiddenBelow, &moving, &above}) w->entry.BringToTop();
    moving.entry.Shown(kFrame);

    moving.visible = false;
    moving.entry.Hidden();
    EXPECT_EQ(below.uncovered, QRegion(kFrame));
    EXPECT_TRUE(hiddenBelow.uncovered.isEmpty());
    EXPECT_TRUE(above.uncovered.isEmpty());
    EXPECT_TRUE(moving.uncovered.isEmpty());

    // Hidden once more, it covers nothing any longer.
    below.uncovered = QRegion();
    moving.entry.Hidden();
    EXPECT_TRUE(below.uncovered.isEmpty());
}

TEST(WindowStackTest, AMovedWindowUncoversWhatItLeft) {
    FakeWindow below, moving;
    moving.entry.BringToTop();
    moving.entry.Shown(kFrame);

    const QRect moved = kFrame.translated(30, 0);
    moving.entry.FrameChanged(moved);
    EXPECT_EQ(below.uncovered, QRegion(kFrame) - QRegion(moved));

    below.uncovered = QRegion();
    moving.entry.FrameChanged(moved);  // not moved
    EXPECT_TRUE(below.uncovered.isEmpty());

    // While hidden, a change of its frame uncovers nothing, and none is remembered.
    moving.visible = false;
    moving.entry.Hidden();
    below.uncovered = QRegion();
    moving.entry.FrameChanged(kFrame);
    EXPECT_TRUE(below.uncovered.isEmpty());
}

TEST(WindowStackTest, AWindowAboveAllUncoversEveryVisibleWindow) {
    FakeWindow one, hidden(false), two;
    UncoverAll(QRegion(kFrame));
    EXPECT_EQ(one.uncovered, QRegion(kFrame));
    EXPECT_EQ(two.uncovered, QRegion(kFrame));
    EXPECT_TRUE(hidden.uncovered.isEmpty());
}

TEST(WindowStackTest, AWindowDestroyedLeavesTheStack) {
    FakeWindow stays;
    {
        FakeWindow gone;
        gone.entry.BringToTop();
        EXPECT_EQ(TopmostVisible(), &gone);
    }
    EXPECT_EQ(TopmostVisible(), &stays);
}

}  // namespace
