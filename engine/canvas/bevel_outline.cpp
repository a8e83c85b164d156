#include "engine/canvas/bevel_outline.h"

#include "engine/canvas/rect_overlap.h"

namespace kurvix {

std::array<BevelRun, 4> BevelOutline(const Rect& frame, BevelStyle style) {
    if (IsEmpty(frame)) return {};
    const bool raised = style == BevelStyle::Raised;
    const Color leftTop = raised ? clBtnHighlight : clBtnShadow;
    const Color rightBottom = raised ? clBtnShadow : clBtnHighlight;
    const Coord l = frame.Left, t = frame.Top, r = frame.Right - 1, b = frame.Bottom - 1;
    return {{
        {{l, t, r, t + 1}, leftTop},              // top row, up to the corner
        {{r, t, r + 1, b}, rightBottom},          // right column with the top-right corner
        {{l + 1, b, r + 1, b + 1}, rightBottom},  // bottom row with the bottom-right corner
        {{l, t + 1, l + 1, b + 1}, leftTop},      // left column with the bottom-left corner
    }};
}

}  // namespace kurvix
