#pragma once
// One line of a worksheet as an exercise: each of its figures drawn as "Draw" draws it, in a
// program state of its own, and the points it asks for marked on them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/render_options.h"
#include "worksheet/draw.h"
#include "worksheet/geometry.h"

namespace kurvix {

struct ExerciseScene {
    bool drawn = false;  // every figure drawn, without a refused field or a failure
    WorksheetExercise exercise;
    PlaneBox plane;  // the part of the plane it shows
    // Fields read leniently: "field edit2 '1/2' is not a number as written; it was read as 1".
    std::vector<std::string> misread;
    // Marks that do not apply, one line each.
    std::vector<std::string> notes;
};

// Runs the figures of `options`, printing their lines to `out` in order.
ExerciseScene RunExerciseScene(const RenderOptions& options,
                               const std::function<void(std::string_view)>& out);

}  // namespace kurvix
