#pragma once
// A canvas that draws nothing and records each call as one text line:
// "Brush clBtnFace", "FillRect 1 1 392 352", "Pen clGray", "MoveTo 196 0", "LineTo 196 353",
// "Arc x1 y1 x2 y2 x3 y3 x4 y4".

#include <string>
#include <vector>

#include "engine/canvas/canvas.h"

namespace kurvix {

class RecordingCanvas final : public Canvas {
  public:
    const std::vector<std::string>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

    KURVIX_CANVAS_OVERRIDES;

  private:
    std::vector<std::string> calls_;
};

}  // namespace kurvix
