#pragma once

#include <cstdint>

#include "engine/canvas/raster_canvas.h"
#include "tools/output_file.h"

namespace kurvix {

// How the rows are compressed. The defaults were chosen by measuring the example pictures:
// see the README's kurvix-render section.
struct PngEncoding {
    int level = 1;     // zlib level
    int strategy = 3;  // zlib strategy (3 = Z_RLE)
    int filter = 0;    // PNG filter type for every row (0 = none)
    bool pack = true;  // fewest bits per palette index (else 8)
};

// The largest width and height libpng writes; larger frames are refused before drawing.
std::int64_t MaxPngSide();

// Writes the canvas to `file` as an indexed PNG (an RGB one should it hold more than 256
// colours); the decoded pixels are the canvas's. Write failures are recorded in `file`, whose
// Commit reports them.
void WritePng(const RasterCanvas& canvas, OutputFile& file, const PngEncoding& encoding = {});

}  // namespace kurvix
