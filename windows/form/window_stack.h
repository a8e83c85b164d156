#pragma once
// The program's windows from bottom to top, as they were last raised or activated, and the
// repaint of what a window uncovers. The window system repaints nothing of ours by itself: when
// one of our windows hides or moves, the visible windows below it repaint the part of the screen
// it no longer covers. The order also decides which window takes the activation when the active
// one is hidden.

#include <QRect>
#include <QRegion>

namespace kurvix {

// A top-level window of the program, as the stack sees it.
class StackedWindow {
  public:
    virtual bool Visible() const = 0;
    // Another window of the program no longer covers `area` (screen coordinates).
    virtual void ScreenAreaUncovered(const QRegion& area) = 0;

  protected:
    ~StackedWindow() = default;
};

// One window's place in the stack, and the frame it covers on the screen while it is visible.
class StackEntry {
  public:
    // A new window starts at the bottom.
    explicit StackEntry(StackedWindow& window);
    ~StackEntry();
    StackEntry(const StackEntry&) = delete;
    StackEntry& operator=(const StackEntry&) = delete;

    // Raised or activated: on top of the others.
    void BringToTop();
    // The window is on the screen with this frame.
    void Shown(QRect frame);
    // The window is no longer on the screen: the windows below repaint what it covered.
    void Hidden();
    // A visible window's frame moved or changed size: the windows below repaint what it left.
    void FrameChanged(QRect frame);

  private:
    void UncoverBelow(const QRegion& area) const;

    StackedWindow& window_;
    QRect lastFrame_;  // the frame on screen; null while hidden
};

// The topmost visible window other than `except`, or nullptr.
StackedWindow* TopmostVisible(const StackedWindow* except = nullptr);
// A window above all of ours (the error box) no longer covers `area`: every visible window
// repaints what it shows there.
void UncoverAll(const QRegion& area);

}  // namespace kurvix
