/*
 * Reads a PNG in two ways: libpng's simplified interface expands the picture to 8-bit RGB, packed
 * here into opaque pixels, and a second plain read takes depth and colour type from the raw
 * header, which the conversion hides.
 */
#include "tests/support/png_pixels.h"

#include <png.h>

#include <cstdio>

namespace kurvix::test {

PngPixels ReadPngPixels(const std::string& path) {
    PngPixels out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        out.width = image.width;
        out.height = image.height;
        out.pixels.reserve(rgb.size() / 3);
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            out.pixels.push_back(0xFF000000u | std::uint32_t(rgb[i]) << 16 |
                                 std::uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    }
    png_image_free(&image);

    // The header's colour type and depth, from the IHDR chunk at byte 16.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        // 8 signature bytes, 4 of length, 4 of type, then width and height in 16 to 23: the depth
        // is byte 24.
        unsigned char header[26];
        if (std::fread(header, 1, sizeof header, f) == sizeof header) {
            out.bitDepth = header[24];
            out.colourType = header[25];
        }
        std::fclose(f);
    }
    return out;
}

}  // namespace kurvix::test
