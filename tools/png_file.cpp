#include "tools/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace kurvix {
namespace {

// The file is put together in memory (it is small: a few kilobytes for the usual frames) and
// written in one go, so that its size is known when it is written.
void WriteData(png_structp png, png_bytep data, png_size_t length) {
    bool stored = true;
    try {
        static_cast<std::string*>(png_get_io_ptr(png))
            ->append(reinterpret_cast<char*>(data), length);
    } catch (const std::bad_alloc&) {
        stored = false;  // libpng is C: its error path, not an exception, must leave it
    }
    if (!stored) png_error(png, "out of memory");
}

void FlushData(png_structp) {}

// libpng's own handlers print to standard error; the file's Commit reports instead.
[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// The end of the run of pixels equal to pixels[from], at most `end`. The pictures are mostly long
// runs; whole blocks are compared at once.
std::size_t RunEnd(const std::uint32_t* pixels, std::size_t from, std::size_t end) {
    const std::uint32_t colour = pixels[from];
    std::size_t i = from + 1;
    constexpr std::size_t kBlock = 16;
    while (i + kBlock <= end) {
        std::uint32_t differs = 0;
        for (std::size_t k = 0; k < kBlock; ++k) differs |= pixels[i + k] ^ colour;
        if (differs) break;
        i += kBlock;
    }
    while (i < end && pixels[i] == colour) ++i;
    return i;
}

bool SameAsRowAbove(const std::uint32_t* pixels, std::size_t width, std::size_t y) {
    const std::uint32_t* const row = pixels + y * width;
    return std::memcmp(row, row - width, width * sizeof *row) == 0;
}

// The picture's colours in order of first appearance, at most 256 of them.
struct Palette {
    std::vector<std::uint32_t> colours;
    bool full = false;  // more than 256 colours

    Palette(const std::uint32_t* pixels, std::size_t width, std::size_t height) {
        for (std::size_t y = 0; y < height; ++y) {
            if (y > 0 && SameAsRowAbove(pixels, width, y)) continue;
            const std::uint32_t* const row = pixels + y * width;
            for (std::size_t x = 0; x < width; x = RunEnd(row, x, width)) {
                if (std::find(colours.begin(), colours.end(), row[x]) != colours.end()) continue;
                if (colours.size() == 256) {
                    full = true;
                    return;
                }
                colours.push_back(row[x]);
            }
        }
    }

    int BitDepth(bool pack) const {
        if (!pack) return 8;
        const std::size_t n = colours.size();
        return n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    }
};

// What the encoder needs, prepared before libpng takes over.
struct PngJob {
    const std::uint32_t* pixels;
    std::size_t width, height;
    const Palette* palette;
    int depth;
    png_byte* row;  // one row of the file's pixel data
    const png_color* entries;
    const PngEncoding* encoding;
};

// Row y of the picture as the file holds it: palette indices packed leftmost pixel first in the
// high bits, or RGB when there are too many colours.
void FillRow(const PngJob& job, std::size_t y) {
    const std::uint32_t* const source = job.pixels + y * job.width;
    png_byte* const row = job.row;
    const auto& colours = job.palette->colours;
    if (job.palette->full) {
        for (std::size_t x = 0; x < job.width; ++x) {
            row[x * 3 + 0] = png_byte(source[x] >> 16);
            row[x * 3 + 1] = png_byte(source[x] >> 8);
            row[x * 3 + 2] = png_byte(source[x]);
        }
        return;
    }
    // Run by run: a run's pixels share one index, and whole bytes of it are set at once.
    const int depth = job.depth;
    const std::size_t perByte = std::size_t(8 / depth);
    const unsigned mask = (1u << depth) - 1;
    for (std::size_t x = 0; x < job.width;) {
        const std::size_t end = RunEnd(source, x, job.width);
        const unsigned index =
            unsigned(std::find(colours.begin(), colours.end(), source[x]) - colours.begin());
        const auto setOne = [&](std::size_t at) {
            const unsigned shift = unsigned(8 - depth - int(at % perByte) * depth);
            row[at / perByte] = png_byte((row[at / perByte] & ~(mask << shift)) | index << shift);
        };
        for (; x < end && x % perByte != 0; ++x) setOne(x);
        if (x + perByte <= end) {
            unsigned pattern = 0;
            for (std::size_t k = 0; k < perByte; ++k) pattern = pattern << depth | index;
            const std::size_t bytes = (end - x) / perByte;
            std::memset(row + x / perByte, int(pattern & 0xFF), bytes);
            x += bytes * perByte;
        }
        for (; x < end; ++x) setOne(x);
    }
}

// The libpng part. Nothing here has a destructor, since libpng's errors longjmp back to setjmp.
int Encode(const PngJob& job, std::string& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &OnError, &OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return ENOMEM;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return ENOMEM;  // all that can fail here is an allocation
    }
    png_set_write_fn(png, &bytes, &WriteData, &FlushData);
    const bool indexed = !job.palette->full;
    png_set_IHDR(png, info, png_uint_32(job.width), png_uint_32(job.height), job.depth,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) png_set_PLTE(png, info, job.entries, int(job.palette->colours.size()));
    png_set_compression_level(png, job.encoding->level);
    png_set_compression_strategy(png, job.encoding->strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE << job.encoding->filter);
    // The indices are ours and all within the palette; libpng need not check each one.
    png_set_check_for_invalid_index(png, 0);
    png_write_info(png, info);
    for (std::size_t y = 0; y < job.height; ++y) {
        // Most rows repeat the one above (between the horizontal grid lines only the curve
        // differs); the row buffer then already holds them.
        if (y == 0 || !SameAsRowAbove(job.pixels, job.width, y)) FillRow(job, y);
        png_write_row(png, job.row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

}  // namespace

int EncodePng(const RasterCanvas& canvas, std::string& bytes, const PngEncoding& encoding) {
    const std::uint32_t* const pixels = canvas.Pixels();
    const std::size_t width = std::size_t(canvas.Width()), height = std::size_t(canvas.Height());
    if (width == 0 || height == 0) return EINVAL;
    const Palette palette(pixels, width, height);
    const int depth = palette.full ? 8 : palette.BitDepth(encoding.pack);
    const std::size_t rowBytes = palette.full ? width * 3 : (width * std::size_t(depth) + 7) / 8;
    std::vector<png_byte> row(rowBytes);
    std::vector<png_color> entries;
    for (const std::uint32_t c : palette.colours)
        entries.push_back({png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
    return Encode({pixels, width, height, &palette, depth, row.data(), entries.data(), &encoding},
                  bytes);
}

}  // namespace kurvix
