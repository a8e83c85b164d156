#include "scene/worksheet_png.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace kurvix {
namespace {

void PutBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

void Chunk(const std::function<void(std::string_view)>& sink, const char* type,
           std::string_view data) {
    std::string head;
    PutBig32(head, std::uint32_t(data.size()));
    head.append(type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // (zlib takes a null pointer as a request for the initial value.)
    if (!data.empty())
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    std::string tail;
    PutBig32(tail, std::uint32_t(crc));
    sink(head);
    sink(data);
    sink(tail);
}

struct Band {
    int first = 0, last = 0;  // rows [first, last)
    std::string deflated;
    uLong adler = 1;
    uLong length = 0;  // of the filtered rows
};

// Filters the band's rows with "up" (each byte less the one above it, which makes the many
// repeated rows of a worksheet zeros) and deflates them as a piece of the stream; the last band
// ends it. One row at a time: fresh memory costs more than compressing does.
void Compress(Band& band, const unsigned char* pixels, int width, int stride, bool final) {
    const std::size_t rowBytes = std::size_t(width) * 3 + 1;
    std::vector<unsigned char> above(rowBytes, 0), current(rowBytes), row(rowBytes);
    const auto rgb = [&](int y, std::vector<unsigned char>& out) {
        const auto* words =
            reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            out[3 * x + 1] = (words[x] >> 16) & 0xFF;
            out[3 * x + 2] = (words[x] >> 8) & 0xFF;
            out[3 * x + 3] = words[x] & 0xFF;
        }
    };
    if (band.first > 0) rgb(band.first - 1, above);

    z_stream z{};
    // Level 1 with run-length matches: the filtered rows are mostly runs of zeros.
    deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE);
    unsigned char out[1 << 16];
    const auto pump = [&](int flush) {
        do {
            z.next_out = out;
            z.avail_out = sizeof out;
            deflate(&z, flush);
            band.deflated.append(reinterpret_cast<const char*>(out), sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    };
    for (int y = band.first; y < band.last; ++y) {
        rgb(y, current);
        row[0] = 2;  // up
        for (std::size_t i = 1; i < rowBytes; ++i) row[i] = (unsigned char)(current[i] - above[i]);
        std::swap(above, current);
        band.adler = adler32(band.adler, row.data(), uInt(rowBytes));
        band.length += uLong(rowBytes);
        z.next_in = row.data();
        z.avail_in = uInt(rowBytes);
        pump(Z_NO_FLUSH);
    }
    pump(final ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
}

}  // namespace

void WriteRgbPng(const unsigned char* pixels, int width, int height, int stride,
                 const std::function<void(std::string_view)>& sink, int bands) {
    if (bands <= 0) bands = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    bands = std::clamp(bands, 1, std::max(1, height));

    sink(std::string_view("\x89PNG\r\n\x1a\n", 8));
    std::string header;
    PutBig32(header, std::uint32_t(width));
    PutBig32(header, std::uint32_t(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
    Chunk(sink, "IHDR", header);

    std::vector<Band> parts(static_cast<std::size_t>(bands));
    for (int i = 0; i < bands; ++i) {
        parts[i].first = int(std::int64_t(height) * i / bands);
        parts[i].last = int(std::int64_t(height) * (i + 1) / bands);
    }
    std::vector<std::thread> workers;
    for (int i = 1; i < bands; ++i)
        workers.emplace_back(Compress, std::ref(parts[i]), pixels, width, stride, i + 1 == bands);
    Compress(parts[0], pixels, width, stride, bands == 1);
    for (std::thread& worker : workers) worker.join();

    uLong adler = parts[0].adler;
    for (int i = 1; i < bands; ++i)
        adler = adler32_combine(adler, parts[i].adler, z_off_t(parts[i].length));
    for (int i = 0; i < bands; ++i) {
        std::string data;
        if (i == 0) data = "\x78\x01";  // the zlib header: deflate, 32 KiB window, fastest
        data += parts[i].deflated;
        if (i + 1 == bands) PutBig32(data, std::uint32_t(adler));
        Chunk(sink, "IDAT", data);
    }
    Chunk(sink, "IEND", {});
}

}  // namespace kurvix
