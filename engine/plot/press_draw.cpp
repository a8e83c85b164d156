#include "engine/plot/plot.h"

namespace kurvix {

void Plot::PressDraw(EntryWindow window, EntryWindowActions& actions) {
    // A refused field turns red and ends the handler; the fields after it are not looked at.
    const auto accepted = [&](std::string_view field) {
        if (PassesZeroCheck(fields_.Text(window, field))) return true;
        actions.RefuseField(field);
        return false;
    };

    // Each window keeps its own order of steps.
    switch (window) {
        case EntryWindow::Parabel:
            actions.BringUpInfo();
            figureKind_ = fkParabola;
            DrawGrid();
            DrawCurve(fkParabola, false);
            break;
        case EntryWindow::FracParabel:
            if (!accepted("Edit4") || !accepted("Edit5") || !accepted("Edit6")) return;
            actions.BringUpInfo();
            DrawGrid();
            figureKind_ = fkFracParabola;
            DrawCurve(fkFracParabola, false);
            break;
        case EntryWindow::Line:
            figureKind_ = fkLine;
            DrawGrid();
            DrawCurve(fkLine, false);
            break;
        case EntryWindow::FracLine:
            if (!accepted("Edit3") || !accepted("Edit4")) return;
            DrawGrid();
            figureKind_ = fkFracLine;
            DrawCurve(fkFracLine, false);
            break;
        case EntryWindow::Ellipse:
            if (!accepted("Edit1") || !accepted("Edit2")) return;
            DrawGrid();
            DrawEllipse();
            figureKind_ = fkEllipse;
            break;
    }
}

}  // namespace kurvix
