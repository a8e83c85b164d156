#pragma once
// The page's program: the plot engine behind the page's panels, as the desktop windows hold it.
// The page hands it the fields' texts and the plot's size in device pixels; what a command
// makes the panels do (a line for the info panel, a field refused, the info panel brought up, a
// failure for the error box) is queued as lines for the page to read after each call.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/raster_canvas.h"
#include "engine/canvas/recording_canvas.h"
#include "engine/canvas/uninitialised_allocator.h"
#include "engine/plot/plot.h"

namespace kurvix::web {

class Session final : private PlotFrame,
                      private FieldTexts,
                      private InfoLines,
                      private EntryWindowActions {
  public:
    Session();

    void SetText(EntryWindow window, std::size_t field, std::string text);
    // The client area has a new size: the frame follows it and everything is painted again.
    void Resize(int width, int height);
    // The main window's paint: the grid and the last figure, then the frame's outline.
    void Paint();
    // "Draw" in an entry panel.
    void PressDraw(EntryWindow window);

    // The frame as RGBA bytes, row by row, for the page's canvas.
    const std::uint8_t* Rgba();
    int Width() const { return raster_.Width(); }
    int Height() const { return raster_.Height(); }

    // What the last calls left for the panels, one line each: "INFO:<line>", "REFUSED <row>",
    // "SHOW-INFO", "ERROR <message>", and "OP <call>" for each call on the canvas while
    // recording; emptied by reading.
    std::string TakeEvents();
    // Records the drawing calls of the paint handler and of "Draw" (not the frame's outline), as
    // kurvix-render --ops prints them: for the page's check.
    void SetRecording(bool on) { recording_ = on; }

  private:
    FrameBounds Bounds() const override;
    std::string Text(EntryWindow window, std::size_t field) const override;
    void Add(std::string_view line) override;
    void RefuseField(std::size_t field) override;
    void BringUpInfo() override;

    // Runs a handler; a failure ends it where it happened and goes to the error box.
    template <class Handler>
    void Guarded(const Handler& handler);

    // Draws on the raster, and records each call while recording.
    class Echo final : public Canvas {
      public:
        explicit Echo(Session& session) : session_(session) {}
        void SetBrushColor(Color color) override;
        void FillRect(const Rect& rect) override;
        void SetPenColor(Color color) override;
        void MoveTo(Coord x, Coord y) override;
        void LineTo(Coord x, Coord y) override;
        void Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4,
                 Coord y4) override;

      private:
        template <class Call>
        void Forward(const Call& call);
        Session& session_;
    };

    std::array<std::vector<std::string>, std::size_t(EntryWindow::Ellipse) + 1> texts_;
    RasterCanvas raster_;
    RecordingCanvas recorder_;
    bool recording_ = false;
    Echo echo_;
    Plot plot_;
    std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>> rgba_;
    std::string events_;
};

}  // namespace kurvix::web
