#include "tools/exercise_scene.h"

#include <cstdio>

#include "engine/arithmetic/conversions.h"
#include "engine/arithmetic/real48.h"
#include "scene/render_scene.h"
#include "worksheet/figure.h"
#include "worksheet/marks.h"

namespace kurvix {
namespace {

// The fields of one figure that the conversion does not read whole, with what they became.
void Misread(const RenderOptions& figure, std::vector<std::string>& misread) {
    const auto fields = FieldsOf(figure.window);
    for (std::size_t i = 0; i < figure.fields.size() && i < fields.size(); ++i) {
        const std::string& text = figure.fields[i];
        double value = 0;
        // Each figure reads its fields as it draws them: the ellipse as whole numbers.
        switch (FigureOf(figure.window).drawing) {
            case FigureDrawing::Ellipse: {
                const ValIntegerResult read = ValInteger(text);
                if (read.ErrorPos == 0) continue;
                value = read.Value;
                break;
            }
            case FigureDrawing::Curve: {
                const ValRealResult read = ValReal(text);
                if (read.ErrorPos == 0) continue;
                Real48 stored;
                StoreReal48(read.Value, stored);
                value = Real48Value(stored);
                break;
            }
        }
        char shown[40];
        std::snprintf(shown, sizeof shown, "%.12g", value);
        misread.push_back("field " + std::string(fields[i].name) + " '" + text +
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
        std::vector<std::string> info;
        bool drawn = true;
        RenderScene scene(figure, [&](std::string_view text) {
            if (text.starts_with("INFO:")) info.emplace_back(text.substr(5));
            if (text.starts_with("REFUSED ") || text.starts_with("ERROR ")) drawn = false;
            out(text);
        });
        scene.Run();
        Misread(figure, result.misread);
        if (!drawn) {
            result.drawn = false;
            continue;
        }
        result.exercise.figures.push_back(
            MakeWorksheetFigure(figure.window, scene.Texts(), scene.State(), info));
    }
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
