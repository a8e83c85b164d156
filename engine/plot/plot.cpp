/*
 * Repaints the plot: the grid first, because its fill wipes the frame, then the figure held in
 * figureKind_.
 */
#include "engine/plot/plot.h"

namespace kurvix {

// Only references are kept, so all four objects must outlive the Plot.
Plot::Plot(Canvas& canvas, const PlotFrame& frame, const FieldTexts& fields, InfoLines& info)
    : canvas_(canvas), frame_(frame), fields_(fields), info_(info) {}

void Plot::FormPaint() {
    DrawGrid();
    const FigureRow* figure = FigureOf(figureKind_);
    if (!figure) return;  // fkNone: nothing drawn yet
    switch (figure->drawing) {
        case FigureDrawing::Curve:
            DrawCurve(figureKind_, true);
            return;
        case FigureDrawing::Ellipse:
            DrawEllipse();
            return;
    }
}

}  // namespace kurvix
