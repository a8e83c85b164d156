#pragma once
// Where "Draw" of an entry window goes: the main window, which draws the figure on its plot
// frame. The entry windows know only this, so they build and link without the main window.

#include <span>
#include <string>

#include "engine/plot/figures.h"
#include "engine/plot/plot_ports.h"

namespace kurvix {

class DrawTarget {
  public:
    // "Draw" of `window` with its field texts in reading order: the zero checks, then the
    // figure; `actions` is the window itself.
    virtual void PressDraw(EntryWindow window, std::span<const std::string> texts,
                           EntryWindowActions& actions) = 0;

  protected:
    ~DrawTarget() = default;
};

}  // namespace kurvix
