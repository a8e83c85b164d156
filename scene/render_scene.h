#pragma once
// One "Draw" in one entry window on a frame of a given size, as the program performs it,
// without the windows: the zero checks, the window's drawing steps with the root report, and
// optionally one full repaint of the main window afterwards.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/echo_canvas.h"
#include "engine/canvas/raster_canvas.h"
#include "engine/plot/plot.h"
#include "scene/render_options.h"
#include "scene/svg_canvas.h"

namespace kurvix {

// How "Draw" reads one field of its window: its text, the value it is drawn with (the whole
// number for an ellipse's semi-axis; otherwise the decimal conversion, stored as the plot state
// stores it), and whether the text is that number as written.
struct FieldReading {
    std::string text;
    Extended value = 0;
    bool asWritten = true;
    // The value does not fit the plot state's store, or its conversion overflows (drawing it
    // fails either way): `value` is the conversion itself, or 0 where there is none.
    bool beyondStore = false;
};

// What one scene left, for a caller that reads it rather than its printed lines.
struct SceneResult {
    std::optional<std::size_t> refusedField;  // the field's row in the window's table
    std::optional<std::string> error;         // the failure's message, with its full stop
    std::vector<FieldReading> fields;         // the window's fields, in table order
    std::vector<Real48> roots;                // the root report's: none, one (double) or two
    PlotState state;                          // what the draw left in the plot state

    bool Drawn() const { return !refusedField && !error; }
};

class RenderScene final : private PlotFrame,
                          private FieldTexts,
                          private InfoLines,
                          private EntryWindowActions,
                          private BevelSurface {
  public:
    using LineSink = std::function<void(std::string_view)>;

    // Lines (canvas calls with `ops`, "INFO:", "REFUSED", "ERROR", "PAINT") go to `out`. For a
    // PNG the scene draws on a raster of the frame's size; otherwise on `surface` if given
    // (which may be larger than the frame, as a surface kept from scene to scene is). For an SVG
    // it draws on a vector canvas as well.
    RenderScene(const RenderOptions& options, LineSink out, RasterCanvas* surface = nullptr);

    // Runs the scene; arithmetic failures are reported as "ERROR <message>." and end the draw.
    // What it printed, as a result.
    const SceneResult& Run();

    // The raster drawn on, or nullptr when the scene draws on none.
    const RasterCanvas* Raster() const { return raster_; }
    // The vector picture, or nullptr without an SVG file in the options.
    SvgCanvas* Vector() { return vector_.get(); }

  private:
    FrameBounds Bounds() const override;
    std::string Text(EntryWindow window, std::size_t field) const override;
    void Add(std::string_view line) override;
    void RefuseField(std::size_t field) override;
    void BringUpInfo() override {}
    // The frame's outline goes onto the pictures.
    void DrawLoweredBevel(const Rect& frame) override;

    void Repaint();

    RenderOptions options_;
    LineSink out_;
    std::vector<std::string> texts_;  // the chosen window's fields, in table order
    std::unique_ptr<RasterCanvas> picture_;
    RasterCanvas* raster_;
    std::unique_ptr<SvgCanvas> vector_;
    EchoCanvas echo_;  // prints each call with --ops, then draws it on the raster and the SVG
    Plot plot_;
    SceneResult result_;
};

}  // namespace kurvix
