/*
 * Runs the figures of one worksheet line and gathers what the page needs. The line's options
 * become one set per figure, each drawn by a scene made for it alone; what a scene yields turns
 * into a worksheet figure, and leniently read fields are noted beside it. A figure that fails does
 * not stop the later ones, but the plane and the marks are worked out only when all were drawn.
 */
#include "tools/exercise_scene.h"

#include <cstdio>

#include "scene/render_scene.h"
#include "worksheet/figure.h"
#include "worksheet/marks.h"

namespace kurvix {
namespace {

// The fields of one figure that "Draw" did not read whole, with what they became.
void Misread(const RenderOptions& figure, const SceneResult& scene,
             std::vector<std::string>& misread) {
    const auto fields = FieldsOf(figure.window);
    // The given text, its reading and the field's name are matched by position, so the three lists
    // must keep one order.
    for (std::size_t i = 0; i < figure.fields.size() && i < scene.fields.size(); ++i) {
        const FieldReading& field = scene.fields[i];
        if (field.asWritten) continue;
        char shown[40];
        std::snprintf(shown, sizeof shown, "%.12g", ExtendedValue(field.value));
        misread.push_back("field " + std::string(fields[i].name) + " '" + field.text +
                          "' is not a number as written; it was read as " + shown);
    }
}

}  // namespace

ExerciseScene RunExerciseScene(const RenderOptions& options,
                               const std::function<void(std::string_view)>& out) {
    ExerciseScene result;
    std::vector<RenderOptions> figures{options};
    for (const FigureGroup& group : options.moreFigures) {
        RenderOptions more = options;
        more.window = group.window;
        more.fields = group.fields;
        figures.push_back(std::move(more));
    }
    result.drawn = true;
    for (RenderOptions& figure : figures) {
        // The scene itself draws no picture: only its lines and its plot state are wanted.
        figure.pngPath.reset();
        figure.svgPath.reset();
        figure.pdfPath.reset();
        figure.moreFigures.clear();
        RenderScene scene(figure, out);
        const SceneResult& drawn = scene.Run();
        Misread(figure, drawn, result.misread);
        if (!drawn.Drawn()) {
            // Going on lets the remaining figures still run and report their misread fields.
            result.drawn = false;
            continue;
        }
        result.exercise.figures.push_back(MakeWorksheetFigure(figure.window, drawn));
    }
    // exercise.figures may hold some of the figures here, with plane at its default and notes
    // empty, so callers test drawn first.
    if (!result.drawn) return result;
    if (options.range)
        result.plane = {double(options.range->x0), double(options.range->x1),
                        double(options.range->y0), double(options.range->y1)};
    else
        result.plane = FramePlane(options.width, options.height);
    result.exercise.points =
        MarkPoints(result.exercise.figures, options.marks, options.decimals, result.notes);
    return result;
}

}  // namespace kurvix
