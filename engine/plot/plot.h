#pragma once
// The plot engine: the plot state and the procedures that draw into the plot frame.

#include "engine/canvas/canvas.h"
#include "engine/plot/plot_ports.h"
#include "engine/plot/plot_state.h"

namespace kurvix {

class Plot {
  public:
    Plot(Canvas& canvas, const PlotFrame& frame, const FieldTexts& fields, InfoLines& info);

    // Clears the frame and draws the axes and the 40-pixel grid; leaves the pen black.
    void DrawGrid();
    // Kind 1..4. A fresh draw reads the fields, stores and scales the coefficients, traces the
    // curve and, for parabolas, reports the roots. A repaint traces the stored curve only.
    void DrawCurve(std::int32_t Kind, bool Repaint);
    // The ellipse of the ellipse window's current texts, around the centre.
    void DrawEllipse();

    // The main window's paint handler: the grid and the last figure again.
    void FormPaint();

    // "Draw" in an entry window: its zero checks, then its steps in its own order.
    void PressDraw(EntryWindow window, EntryWindowActions& actions);

    FigureKind Figure() const { return figureKind_; }
    const PlotState& State() const { return state_; }
    const Rect& LastPlotRect() const { return plotRect_; }
    // How many roots the root report of the last fresh parabola gave: 0 (none, or no report),
    // 1 for a double root, 2.
    int ReportedRoots() const { return reportedRoots_; }

  private:
    void ReadCoefficients(std::int32_t kind);
    void ScaleCoefficients();
    void TraceCurve(bool repaint);
    void ReportRoots();
    // The guarded fields of the window in table order; the first refused one turns red, and
    // the fields after it are not looked at.
    bool ZeroChecksPass(EntryWindow window, EntryWindowActions& actions) const;

    Canvas& canvas_;
    const PlotFrame& frame_;
    const FieldTexts& fields_;
    InfoLines& info_;

    FigureKind figureKind_ = fkNone;
    PlotState state_{};
    Rect plotRect_{};
    // Set once a fresh draw has scaled its coefficients; cleared when a fresh draw starts. A
    // repaint traces the store only when it holds a complete scaled curve.
    bool storeTraceable_ = false;
    int reportedRoots_ = 0;
};

}  // namespace kurvix
