#pragma once
// The look of a frame control: a one-pixel outline on the outermost pixels of its bounds, raised
// or lowered. A lowered one has the left column and the top row in clBtnShadow and the right
// column and the bottom row in clBtnHighlight; a raised one the other way round. The top-right
// corner goes with the right column, the bottom-left one with the left column.

#include <array>

#include "engine/canvas/canvas.h"

namespace kurvix {

enum class BevelStyle { Lowered, Raised };

struct BevelRun {
    Rect rect;
    Color color;
};

// The outline of `frame` as four runs, to be filled in this order; all four are empty when the
// frame is.
std::array<BevelRun, 4> BevelOutline(const Rect& frame, BevelStyle style);

// A surface that shows a frame control's outline over what the window's paint handler drew.
class BevelSurface {
  public:
    virtual void DrawLoweredBevel(const Rect& frame) = 0;

  protected:
    ~BevelSurface() = default;
};

}  // namespace kurvix
