#pragma once
// What a PNG of the exact frame may cost: the largest side libpng writes, and the memory a run
// with a PNG takes at its peak. The options refuse a frame past either before anything is drawn;
// a batch shares the memory budget between the scenes it draws at once.

#include <cstdint>

namespace kurvix {

// The widest and highest picture libpng writes without raising its user limits. The SVG keeps
// to the same sizes, which bounds the number of grid lines it holds.
std::int64_t MaxPictureSide();

// The memory a run with a PNG takes at its peak beyond the program itself, for a frame of this
// size: the frame's pixels and the rows the drawing and the encoder keep.
std::int64_t PngRunBytes(std::int64_t width, std::int64_t height);
// The most PngRunBytes may be.
constexpr std::int64_t kMaxPngRunBytes = std::int64_t{512} << 20;

}  // namespace kurvix
