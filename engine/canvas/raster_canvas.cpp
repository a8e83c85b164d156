#include "engine/canvas/raster_canvas.h"

#include <algorithm>
#include <cstring>

#include "engine/canvas/arc_raster.h"
#include "engine/canvas/line_raster.h"
#include "engine/canvas/pixel_fill.h"
#include "engine/canvas/rect_overlap.h"

namespace kurvix {
namespace {

std::uint32_t Opaque(Color color) {
    return 0xFF000000u | std::uint32_t(color);
}

// Fills smaller than this are written at once; larger ones wait for what is drawn over them.
constexpr Coord kDeferredFillArea = 16384;

}  // namespace

RasterCanvas::RasterCanvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_)),
      clip_{0, 0, width_, height_} {
    deferred_.Reset(width_, height_);
    // The first fill waits like any large one: a repaint over the whole buffer drops it, and
    // the buffer's memory is written once, by that repaint.
    if (width_ > 0 && height_ > 0) deferred_.Begin(clip_, Opaque(clBtnFace));
}

void RasterCanvas::Resize(int width, int height, Color fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A canvas that only waits for its fill, in the colour new pixels get, has nothing to keep:
    // the new buffer waits for the same fill (a window resized before its first paint).
    const bool untouched = deferred_.WaitsUntouched({0, 0, width_, height_}, Opaque(fill));
    if (!untouched) SettleAll();
    Pixels32 resized(std::size_t(width) * std::size_t(height));
    if (!untouched) {
        // Each new pixel is written once: the kept part of a row, then the new rest of it.
        const std::size_t keptWidth = std::size_t(std::min(width, width_));
        const int keptHeight = std::min(height, height_);
        for (int y = 0; y < height; ++y) {
            std::uint32_t* const row = resized.data() + std::size_t(y) * std::size_t(width);
            std::size_t kept = 0;
            if (y < keptHeight) {
                kept = keptWidth;
                std::copy_n(pixels_.data() + std::size_t(y) * std::size_t(width_), kept, row);
            }
            FillPixels(row + kept, std::size_t(width) - kept, Opaque(fill));
        }
    }
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
    deferred_.Reset(width_, height_);
    ResetClip();
    if (untouched && width_ > 0 && height_ > 0) deferred_.Begin(clip_, Opaque(fill));
}

void RasterCanvas::SetClip(const Rect& clip) {
    clip_ = Intersect(clip, {0, 0, width_, height_});
    // An inverted rectangle confines drawing to nothing; keep it in the empty normal form.
    if (IsEmpty(clip_)) clip_ = {0, 0, 0, 0};
}

void RasterCanvas::ResetClip() {
    clip_ = {0, 0, width_, height_};
}

void RasterCanvas::SettleRows(Coord first, Coord last) {
    deferred_.Settle(pixels_.data(), width_, first, last);
}

void RasterCanvas::Fill(const Rect& rect, std::uint32_t pixel) {
    const Rect area = Intersect(rect, clip_);
    if (IsEmpty(area)) return;
    // A rim of the frame while a fill waits: on the waiting rows it waits with it.
    if (deferred_.Pending() && (area.Right - area.Left == 1 || area.Bottom - area.Top == 1)) {
        const bool waits = area.Right - area.Left == 1
                               ? deferred_.DeferColumn(pixels_.data(), width_, area.Left, area.Top,
                                                       area.Bottom, pixel)
                               : deferred_.DeferRow(pixels_.data(), width_, area.Top, area.Left,
                                                    area.Right, pixel);
        if (waits) {
            pixelCount_ +=
                std::uint64_t(area.Right - area.Left) * std::uint64_t(area.Bottom - area.Top);
            return;
        }
    }
    SettleRows(area.Top, area.Bottom - 1);
    const std::size_t width = std::size_t(area.Right - area.Left);
    std::uint32_t* const first = pixels_.data() + area.Top * width_ + area.Left;
    if (width < 64) {
        for (Coord y = area.Top; y < area.Bottom; ++y)
            FillPixels(first + (y - area.Top) * width_, width, pixel);
    } else {
        // Wide rows: the first is filled and then copied, which runs at the speed of memset.
        FillPixels(first, width, pixel);
        for (Coord y = area.Top + 1; y < area.Bottom; ++y)
            std::memcpy(first + (y - area.Top) * width_, first, width * sizeof *first);
    }
    pixelCount_ += width * std::uint64_t(area.Bottom - area.Top);
}

