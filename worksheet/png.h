#pragma once
// A worksheet as an RGB PNG, drawn and compressed in strips of rows. A 300 dpi page is several
// megabytes of pixels: taking that much fresh memory from the system cost as much as drawing
// it, and compressing it in one stream took longer still. So a few strip buffers are drawn in
// turn and reused, and each strip is compressed, on a thread of its own, as an independent
// piece of the one zlib stream, which keeps the file an ordinary PNG.

#include <functional>
#include <string_view>

namespace kurvix {

// Draws rows [first, first + rows) into `pixels`: 32-bit words 0x··RRGGBB, `stride` bytes from
// one row to the next.
using StripPainter = std::function<void(int first, int rows, unsigned char* pixels, int stride)>;

// How the PNG is written beyond its pixels: the resolution it carries (a pHYs chunk, so that
// other programs insert it at its size on paper; 0: none), and whether it keeps the painted
// pixels' alpha (then `paint` paints premultiplied 0xAARRGGBB words).
struct PngForm {
    int dotsPerInch = 0;
    bool alpha = false;
};

// `paint` is called on the calling thread, for the strips in order.
void WriteRgbPng(int width, int height, const StripPainter& paint,
                 const std::function<void(std::string_view)>& sink, PngForm form = {});

}  // namespace kurvix
