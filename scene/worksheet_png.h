#pragma once
// A worksheet's pixels as an RGB PNG, compressed in bands side by side. A 300 dpi page is some
// five megabytes of rows, and compressing them in one stream took longer than drawing them; the
// bands are independent pieces of one zlib stream, so the file is an ordinary PNG.

#include <cstdint>
#include <functional>
#include <string_view>

namespace kurvix {

// `pixels` are 32-bit words 0x··RRGGBB, `stride` bytes from one row to the next. `bands` at most
// run at once (0: as many as the machine has processors, up to 4).
void WriteRgbPng(const unsigned char* pixels, int width, int height, int stride,
                 const std::function<void(std::string_view)>& sink, int bands = 0);

}  // namespace kurvix
