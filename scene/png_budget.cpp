#include "scene/png_budget.h"

#include <png.h>

#include <algorithm>

namespace kurvix {

std::int64_t MaxPictureSide() {
    return std::min<std::int64_t>({PNG_USER_WIDTH_MAX, PNG_USER_HEIGHT_MAX, PNG_UINT_31_MAX});
}

std::int64_t PngRunBytes(std::int64_t width, std::int64_t height) {
    // 4 bytes a pixel for the frame; a row of 4-byte pixels for the waiting fill; one index row
    // of ours and libpng's own row; five bytes a row for the fill's bookkeeping. The compressed
    // file, held until it is written, is well under 1 % of this for these pictures (measured:
    // within 0.5 % of a run's peak beyond the program's own 1.4 MiB).
    return 4 * width * height + 4 * width + 2 * (width + 1) + 5 * height;
}

}  // namespace kurvix
