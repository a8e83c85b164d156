/*
 * Finds a figure's table row by kind and decides whether a guarded field's text may be drawn.
 */
#include "engine/plot/figures.h"

#include <algorithm>

#include "engine/arithmetic/conversions.h"

namespace kurvix {

const FigureRow* FigureOf(FigureKind kind) {
    const auto row = std::find_if(kFigures.begin(), kFigures.end(),
                                  [&](const FigureRow& figure) { return figure.kind == kind; });
    return row == kFigures.end() ? nullptr : &*row;
}

// ErrorPos goes unread, so a malformed text still passes if its Value is nonzero.
bool PassesZeroCheck(std::string_view text) {
    return ValInteger(text).Value != 0;
}

}  // namespace kurvix
