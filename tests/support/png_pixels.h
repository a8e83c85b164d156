#pragma once
// What a PNG file decodes to, for the tests that compare a written picture with a canvas.

#include <cstdint>
#include <string>
#include <vector>

namespace kurvix::test {

struct PngPixels {
    std::uint32_t width = 0, height = 0;  // both 0 when the file does not decode
    int colourType = -1, bitDepth = 0;    // as the file's header states them
    std::vector<std::uint32_t> pixels;    // 0xFFRRGGBB, row by row, as a canvas holds them

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

PngPixels ReadPngPixels(const std::string& path);

}  // namespace kurvix::test
