// The worksheet's PNG writer: whatever the strips, the file decodes to the pixels painted.

#include "worksheet/png.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/support/png_pixels.h"

namespace kurvix {
namespace {

std::uint32_t Pattern(int x, int y) {
    // Runs, repeated rows and noise, as a worksheet has them.
    if (y % 7 == 0) return 0xFFFFFF;
    return std::uint32_t((x * 2654435761u) ^ (y * 40503u)) & (x % 5 ? 0xFFFFFF : 0x00FF00);
}

TEST(WorksheetPng, DecodesToThePaintedPixelsAtEverySize) {
    const std::string path =
        ::testing::TempDir() + "worksheet_png_test_" + std::to_string(getpid()) + ".png";
    // One row, one strip exactly, one row past a strip, several strips, a column.
    for (const auto& size : {std::pair{5, 1}, {33, 64}, {17, 65}, {301, 1000}, {1, 130}}) {
        const int width = size.first, height = size.second;
        std::string file;
        WriteRgbPng(
            width, height,
            [&](int first, int rows, unsigned char* pixels, int stride) {
                for (int y = 0; y < rows; ++y)
                    for (int x = 0; x < width; ++x)
                        reinterpret_cast<std::uint32_t*>(pixels + y * stride)[x] =
                            Pattern(x, first + y);
            },
            [&](std::string_view bytes) { file.append(bytes); });
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
        const test::PngPixels png = test::ReadPngPixels(path);
        ASSERT_EQ(png.width, std::uint32_t(width));
        ASSERT_EQ(png.height, std::uint32_t(height));
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) wrong += png.At(x, y) != (0xFF000000u | Pattern(x, y));
        EXPECT_EQ(wrong, 0) << width << "x" << height;
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace kurvix
