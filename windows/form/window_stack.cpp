/*
 * Keeps the program's windows in one list from bottom to top and tells the visible ones which
 * screen area has been uncovered. A StackEntry adds its window at the bottom, removes it on
 * destruction and remembers the last frame shown, from which Hidden and FrameChanged work out the
 * area for the windows below.
 */
#include "windows/form/window_stack.h"

#include <algorithm>
#include <vector>

namespace kurvix {
namespace {

// From bottom to top.
std::vector<StackedWindow*>& Stack() {
    static std::vector<StackedWindow*> stack;
    return stack;
}

}  // namespace

StackEntry::StackEntry(StackedWindow& window) : window_(window) {
    Stack().insert(Stack().begin(), &window_);
}

StackEntry::~StackEntry() {
    std::erase(Stack(), &window_);
}

void StackEntry::BringToTop() {
    std::erase(Stack(), &window_);
    Stack().push_back(&window_);
}

void StackEntry::Shown(QRect frame) {
    lastFrame_ = frame;
}

void StackEntry::Hidden() {
    // A second call, or one before the window was shown, ends here.
    if (lastFrame_.isNull()) return;
    const QRegion uncovered(lastFrame_);
    lastFrame_ = QRect();
    UncoverBelow(uncovered);
}

void StackEntry::FrameChanged(QRect frame) {
    if (!window_.Visible()) return;
    // Only the part left behind counts: a frame 100 wide moved from x 0 to x 30 uncovers columns 0
    // to 29.
    if (!lastFrame_.isNull() && frame != lastFrame_)
        UncoverBelow(QRegion(lastFrame_) - QRegion(frame));
    lastFrame_ = frame;
}

void StackEntry::UncoverBelow(const QRegion& area) const {
    if (area.isEmpty()) return;
    const std::vector<StackedWindow*>& stack = Stack();
    const auto at = std::find(stack.begin(), stack.end(), &window_);
    for (auto it = stack.begin(); it != at; ++it) {
        if ((*it)->Visible()) (*it)->ScreenAreaUncovered(area);
    }
}

StackedWindow* TopmostVisible(const StackedWindow* except) {
    const std::vector<StackedWindow*>& stack = Stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (*it != except && (*it)->Visible()) return *it;
    }
    return nullptr;
}

void UncoverAll(const QRegion& area) {
    if (area.isEmpty()) return;
    for (StackedWindow* window : Stack()) {
        if (window->Visible()) window->ScreenAreaUncovered(area);
    }
}

}  // namespace kurvix
