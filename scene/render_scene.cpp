#include "scene/render_scene.h"

#include <utility>

#include "engine/arithmetic/conversions.h"
#include "engine/plot/paint_main_window.h"

namespace kurvix {
namespace {

// A field as the window's drawing reads it (see ReadCoefficients and DrawEllipse).
FieldReading Read(EntryWindow window, const std::string& text) {
    FieldReading reading{text};
    if (window == EntryWindow::Ellipse) {
        const ValIntegerResult read = ValInteger(text);
        reading.value = read.Value;
        reading.asWritten = read.ErrorPos == 0;
        return reading;
    }
    // The conversion itself may overflow on a long enough run of digits, as "Draw" then does.
    try {
        const ValRealResult read = ValReal(text);
        reading.value = read.Value;
        reading.asWritten = read.ErrorPos == 0;
        Real48 stored;
        StoreReal48(read.Value, stored);
        reading.value = LoadReal48(stored);
    } catch (const Exception&) {
        reading.beyondStore = true;
    }
    return reading;
}

}  // namespace

RenderScene::RenderScene(const RenderOptions& options, LineSink out, RasterCanvas* surface)
    : options_(options),
      out_(std::move(out)),
      picture_(options.pngPath ? std::make_unique<RasterCanvas>(options.width, options.height)
                               : nullptr),
      raster_(picture_ ? picture_.get() : surface),
      vector_(options.svgPath ? std::make_unique<SvgCanvas>(options.width, options.height)
                              : nullptr),
      echo_([this](std::string_view line) { out_(line); }, {raster_, vector_.get()}),
      plot_(echo_, *this, *this, *this) {
    const auto fields = FieldsOf(options_.window);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        texts_.push_back(i < options_.fields.size() ? options_.fields[i]
                                                    : std::string(fields[i].initialText));
    }
}

const SceneResult& RenderScene::Run() {
    result_ = {};
    for (const std::string& text : texts_) result_.fields.push_back(Read(options_.window, text));
    // The picture starts as the program's first paint leaves it; that paint is not part of
    // what the scene prints.
    if (options_.pngPath || options_.svgPath) Repaint();
    echo_.SetPrinting(options_.ops);

    try {
        plot_.PressDraw(options_.window, texts_, *this);
    } catch (const Exception& failure) {
        result_.error = failure.Message() + ".";
        out_("ERROR " + *result_.error);
    }
    result_.state = plot_.State();
    if (!result_.error && plot_.ReportedRoots() > 0) result_.roots.push_back(result_.state.Root1);
    if (!result_.error && plot_.ReportedRoots() > 1) result_.roots.push_back(result_.state.Root2);
    if (options_.repaint) {
        out_("PAINT");
        Repaint();
    }
    return result_;
}

void RenderScene::Repaint() {
    PaintMainWindow([this] { plot_.FormPaint(); }, *this, *this);
}

void RenderScene::DrawLoweredBevel(const Rect& frame) {
    // The outline is the frame control's, not a call of the paint handler: it is not printed.
    if (raster_) raster_->DrawLoweredBevel(frame);
    if (vector_) vector_->DrawLoweredBevel(frame);
}

FrameBounds RenderScene::Bounds() const {
    return {0, 0, options_.width, options_.height};
}

std::string RenderScene::Text(EntryWindow window, std::size_t field) const {
    if (window != options_.window || field >= texts_.size()) return {};
    return texts_[field];
}

void RenderScene::Add(std::string_view line) {
    out_("INFO:" + std::string(line));
}

void RenderScene::RefuseField(std::size_t field) {
    result_.refusedField = field;
    out_("REFUSED " + std::string(FieldsOf(options_.window)[field].name));
}

}  // namespace kurvix
