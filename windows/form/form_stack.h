#pragma once
// The program's windows from bottom to top, as they were last raised or activated. It decides
// which window takes the activation when the active one is hidden, and which windows a hidden or
// moved window uncovers (those below it).

#include <QRegion>
#include <vector>

class TForm;

class FormStack {
  public:
    static FormStack& Instance();

    void Add(TForm* form);  // a new window starts at the bottom
    void Remove(TForm* form);
    void BringToTop(TForm* form);

    // The topmost visible window other than `except`, or nullptr.
    TForm* TopmostVisible(const TForm* except = nullptr) const;
    // `mover` no longer covers `area` (screen coordinates): the visible windows below it repaint
    // what they show there.
    void Uncover(const TForm* mover, const QRegion& area) const;
    // A window above all of ours (the error box) no longer covers `area`.
    void UncoverAll(const QRegion& area) const;

  private:
    std::vector<TForm*> order_;
};
