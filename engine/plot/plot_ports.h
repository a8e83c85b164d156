#pragma once
// The few things the plot engine needs from the windows around it.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/plot/figures.h"
#include "engine/plot/plot_state.h"

namespace kurvix {

// Current texts of the entry windows' fields (8-bit strings); `field` is the field's row in the
// window's table (FieldsOf).
class FieldTexts {
  public:
    virtual ~FieldTexts() = default;
    virtual std::string Text(EntryWindow window, std::size_t field) const = 0;
};

// The info window's memo: appends one line at the end.
class InfoLines {
  public:
    virtual ~InfoLines() = default;
    virtual void Add(std::string_view line) = 0;
};

// The main window's frame control; read afresh every time.
class PlotFrame {
  public:
    virtual ~PlotFrame() = default;
    virtual FrameBounds Bounds() const = 0;
};

// What a "Draw" handler does to its window besides drawing.
class EntryWindowActions {
  public:
    virtual ~EntryWindowActions() = default;
    // Turns the field (its row in the window's table) red: it was refused by "Draw".
    virtual void RefuseField(std::size_t field) = 0;
    // Hides and shows the info window again, bringing it to the front.
    virtual void BringUpInfo() = 0;
};

}  // namespace kurvix
