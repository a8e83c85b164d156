#include "engine/canvas/deferred_fill.h"

#include <algorithm>
#include <cstring>

#include "engine/canvas/pixel_fill.h"

namespace kurvix {

void DeferredFill::Reset(int width, int height) {
    area_ = {};
    row_.assign(std::size_t(width), 0);
    pending_.assign(std::size_t(height), 0);
    settled_.clear();
    settled_.reserve(std::size_t(height));
    pendingRows_ = 0;
    columnCount_ = fullColumns_ = 0;
}

void DeferredFill::Begin(const Rect& area, std::uint32_t pixel) {
    area_ = area;
    const std::size_t width = std::size_t(area.Right - area.Left);
    FillPixels(row_.data(), width, pixel);
    std::fill(pending_.begin() + area.Top, pending_.begin() + area.Bottom, 1);
    pendingRows_ = area.Bottom - area.Top;
    settled_.clear();
    columnCount_ = 0;
    fullColumns_ = 0;
}

bool DeferredFill::CoveredBy(const Rect& area) const {
    if (!Pending()) return true;
    const auto inside = [&](Coord x, Coord top, Coord bottom) {
        return x >= area.Left && x < area.Right && top >= area.Top && bottom <= area.Bottom;
    };
    if (!inside(area_.Left, area_.Top, area_.Bottom) || area_.Right > area.Right) return false;
    for (std::size_t i = 0; i < columnCount_; ++i)
        if (!inside(columns_[i].x, columns_[i].top, columns_[i].bottom)) return false;
    return true;
}

void DeferredFill::Drop() {
    if (!Pending()) return;
    std::fill(pending_.begin() + area_.Top, pending_.begin() + area_.Bottom, 0);
    pendingRows_ = 0;
    settled_.clear();
    columnCount_ = fullColumns_ = 0;
}

bool DeferredFill::DeferColumn(std::uint32_t* pixels, Coord stride, Coord x, Coord top,
                               Coord bottom, std::uint32_t pixel) {
    if (columnCount_ == columns_.size()) return false;
    const Coord waitTop = std::max(top, area_.Top), waitBottom = std::min(bottom, area_.Bottom);
    // Beside the fill (a grid line on the frame's rim) no waiting row can paint over the column,
    // so it is final now; kept waiting, it would stop the next fill from dropping this one.
    if (waitTop >= waitBottom || x < area_.Left || x >= area_.Right) {
        for (Coord y = top; y < bottom; ++y) pixels[y * stride + x] = pixel;
        return true;
    }
    // Written now: the rows outside the area and those of it already settled.
    for (Coord y = top; y < waitTop; ++y) pixels[y * stride + x] = pixel;
    for (Coord y = waitBottom; y < bottom; ++y) pixels[y * stride + x] = pixel;
    for (const std::int32_t y : settled_)
        if (y >= waitTop && y < waitBottom) pixels[y * stride + x] = pixel;
    if (fullColumns_ == columnCount_ && waitTop == area_.Top && waitBottom == area_.Bottom)
        ++fullColumns_;
    columns_[columnCount_++] = {std::int32_t(x), std::int32_t(waitTop), std::int32_t(waitBottom),
                                pixel};
    return true;
}

void DeferredFill::Settle(std::uint32_t* pixels, Coord stride, Coord first, Coord last) {
    if (!Pending()) return;
    first = std::max(first, area_.Top);
    last = std::min(last, area_.Bottom - 1);
    for (Coord y = first; y <= last; ++y) {
        if (!pending_[std::size_t(y)]) continue;
        WriteRow(pixels, stride, y);
        pending_[std::size_t(y)] = 0;
        settled_.push_back(std::int32_t(y));
        --pendingRows_;
    }
    if (pendingRows_ == 0) {
        settled_.clear();
        columnCount_ = fullColumns_ = 0;
    }
}

void DeferredFill::WriteRow(std::uint32_t* pixels, Coord stride, Coord y) const {
    std::uint32_t* const row = pixels + y * stride;
    std::memcpy(row + area_.Left, row_.data(), std::size_t(area_.Right - area_.Left) * sizeof *row);
    // In drawing order, so that a later column over an earlier one wins. Grid lines run the full
    // height: those at the front need no test.
    for (std::size_t i = 0; i < fullColumns_; ++i) row[columns_[i].x] = columns_[i].pixel;
    for (std::size_t i = fullColumns_; i < columnCount_; ++i) {
        const Column& c = columns_[i];
        if (y >= c.top && y < c.bottom) row[c.x] = c.pixel;
    }
}

}  // namespace kurvix
