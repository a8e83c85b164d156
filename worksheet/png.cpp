#include "worksheet/png.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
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

constexpr int kStripRows = 64;

// One strip of rows: drawn into `pixels`, then filtered and deflated into `deflated`.
struct Strip {
    int first = 0, rows = 0;
    unsigned char* pixels = nullptr;
    std::vector<unsigned char> above;  // the row above the strip, as RGB; zeros for the first
    std::string deflated;
    uLong adler = 1;
    uLong length = 0;  // of the filtered rows
};

void ToRgb(const unsigned char* row, int width, unsigned char* out, bool alpha) {
    const auto* words = reinterpret_cast<const std::uint32_t*>(row);
    if (!alpha) {
        for (int x = 0; x < width; ++x) {
            out[3 * x] = (words[x] >> 16) & 0xFF;
            out[3 * x + 1] = (words[x] >> 8) & 0xFF;
            out[3 * x + 2] = words[x] & 0xFF;
        }
        return;
    }
    // Cairo's words are premultiplied; a PNG's are not.
    for (int x = 0; x < width; ++x) {
        const std::uint32_t a = words[x] >> 24;
        const auto channel = [&](int shift) {
            const std::uint32_t c = (words[x] >> shift) & 0xFF;
            return a == 0 ? 0u : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
        };
        out[4 * x] = (unsigned char)channel(16);
        out[4 * x + 1] = (unsigned char)channel(8);
        out[4 * x + 2] = (unsigned char)channel(0);
        out[4 * x + 3] = (unsigned char)a;
    }
}

// Filters the strip's rows with "up" (each byte less the one above it, which makes the many
// repeated rows of a worksheet zeros) and deflates them as a piece of the stream; the last strip
// ends it.
void Compress(Strip& strip, int width, int stride, bool final, bool alpha) {
    const std::size_t bytes = std::size_t(width) * (alpha ? 4 : 3);
    std::vector<unsigned char> above = strip.above, current(bytes), row(bytes + 1);
    z_stream z{};
    // Level 1 with run-length matches: the filtered rows are mostly runs of zeros.
    deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE);
    unsigned char out[1 << 15];
    const auto pump = [&](int flush) {
        do {
            z.next_out = out;
            z.avail_out = sizeof out;
            deflate(&z, flush);
            strip.deflated.append(reinterpret_cast<const char*>(out), sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < strip.rows; ++y) {
        ToRgb(strip.pixels + std::size_t(y) * stride, width, current.data(), alpha);
        row[0] = 2;  // up
        for (std::size_t i = 0; i < bytes; ++i) row[i + 1] = (unsigned char)(current[i] - above[i]);
        std::swap(above, current);
        strip.adler = adler32(strip.adler, row.data(), uInt(row.size()));
        strip.length += uLong(row.size());
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        pump(Z_NO_FLUSH);
    }
    pump(final ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
}

}  // namespace

void WriteRgbPng(int width, int height, const StripPainter& paint,
                 const std::function<void(std::string_view)>& sink, PngForm form) {
    sink(std::string_view("\x89PNG\r\n\x1a\n", 8));
    std::string header;
    PutBig32(header, std::uint32_t(width));
    PutBig32(header, std::uint32_t(height));
    // 8 bits, RGB or RGBA, deflate, no interlace
    header += std::string(form.alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
    Chunk(sink, "IHDR", header);
    if (form.dotsPerInch > 0) {
        // Pixels per metre, rounded, the unit being the metre.
        const auto perMetre = std::uint32_t(std::lround(form.dotsPerInch / 0.0254));
        std::string resolution;
        PutBig32(resolution, perMetre);
        PutBig32(resolution, perMetre);
        resolution += '\x01';
        Chunk(sink, "pHYs", resolution);
    }
    const bool alpha = form.alpha;

    const int count = (height + kStripRows - 1) / kStripRows;
    std::vector<Strip> strips(static_cast<std::size_t>(count));
    const int stride = width * 4;
    const int workers = int(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1;
    // A few buffers, reused: a strip's buffer is free again once it is compressed.
    const std::size_t bufferBytes = std::size_t(stride) * kStripRows;
    std::vector<std::vector<unsigned char>> buffers(std::size_t(workers) + 2);
    std::vector<unsigned char*> free;
    for (auto& buffer : buffers) {
        buffer.resize(bufferBytes);
        free.push_back(buffer.data());
    }
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0, drawn = 0;  // the next strip to compress; strips drawn so far
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            std::unique_lock lock(mutex);
            for (;;) {
                changed.wait(lock, [&] { return next < drawn || next == count; });
                if (next == count) return;
                Strip& strip = strips[std::size_t(next++)];
                lock.unlock();
                Compress(strip, width, stride, &strip == &strips.back(), alpha);
                lock.lock();
                free.push_back(strip.pixels);
                changed.notify_all();
            }
        });
    }
    std::vector<unsigned char> last(std::size_t(width) * (alpha ? 4 : 3),
                                    0);  // the row above the next strip
    for (int i = 0; i < count; ++i) {
        Strip& strip = strips[std::size_t(i)];
        strip.first = i * kStripRows;
        strip.rows = std::min(kStripRows, height - strip.first);
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !free.empty(); });
            strip.pixels = free.back();
            free.pop_back();
        }
        paint(strip.first, strip.rows, strip.pixels, stride);
        strip.above = last;
        ToRgb(strip.pixels + std::size_t(strip.rows - 1) * stride, width, last.data(), alpha);
        std::lock_guard lock(mutex);
        ++drawn;
        changed.notify_all();
    }
    for (std::thread& worker : pool) worker.join();

    uLong adler = strips[0].adler;
    for (std::size_t i = 1; i < strips.size(); ++i)
        adler = adler32_combine(adler, strips[i].adler, z_off_t(strips[i].length));
    for (std::size_t i = 0; i < strips.size(); ++i) {
        std::string data;
        if (i == 0) data = "\x78\x01";  // the zlib header: deflate, 32 KiB window, fastest
        data += strips[i].deflated;
        if (i + 1 == strips.size()) PutBig32(data, std::uint32_t(adler));
        Chunk(sink, "IDAT", data);
    }
    Chunk(sink, "IEND", {});
}

}  // namespace kurvix
