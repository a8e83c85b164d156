#pragma once
// The figures, in one table: each one's name on kurvix-render's command line, its entry window
// with the fields in reading order, its figure kind, how the engine draws it and how a worksheet
// draws and captions it. Every layer reads a figure from its row here; what a row cannot say
// (the drawing step, the window's layout) sits behind a switch over these enums that has no
// default, so that the compiler names each place a new figure must go (docs/layout.md).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "engine/plot/plot_state.h"

namespace kurvix {

// The five coefficient entry windows, in the order of the table's rows.
enum class EntryWindow { Parabel, FracParabel, Line, FracLine, Ellipse };

// How a figure is drawn from its fields: as the curve y = ax² + bx + c traced sample by sample
// (DrawCurve; on paper, as pieces of parabola), or as the outline of the axis-parallel ellipse
// of two semi-axes (DrawEllipse; on paper, as pieces of cubic). The engine and the worksheet draw
// by it, and the worksheet sets the equation by it.
enum class FigureDrawing { Curve, Ellipse };

// One edit box of an entry window.
struct EntryField {
    std::string_view name;         // the control's name, e.g. "edit2"
    std::string_view initialText;  // its text when the program starts
    // Where a fresh draw stores the field's value; none for the ellipse's semi-axes, which every
    // paint reads afresh.
    Real48 PlotState::*slot;
    bool guarded;  // "Draw" refuses it when it converts to integer 0
    std::string_view accessibleName;
};

struct FigureRow {
    std::string_view name;  // kurvix-render's --figure
    EntryWindow window;
    FigureKind kind;
    // The window's fields in the order its figure reads them: the order in which "Draw" checks
    // and stores them. A field is named by its row here.
    std::span<const EntryField> fields;
    FigureDrawing drawing;
    // The curve's highest power of x: 2 for y = ax² + bx + c, 1 for y = ax + b; 0 for the
    // ellipse. The worksheet's caption writes the terms up to it.
    int degree;
    // Each coefficient a numerator over a denominator: the numerators first, then the
    // denominators, in the fields' order.
    bool fractions;
    bool reportsRoots;            // a fresh draw reports the roots in the info window
    std::string_view fieldsHelp;  // what its fields are, in their order, for --help
};

namespace figure_fields {

// A line's slope is stored where a parabola keeps b, its constant where it keeps c.
inline constexpr std::array kParabel{
    EntryField{"Edit1", "1", &PlotState::CoefA, false, "a, the coefficient of x²"},
    EntryField{"edit2", "0", &PlotState::CoefB, false, "b, the coefficient of x"},
    EntryField{"edit3", "0", &PlotState::CoefC, false, "c, the constant term"},
};

inline constexpr std::array kFracParabel{
    EntryField{"Edit1", "1", &PlotState::CoefA, false, "numerator of a, the coefficient of x²"},
    EntryField{"edit2", "0", &PlotState::CoefB, false, "numerator of b, the coefficient of x"},
    EntryField{"edit3", "0", &PlotState::CoefC, false, "numerator of c, the constant term"},
    EntryField{"Edit4", "1", &PlotState::DenA, true, "denominator of a, the coefficient of x²"},
    EntryField{"Edit5", "1", &PlotState::DenB, true, "denominator of b, the coefficient of x"},
    EntryField{"Edit6", "1", &PlotState::DenC, true, "denominator of c, the constant term"},
};

inline constexpr std::array kLine{
    EntryField{"Edit1", "1", &PlotState::CoefB, false, "a, the slope"},
    EntryField{"edit2", "0", &PlotState::CoefC, false, "b, the constant term"},
};

inline constexpr std::array kFracLine{
    EntryField{"Edit1", "1", &PlotState::CoefB, false, "numerator of a, the slope"},
    EntryField{"edit2", "0", &PlotState::CoefC, false, "numerator of b, the constant term"},
    EntryField{"Edit3", "1", &PlotState::DenB, true, "denominator of a, the slope"},
    EntryField{"Edit4", "1", &PlotState::DenC, true, "denominator of b, the constant term"},
};

inline constexpr std::array kEllipse{
    EntryField{"Edit1", "1", nullptr, true, "a, the semi-axis along x"},
    EntryField{"Edit2", "1", nullptr, true, "b, the semi-axis along y"},
};

}  // namespace figure_fields

// One row a figure, in the order of EntryWindow; --help lists them in this order.
inline constexpr std::array kFigures{
    FigureRow{"parabola", EntryWindow::Parabel, fkParabola, figure_fields::kParabel,
              FigureDrawing::Curve, 2, false, true, "a, b, c of y = ax² + bx + c"},
    FigureRow{"fracparabola", EntryWindow::FracParabel, fkFracParabola, figure_fields::kFracParabel,
              FigureDrawing::Curve, 2, true, true,
              "a, b, c of y = ax² + bx + c as numerators, then denominators"},
    FigureRow{"line", EntryWindow::Line, fkLine, figure_fields::kLine, FigureDrawing::Curve, 1,
              false, false, "a, b of y = ax + b"},
    FigureRow{"fracline", EntryWindow::FracLine, fkFracLine, figure_fields::kFracLine,
              FigureDrawing::Curve, 1, true, false,
              "a, b of y = ax + b as numerators, then denominators"},
    FigureRow{"ellipse", EntryWindow::Ellipse, fkEllipse, figure_fields::kEllipse,
              FigureDrawing::Ellipse, 0, false, false, "a, b of x²/a² + y²/b² = 1, whole numbers"},
};

static_assert(
    [] {
        for (std::size_t row = 0; row < kFigures.size(); ++row)
            if (kFigures[row].window != EntryWindow(row)) return false;
        return true;
    }(),
    "kFigures holds one row a window, in the order of EntryWindow");

constexpr const FigureRow& FigureOf(EntryWindow window) {
    return kFigures[static_cast<std::size_t>(window)];
}

// The row of a figure kind; none for fkNone.
const FigureRow* FigureOf(FigureKind kind);

constexpr std::span<const EntryField> FieldsOf(EntryWindow window) {
    return FigureOf(window).fields;
}

// Accepted when the integer conversion of `text` is not 0 (whatever follows the number).
bool PassesZeroCheck(std::string_view text);

}  // namespace kurvix
