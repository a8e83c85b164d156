/*
 * Carries out "Draw": windows with guarded fields are checked before anything changes, then the
 * grid clears the frame and the figure goes over it. FormPaint later replays figureKind_, so the
 * point where it is set decides what a repaint shows if a step throws.
 */
#include "engine/plot/plot.h"

namespace kurvix {

bool Plot::ZeroChecksPass(EntryWindow window, EntryWindowActions& actions) const {
    const auto fields = FieldsOf(window);
    for (std::size_t row = 0; row < fields.size(); ++row) {
        // An unguarded row passes without its text being read.
        if (!fields[row].guarded || PassesZeroCheck(fields_.Text(window, row))) continue;
        actions.RefuseField(row);
        return false;
    }
    return true;
}

void Plot::PressDraw(EntryWindow window, EntryWindowActions& actions) {
    // Each window keeps its own order of steps; a refusal ends the handler.
    switch (window) {
        case EntryWindow::Parabel:
            actions.BringUpInfo();
            figureKind_ = fkParabola;
            DrawGrid();
            DrawCurve(fkParabola, false);
            break;
        case EntryWindow::FracParabel:
            if (!ZeroChecksPass(window, actions)) return;
            actions.BringUpInfo();
            DrawGrid();
            // Set before the curve: if DrawCurve throws, repaints still use this kind, and
            // storeTraceable_ decides whether they trace anything.
            figureKind_ = fkFracParabola;
            DrawCurve(fkFracParabola, false);
            break;
        case EntryWindow::Line:
            figureKind_ = fkLine;
            DrawGrid();
            DrawCurve(fkLine, false);
            break;
        case EntryWindow::FracLine:
            if (!ZeroChecksPass(window, actions)) return;
            DrawGrid();
            figureKind_ = fkFracLine;
            DrawCurve(fkFracLine, false);
            break;
        case EntryWindow::Ellipse:
            if (!ZeroChecksPass(window, actions)) return;
            DrawGrid();
            DrawEllipse();
            figureKind_ = fkEllipse;
            break;
    }
}

}  // namespace kurvix
