#pragma once

#include <cstdint>
#include <string>

#include "engine/canvas/raster_canvas.h"

namespace kurvix {

// How the rows are compressed. The defaults were measured as the fastest whole run on the
// example pictures for a file a little smaller than zlib's default level on RGB rows: filter
// "up" turns the many repeated rows into zeros, which level 1 compresses as well as level 6
// does unfiltered, in a third of the time.
struct PngEncoding {
    int level = 1;     // zlib level
    int strategy = 0;  // zlib strategy (0 = Z_DEFAULT_STRATEGY)
    int filter = 2;    // PNG filter type for every row (2 = up)
    bool pack = true;  // fewest bits per palette index (else 8)
};

// Appends the canvas to `bytes` as an indexed PNG file (an RGB one should it hold more than 256
// colours), whose decoded pixels are the canvas's; 0, or the errno value of the failure (ENOMEM,
// or EINVAL for an empty canvas).
int EncodePng(const RasterCanvas& canvas, std::string& bytes, const PngEncoding& encoding = {});

}  // namespace kurvix
