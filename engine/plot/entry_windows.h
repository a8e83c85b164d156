#pragma once
// The five coefficient entry windows as the engine sees them: each one's fields, in one table a
// window, and the zero check of the guarded ones.

#include <cstddef>
#include <span>
#include <string_view>

#include "engine/plot/plot_state.h"

namespace kurvix {

enum class EntryWindow { Parabel, FracParabel, Line, FracLine, Ellipse };

// One edit box of an entry window.
struct EntryField {
    std::string_view name;         // the control's name, e.g. "edit2"
    std::string_view initialText;  // its text when the program starts
    // Where a fresh draw stores the field's value; none for the ellipse's semi-axes, which every
    // paint reads afresh.
    Real48 PlotState::*slot;
    bool guarded;  // "Draw" refuses it when it converts to integer 0
    std::string_view accessibleName;
};

// The window's fields in the order its figure reads them: the order in which "Draw" checks and
// stores them. A field is named by its row in this table.
std::span<const EntryField> FieldsOf(EntryWindow window);

// Accepted when the integer conversion of `text` is not 0 (whatever follows the number).
bool PassesZeroCheck(std::string_view text);

}  // namespace kurvix
