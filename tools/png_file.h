#pragma once

#include <string>

#include "engine/canvas/raster_canvas.h"

namespace kurvix {

// Writes the canvas as an 8-bit RGB PNG; false (with `error` set) when the file can't be written.
bool WritePng(const RasterCanvas& canvas, const std::string& path, std::string& error);

}  // namespace kurvix