void RasterCanvas::FillRect(const Rect& rect) {
    const Rect area = Intersect(rect, clip_);
    if (IsEmpty(area)) return;
    const Coord width = area.Right - area.Left, height = area.Bottom - area.Top;
    if (width * height < kDeferredFillArea) {
        Fill(area, Opaque(brush_));
        return;
    }
    // A fill over the whole of the waiting one (a repaint after a repaint) makes it moot.
    if (deferred_.CoveredBy(area)) {
        deferred_.Drop(pixels_.data(), width_);
    } else {
        SettleAll();
    }
    deferred_.Begin(area, Opaque(brush_));
    pixelCount_ += std::uint64_t(width) * std::uint64_t(height);
}

void RasterCanvas::DrawLoweredBevel(const Rect& frame) {
    for (const BevelRun& run : BevelOutline(frame, BevelStyle::Lowered))
        Fill(run.rect, Opaque(run.color));
}

void RasterCanvas::MoveTo(Coord x, Coord y) {
    penX_ = x;
    penY_ = y;
}

void RasterCanvas::LineTo(Coord x, Coord y) {
    // Every pixel of a line lies in the box of its end points: most of a steep curve's segments
    // lie off the frame and cost nothing more than this test.
    if (std::max(penX_, x) < clip_.Left || std::min(penX_, x) >= clip_.Right ||
        std::max(penY_, y) < clip_.Top || std::min(penY_, y) >= clip_.Bottom) {
        penX_ = x;
        penY_ = y;
        return;
    }
    if (x == penX_ && deferred_.Pending()) {
        DrawVertical(x, penY_, y);
    } else if (y == penY_ && deferred_.Pending()) {
        DrawHorizontal(y, penX_, x);
    } else {
        SettleRows(std::min(penY_, y), std::max(penY_, y));
        pixelCount_ += RasterLine(Surface(), penX_, penY_, x, y, Opaque(pen_));
    }
    penX_ = x;
    penY_ = y;
}

void RasterCanvas::DrawVertical(Coord x, Coord fromY, Coord toY) {
    if (fromY == toY || x < clip_.Left || x >= clip_.Right) return;
    // Rows fromY up to toY, the end excluded, within the clip.
    const Coord top = std::max(toY > fromY ? fromY : toY + 1, clip_.Top);
    const Coord last = std::min(toY > fromY ? toY - 1 : fromY, clip_.Bottom - 1);
    if (top > last) return;
    const Coord bottom = last + 1;
    const std::uint32_t pixel = Opaque(pen_);
    if (!deferred_.DeferColumn(pixels_.data(), width_, x, top, bottom, pixel)) {
        SettleRows(top, bottom - 1);
        for (Coord row = top; row < bottom; ++row) pixels_[std::size_t(row * width_ + x)] = pixel;
    }
    pixelCount_ += std::uint64_t(bottom - top);
}

void RasterCanvas::DrawHorizontal(Coord y, Coord fromX, Coord toX) {
    if (fromX == toX || y < clip_.Top || y >= clip_.Bottom) return;
    // Columns fromX up to toX, the end excluded, within the clip.
    const Coord left = std::max(toX > fromX ? fromX : toX + 1, clip_.Left);
    const Coord last = std::min(toX > fromX ? toX - 1 : fromX, clip_.Right - 1);
    if (left > last) return;
    const Coord right = last + 1;
    const std::uint32_t pixel = Opaque(pen_);
    if (!deferred_.DeferRow(pixels_.data(), width_, y, left, right, pixel)) {
        SettleRows(y, y);
        FillPixels(pixels_.data() + y * width_ + left, std::size_t(right - left), pixel);
    }
    pixelCount_ += std::uint64_t(right - left);
}

void RasterCanvas::Arc(Coord x1, Coord y1, Coord x2, Coord y2, Coord x3, Coord y3, Coord x4,
                       Coord y4) {
    SettleRows(std::min(y1, y2), std::max(y1, y2));
    pixelCount_ += RasterArc(Surface(), x1, y1, x2, y2, x3, y3, x4, y4, Opaque(pen_));
}

PixelSurface RasterCanvas::Surface() {
    return {pixels_.data(), width_, clip_};
}

}  // namespace kurvix
