/*
 * Keeps non-owning window pointers in one vector, bottom window first and top window last, and
 * answers by walking it from either end, skipping hidden windows.
 */
#include "windows/form/form_stack.h"

#include <algorithm>

#include "windows/form/form.h"

FormStack& FormStack::Instance() {
    static FormStack stack;
    return stack;
}

void FormStack::Add(TForm* form) {
    order_.insert(order_.begin(), form);
}

void FormStack::Remove(TForm* form) {
    std::erase(order_, form);
}

void FormStack::BringToTop(TForm* form) {
    // Removing first leaves a single entry for the window; one not yet listed is simply added on
    // top.
    Remove(form);
    order_.push_back(form);
}

TForm* FormStack::TopmostVisible(const TForm* except) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        if (*it != except && (*it)->Visible()) return *it;
    }
    return nullptr;
}

void FormStack::Uncover(const TForm* mover, const QRegion& area) const {
    if (area.isEmpty()) return;
    // A mover that is not in the list gives end(), so every visible window repaints.
    const auto at = std::find(order_.begin(), order_.end(), mover);
    for (auto it = order_.begin(); it != at; ++it) {
        if ((*it)->Visible()) (*it)->ScreenAreaUncovered(area);
    }
}

void FormStack::UncoverAll(const QRegion& area) const {
    if (area.isEmpty()) return;
    for (TForm* form : order_) {
        if (form->Visible()) form->ScreenAreaUncovered(area);
    }
}
