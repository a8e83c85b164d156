#pragma once
// The five coefficient entry windows as the engine sees them: their fields in reading order,
// the initial texts, which fields are guarded against zero, and what "Draw" does.

#include <span>
#include <string_view>

#include "engine/plot/plot_state.h"

namespace kurvix {

enum class EntryWindow { Parabel, FracParabel, Line, FracLine, Ellipse };

struct EntryField {
    std::string_view name;         // the control's name, e.g. "edit2"
    std::string_view initialText;  // its text when the program starts
    bool guarded;                  // refused when it converts to integer 0
    std::string_view accessibleName;
};

// The fields in the order the window's figure reads them.
std::span<const EntryField> FieldsOf(EntryWindow window);

// Accepted when the integer conversion of `text` is not 0 (whatever follows the number).
bool PassesZeroCheck(std::string_view text);

}  // namespace kurvix
