/*
 * Carries a "Draw" press from the field texts to the picture. Windows with guarded fields check
 * them first; then the grid wipes the frame and the figure is drawn over it. The kind recorded in
 * figureKind_ is what later repaints go by.
 */
#include "engine/plot/plot.h"

namespace kurvix {
namespace {

// A row beyond the given texts reads as empty text instead of running off the span.
std::string_view TextOf(std::span<const std::string> texts, std::size_t row) {
    return row < texts.size() ? std::string_view(texts[row]) : std::string_view();
}

}  // namespace

bool Plot::ZeroChecksPass(EntryWindow window, std::span<const std::string> texts,
                          EntryWindowActions& actions) {
    const auto fields = FieldsOf(window);
    for (std::size_t row = 0; row < fields.size(); ++row) {
        if (!fields[row].guarded || PassesZeroCheck(TextOf(texts, row))) continue;
        actions.RefuseField(row);
        return false;
    }
    return true;
}

void Plot::PressDraw(EntryWindow window, std::span<const std::string> texts,
                     EntryWindowActions& actions) {
    const FigureRow& figure = FigureOf(window);
    // Each window keeps its own order of steps; a refusal ends the handler.
    switch (window) {
        case EntryWindow::Parabel:
            actions.BringUpInfo();
            // Recorded before the grid here, so a repaint goes by the new kind even if a later
            // step throws.
            figureKind_ = figure.kind;
            DrawGrid();
            DrawFreshCurve(figure, texts);
            break;
        case EntryWindow::FracParabel:
            // A refusal returns before any change: the picture, the info window and figureKind_
            // stay as they were.
            if (!ZeroChecksPass(window, texts, actions)) return;
            actions.BringUpInfo();
            DrawGrid();
            figureKind_ = figure.kind;
            DrawFreshCurve(figure, texts);
            break;
        case EntryWindow::Line:
            figureKind_ = figure.kind;
            DrawGrid();
            DrawFreshCurve(figure, texts);
            break;
        case EntryWindow::FracLine:
            if (!ZeroChecksPass(window, texts, actions)) return;
            DrawGrid();
            figureKind_ = figure.kind;
            DrawFreshCurve(figure, texts);
            break;
        case EntryWindow::Ellipse:
            if (!ZeroChecksPass(window, texts, actions)) return;
            DrawGrid();
            // Works from the texts passed in, while a repaint reads fields_; "2" and "1" give
            // semi-axes of 80 and 40 pixels.
            DrawEllipseOf(TextOf(texts, 0), TextOf(texts, 1));
            figureKind_ = figure.kind;
            break;
    }
}

}  // namespace kurvix
