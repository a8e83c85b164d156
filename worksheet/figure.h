#pragma once
// What a worksheet shows of one "Draw": the figure with the values the entry window's texts
// convert to, the roots as the info window reported them, and the equation as it was typed.

#include <string>
#include <vector>

#include "engine/plot/entry_windows.h"
#include "scene/render_scene.h"

namespace kurvix {

// One part of a formula, in markup (<i>…</i> for italics, XML's escapes): running text, or a
// fraction set as a fraction.
struct FormulaPart {
    std::string text;  // the running text; empty for a fraction
    std::string numerator, denominator;

    bool IsFraction() const { return !numerator.empty(); }
};

struct WorksheetFigure {
    bool ellipse = false;
    bool line = false;           // a line's window: no x² term, whatever its coefficients
    double a = 0, b = 0, c = 0;  // y = a·x² + b·x + c for the curves
    double rx = 0, ry = 0;       // the semi-axes of the ellipse
    std::vector<double> roots;   // as the root report gave them
    std::vector<FormulaPart> caption;
};

// The caption as plain text, a fraction as numerator/denominator: "y = ½x² − 3" reads
// "y = 1/2x² − 3".
std::string CaptionText(const WorksheetFigure& figure);

// The exact value of a Real48, which a double always holds.
double Real48Value(const Real48& value);
// An extended value as the nearest double.
double ExtendedValue(Extended value);

// The figure of a "Draw" in `window` that ran without a refusal or a failure, from its result:
// the fields as it read them, the roots as it reported them.
WorksheetFigure MakeWorksheetFigure(EntryWindow window, const SceneResult& scene);

}  // namespace kurvix
