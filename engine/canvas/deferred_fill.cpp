#include "engine/canvas/deferred_fill.h"

#include <algorithm>
#include <cstring>

#include "engine/canvas/pixel_fill.h"

namespace kurvix {

void DeferredFill::Reset(int width, int height) {
    area_ = {};
    fillRow_.assign(std::size_t(width), 0);
    plainRow_.assign(std::size_t(width), 0);
    plainStale_ = true;
    pending_.assign(std::size_t(height), kDone);
    settled_.clear();
    settled_.reserve(std::size_t(height));
    pendingRows_ = 0;
    runCount_ = 0;
}

void DeferredFill::Begin(const Rect& area, std::uint32_t pixel) {
    area_ = area;
    fill_ = pixel;
    FillPixels(fillRow_.data(), std::size_t(area.Right - area.Left), pixel);
    plainStale_ = true;
    std::fill(pending_.begin() + area.Top, pending_.begin() + area.Bottom, kPlain);
    pendingRows_ = area.Bottom - area.Top;
    settled_.clear();
    runCount_ = 0;
}

bool DeferredFill::CoveredBy(const Rect& area) const {
    if (!Pending()) return true;
    if (area_.Left < area.Left || area_.Top < area.Top || area_.Right > area.Right ||
        area_.Bottom > area.Bottom)
        return false;
    // Every waiting run lies inside the waiting fill's area, so the area alone decides.
    return true;
}

void DeferredFill::Drop() {
    if (!Pending()) return;
    std::fill(pending_.begin() + area_.Top, pending_.begin() + area_.Bottom, kDone);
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
    // A column over the area's full height goes into the prepared row; a shorter one makes the
    // rows it crosses rows of their own.
    if (waitTop == area_.Top && waitBottom == area_.Bottom) {
        plainStale_ = true;
    } else {
        MarkComposed(waitTop, waitBottom - 1);
    }
    runs_[runCount_++] = {true, std::int32_t(x), std::int32_t(waitTop), std::int32_t(waitBottom),
                          pixel};
    return true;
}

bool DeferredFill::DeferRow(std::uint32_t* pixels, Coord stride, Coord y, Coord left, Coord right,
                            std::uint32_t pixel) {
    if (!Room()) return false;
    std::uint32_t* const row = pixels + y * stride;
    const Coord waitLeft = std::max(left, area_.Left), waitRight = std::min(right, area_.Right);
    // A row written already, or a run beside the fill, is final now.
    if (pending_[std::size_t(y)] == kDone || waitLeft >= waitRight) {
        FillPixels(row + left, std::size_t(right - left), pixel);
        return true;
    }
    if (left < waitLeft) FillPixels(row + left, std::size_t(waitLeft - left), pixel);
    if (waitRight < right) FillPixels(row + waitRight, std::size_t(right - waitRight), pixel);
    pending_[std::size_t(y)] = kComposed;
    runs_[runCount_++] = {false, std::int32_t(y), std::int32_t(waitLeft), std::int32_t(waitRight),
                          pixel};
    return true;
}

void DeferredFill::Settle(std::uint32_t* pixels, Coord stride, Coord first, Coord last) {
    if (!Pending()) return;
    first = std::max(first, area_.Top);
    last = std::min(last, area_.Bottom - 1);
    for (Coord y = first; y <= last; ++y) {
        if (pending_[std::size_t(y)] == kDone) continue;
        WriteRow(pixels, stride, y);
        pending_[std::size_t(y)] = kDone;
        settled_.push_back(std::int32_t(y));
        --pendingRows_;
    }
    if (pendingRows_ == 0) {
        settled_.clear();
        runCount_ = 0;
    }
}

void DeferredFill::WriteRow(std::uint32_t* pixels, Coord stride, Coord y) {
    const std::size_t width = std::size_t(area_.Right - area_.Left);
    // Indexed from the area's left edge.
    std::uint32_t* const row = pixels + y * stride + area_.Left;
    const auto isFull = [&](const Run& r) {
        return r.column && r.from == area_.Top && r.to == area_.Bottom;
    };
    if (pending_[std::size_t(y)] == kPlain) {
        if (plainStale_) {
            std::memcpy(plainRow_.data(), fillRow_.data(), width * sizeof *row);
            for (std::size_t i = 0; i < runCount_; ++i)
                if (isFull(runs_[i]))
                    plainRow_[std::size_t(runs_[i].at - area_.Left)] = runs_[i].pixel;
            plainStale_ = false;
        }
        std::memcpy(row, plainRow_.data(), width * sizeof *row);
        return;
    }
    // In drawing order, so that a later run over an earlier one wins.
    std::memcpy(row, fillRow_.data(), width * sizeof *row);
    for (std::size_t i = 0; i < runCount_; ++i) {
        const Run& r = runs_[i];
        if (r.column) {
            if (y >= r.from && y < r.to) row[r.at - area_.Left] = r.pixel;
        } else if (r.at == y) {
            FillPixels(row + (r.from - area_.Left), std::size_t(r.to - r.from), r.pixel);
        }
    }
}

}  // namespace kurvix
