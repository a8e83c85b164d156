#include "engine/plot/plot.h"

namespace kurvix {

void Plot::DrawGrid() {
    const FrameBounds f = frame_.Bounds();
    const Coord left = f.Left, top = f.Top, width = f.Width, height = f.Height;
    const Coord cx = f.CX(), cy = f.CY();

    // The fill spares the rim, so the frame's outline survives a "Draw".
    plotRect_ = {left + 1, top + 1, left + width - 1, top + height - 1};
    canvas_.SetBrushColor(clBtnFace);
    canvas_.FillRect(plotRect_);

    // Axes in the pen as it is (always black here); they run over the rim.
    canvas_.MoveTo(cx, 0);
    canvas_.LineTo(cx, top + height);
    canvas_.MoveTo(0, cy);
    canvas_.LineTo(left + width, cy);

    canvas_.SetPenColor(clGray);
    // Both loops test after drawing: the pair at 40 is drawn even in a tiny frame.
    Coord d = PixelsPerUnit;
    do {
        canvas_.MoveTo(cx - d, top + 1);
        canvas_.LineTo(cx - d, top + height);
        canvas_.MoveTo(cx + d, top + 1);
        canvas_.LineTo(cx + d, top + height);
        d += PixelsPerUnit;
    } while (d <= width / 2);
    d = PixelsPerUnit;
    do {
        canvas_.MoveTo(left, cy - d);
        canvas_.LineTo(left + width - 1, cy - d);
        canvas_.MoveTo(left, cy + d);
        canvas_.LineTo(left + width - 1, cy + d);
        d += PixelsPerUnit;
    } while (d <= height / 2);
    canvas_.SetPenColor(clBlack);
}

}  // namespace kurvix
