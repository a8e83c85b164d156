#include "engine/canvas/deferred_fill.h"

#include <algorithm>
#include <cstring>

#include "engine/canvas/pixel_fill.h"

namespace kurvix {
namespace {

// The prepared rows are copied a block of about this many bytes at a time, which sits in the
// processor's second-level cache.
constexpr Coord kBlockBytes = 128 * 1024;
// Rows are copied together only where the pixels between two rows' areas are this few.
constexpr Coord kMostGap = 64;
// The prepared rows start where their first pixel has the same place in a cache line as the
// area's first pixel in the buffer: a copy between differently aligned addresses runs about a
// tenth slower.
constexpr std::size_t kLineBytes = 64;
constexpr std::size_t kLinePixels = kLineBytes / sizeof(std::uint32_t);

}  // namespace

void DeferredFill::Reset(int width, int height) {
    area_ = {};
    runRow_.assign(std::size_t(width), 0);
    runColourSet_ = false;
    const Coord rowBytes = std::max(Coord{width}, Coord{1}) * Coord{sizeof(std::uint32_t)};
    blockRows_ = std::clamp<Coord>(kBlockBytes / rowBytes, 1, std::max(height, 1));
    plainBlock_.assign(std::size_t(blockRows_ * width) + kLinePixels, 0);
    plainStart_ = 0;
    gaps_.assign(std::size_t(blockRows_ * std::min<Coord>(width, kMostGap)), 0);
    plainStale_ = true;
    pending_.assign(std::size_t(height), kDone);
    blockPending_.assign(std::size_t(height / blockRows_ + 1), 0);
    settled_.clear();
    settled_.reserve(std::size_t(height));
    pendingRows_ = 0;
    runCount_ = 0;
}

void DeferredFill::Begin(const Rect& area, std::uint32_t pixel) {
    area_ = area;
    fill_ = pixel;
    plainStale_ = true;
    std::fill(pending_.begin() + area.Top, pending_.begin() + area.Bottom, kPlain);
    pendingRows_ = area.Bottom - area.Top;
    for (Coord top = area.Top, block = 0; top < area.Bottom; top += blockRows_, ++block)
        blockPending_[std::size_t(block)] = std::min(blockRows_, area.Bottom - top);
    settled_.clear();
    runCount_ = 0;
}

bool DeferredFill::CoveredBy(const Rect& area) const {
    if (!Pending()) return true;
    // The runs over the fill lie inside its area; those beside it are written when it is dropped.
    return area.Left <= area_.Left && area.Top <= area_.Top && area.Right >= area_.Right &&
           area.Bottom >= area_.Bottom;
}

void DeferredFill::Drop(std::uint32_t* pixels, Coord stride) {
    if (!Pending()) return;
    for (std::size_t i = 0; i < runCount_; ++i) {
        const Run& r = runs_[i];
        if (r.column) {
            if (!Beside(r)) continue;
            for (Coord y = r.from; y < r.to; ++y)
                if (pending_[std::size_t(y)] != kDone) pixels[y * stride + r.at] = r.pixel;
        } else if (pending_[std::size_t(r.at)] != kDone) {
            std::uint32_t* const row = pixels + r.at * stride;
            const Coord leftEnd = std::min<Coord>(r.to, area_.Left);
            const Coord rightStart = std::max<Coord>(r.from, area_.Right);
            if (r.from < leftEnd) FillPixels(row + r.from, std::size_t(leftEnd - r.from), r.pixel);
            if (rightStart < r.to)
                FillPixels(row + rightStart, std::size_t(r.to - rightStart), r.pixel);
        }
    }
    std::fill(pending_.begin() + area_.Top, pending_.begin() + area_.Bottom, kDone);
    std::fill(blockPending_.begin(), blockPending_.end(), 0);
    pendingRows_ = 0;
    settled_.clear();
    runCount_ = 0;
}

void DeferredFill::MarkComposed(Coord first, Coord last) {
    for (Coord y = first; y <= last; ++y)
        if (pending_[std::size_t(y)] != kDone) pending_[std::size_t(y)] = kComposed;
}

bool DeferredFill::DeferColumn(std::uint32_t* pixels, Coord stride, Coord x, Coord top,
                               Coord bottom, std::uint32_t pixel) {
    if (!Room()) return false;
    const Coord waitTop = std::max(top, area_.Top), waitBottom = std::min(bottom, area_.Bottom);
    if (waitTop >= waitBottom) {
        for (Coord y = top; y < bottom; ++y) pixels[y * stride + x] = pixel;
        return true;
    }
    // Written now: the rows outside the area and those of it already settled.
    for (Coord y = top; y < waitTop; ++y) pixels[y * stride + x] = pixel;
    for (Coord y = waitBottom; y < bottom; ++y) pixels[y * stride + x] = pixel;
    for (const std::int32_t y : settled_)
        if (y >= waitTop && y < waitBottom) pixels[y * stride + x] = pixel;
    const Run run{true, std::int32_t(x), std::int32_t(waitTop), std::int32_t(waitBottom), pixel};
    // A column over the area's full height goes into the prepared rows; a shorter one makes the
    // rows it crosses rows of their own.
    if (Full(run)) {
        plainStale_ = true;
    } else {
        MarkComposed(waitTop, waitBottom - 1);
    }
    runs_[runCount_++] = run;
    return true;
}

bool DeferredFill::DeferRow(std::uint32_t* pixels, Coord stride, Coord y, Coord left, Coord right,
                            std::uint32_t pixel) {
    if (!Room()) return false;
    if (pending_[std::size_t(y)] == kDone) {
        FillPixels(pixels + y * stride + left, std::size_t(right - left), pixel);
        return true;
    }
    pending_[std::size_t(y)] = kComposed;
    runs_[runCount_++] = {false, std::int32_t(y), std::int32_t(left), std::int32_t(right), pixel};
    return true;
}

void DeferredFill::Settle(std::uint32_t* pixels, Coord stride, Coord first, Coord last) {
    if (!Pending()) return;
    first = std::max(first, area_.Top);
    last = std::min(last, area_.Bottom - 1);
    if (first > last) return;
    // Whole blocks of rows, counted from the area's top: a curve that needs a few rows at a time
    // still has its rows written a block at a time, and finds its blocks done with one test.
    for (Coord block = (first - area_.Top) / blockRows_; block <= (last - area_.Top) / blockRows_;
         ++block) {
        if (blockPending_[std::size_t(block)] == 0) continue;
        const Coord top = area_.Top + block * blockRows_;
        const Coord bottom = std::min(top + blockRows_, area_.Bottom);
        for (Coord y = top; y < bottom;) {
            if (pending_[std::size_t(y)] == kDone) {
                ++y;
                continue;
            }
            Coord end = y + 1;
            while (end < bottom && pending_[std::size_t(end)] != kDone) ++end;
            WriteRows(pixels, stride, y, end);
            for (; y < end; ++y) {
                pending_[std::size_t(y)] = kDone;
                settled_.push_back(std::int32_t(y));
            }
        }
        pendingRows_ -= blockPending_[std::size_t(block)];
        blockPending_[std::size_t(block)] = 0;
    }
    if (pendingRows_ == 0) {
        settled_.clear();
        runCount_ = 0;
    }
}

void DeferredFill::Prepare(const std::uint32_t* pixels, Coord stride) {
    besideFullCount_ = 0;
    for (std::size_t i = 0; i < runCount_; ++i)
        if (Full(runs_[i]) && Beside(runs_[i])) besideFull_[besideFullCount_++] = std::uint16_t(i);
    // Where full-height columns cover every pixel beside the area (the frame's outline around
    // the plot), the prepared rows are whole buffer rows with those columns in them.
    const Coord besideColumns = stride - (area_.Right - area_.Left);
    wholeRows_ = false;
    if (besideColumns > 0 && std::size_t(besideColumns) <= besideFullCount_) {
        std::array<std::int32_t, std::tuple_size_v<decltype(besideFull_)>> columns;
        for (std::size_t i = 0; i < besideFullCount_; ++i) columns[i] = runs_[besideFull_[i]].at;
        std::sort(columns.begin(), columns.begin() + besideFullCount_);
        wholeRows_ =
            std::unique(columns.begin(), columns.begin() + besideFullCount_) - columns.begin() ==
            besideColumns;
    }
    const Coord left = wholeRows_ ? 0 : area_.Left;
    const std::size_t width = std::size_t(wholeRows_ ? stride : area_.Right - area_.Left);
    const auto lineOffset = [](const std::uint32_t* p) {
        return reinterpret_cast<std::uintptr_t>(p) % kLineBytes / sizeof *p;
    };
    const std::uint32_t* const first = pixels + area_.Top * stride + left;
    plainStart_ = (lineOffset(first) + kLinePixels - lineOffset(plainBlock_.data())) % kLinePixels;
    std::uint32_t* const row = plainBlock_.data() + plainStart_;
    FillPixels(row, width, fill_);
    for (std::size_t i = 0; i < runCount_; ++i) {
        const Run& r = runs_[i];
        if (Full(r) && (wholeRows_ || !Beside(r))) row[r.at - left] = r.pixel;
    }
    for (Coord i = 1; i < blockRows_; ++i) std::memcpy(row + i * stride, row, width * sizeof *row);
    plainStale_ = false;
}

void DeferredFill::WriteRows(std::uint32_t* pixels, Coord stride, Coord first, Coord last) {
    if (plainStale_) Prepare(pixels, stride);
    const std::uint32_t* const plain = plainBlock_.data() + plainStart_;
    const Coord width = area_.Right - area_.Left, gap = stride - width;
    const Coord rows = last - first;
    if (wholeRows_) {
        std::memcpy(pixels + first * stride, plain, std::size_t(rows * stride) * sizeof *plain);
    } else {
        std::uint32_t* const start = pixels + first * stride + area_.Left;
        const std::size_t rowBytes = std::size_t(width) * sizeof *start;
        if (rows == 1 || gap > kMostGap) {
            for (Coord i = 0; i < rows; ++i) std::memcpy(start + i * stride, plain, rowBytes);
        } else {
            // The rows and the gaps between them in one copy, then the gaps as they were.
            std::uint32_t* kept = gaps_.data();
            for (Coord i = 0; i + 1 < rows; ++i, kept += gap)
                std::copy_n(start + i * stride + width, gap, kept);
            std::memcpy(start, plain, std::size_t((rows - 1) * stride) * sizeof *start + rowBytes);
            kept = gaps_.data();
            for (Coord i = 0; i + 1 < rows; ++i, kept += gap)
                std::copy_n(kept, gap, start + i * stride + width);
        }
    }
    // A plain row lacks at most the full-height columns beside the fill. A composed row gets
    // every run on it over the prepared row: that row is the fill with some of the runs that
    // reach every row drawn over it, and those are all drawn again, in order.
    for (Coord y = first; y < last; ++y) {
        std::uint32_t* const row = pixels + y * stride;
        if (pending_[std::size_t(y)] == kPlain) {
            if (wholeRows_) continue;
            for (std::size_t i = 0; i < besideFullCount_; ++i) {
                const Run& r = runs_[besideFull_[i]];
                row[r.at] = r.pixel;
            }
            continue;
        }
        for (std::size_t i = 0; i < runCount_; ++i) {
            const Run& r = runs_[i];
            if (r.column) {
                if (y >= r.from && y < r.to) row[r.at] = r.pixel;
            } else if (r.at == y) {
                PaintRun(row + r.from, std::size_t(r.to - r.from), r.pixel);
            }
        }
    }
}

void DeferredFill::PaintRun(std::uint32_t* pixels, std::size_t count, std::uint32_t pixel) {
    // A long run is copied from a row of its colour, in the widest stores the library has.
    if (count < 64) {
        FillPixels(pixels, count, pixel);
        return;
    }
    if (runColour_ != pixel || !runColourSet_) {
        FillPixels(runRow_.data(), runRow_.size(), pixel);
        runColour_ = pixel;
        runColourSet_ = true;
    }
    std::memcpy(pixels, runRow_.data(), count * sizeof *pixels);
}

}  // namespace kurvix
