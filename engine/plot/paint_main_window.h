#pragma once
// "Paint the main window", as every repaint does it, for the window and for the headless scenes
// alike: the paint handler runs, then the plot frame paints its lowered outline on its rim, over
// whatever the handler left there.

#include <functional>

#include "engine/canvas/bevel_outline.h"
#include "engine/plot/plot_ports.h"

namespace kurvix {

// `paintHandler` draws the grid and the last figure; `outline` shows the frame's outline at the
// bounds `frame` has after the handler.
void PaintMainWindow(const std::function<void()>& paintHandler, const PlotFrame& frame,
                     BevelSurface& outline);

}  // namespace kurvix
