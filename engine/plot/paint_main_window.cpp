/*
 * Sequences one repaint and turns the frame's origin and size into edges: Left 8, Width 393 gives
 * right 401.
 */
#include "engine/plot/paint_main_window.h"

namespace kurvix {

void PaintMainWindow(const std::function<void()>& paintHandler, const PlotFrame& frame,
                     BevelSurface& outline) {
    paintHandler();
    const FrameBounds f = frame.Bounds();
    outline.DrawLoweredBevel({f.Left, f.Top, Coord{f.Left} + f.Width, Coord{f.Top} + f.Height});
}

}  // namespace kurvix
