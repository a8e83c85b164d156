/*
 * Binds the plot to its ports and replays the last figure on a repaint; the four referenced
 * objects must outlive it.
 */
#include "engine/plot/plot.h"

namespace kurvix {

Plot::Plot(Canvas& canvas, const PlotFrame& frame, const FieldTexts& fields, InfoLines& info)
    : canvas_(canvas), frame_(frame), fields_(fields), info_(info) {}

void Plot::FormPaint() {
    DrawGrid();
    if (figureKind_ == fkNone) return;
    if (figureKind_ == fkEllipse) {
        DrawEllipse();
        return;
    }
    DrawCurve(figureKind_, true);
}

}  // namespace kurvix
